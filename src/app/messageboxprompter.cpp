#include "app/messageboxprompter.h"

#include <QApplication>
#include <QMessageBox>

namespace vkt {

void MessageBoxPrompter::information(const QString& text) {
  if (!m_silent) QMessageBox::information(m_parent, QApplication::applicationName(), text);
}

void MessageBoxPrompter::error(const QString& text) {
  if (!m_silent) QMessageBox::critical(m_parent, QApplication::applicationName(), text);
}

bool MessageBoxPrompter::confirm(const QString& text) {
  if (m_silent) return false;
  return QMessageBox::question(m_parent, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace vkt
