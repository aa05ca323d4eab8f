/*
 * Puts notices and yes/no questions in message boxes titled with the application's name. Notices
 * and confirm block until the box closes, while ask returns at once and delivers the answer
 * through its callback. A silent flag drops notices and turns questions into No.
 */
#include "app/messageboxprompter.h"

#include <QApplication>
#include <QMessageBox>

namespace vkt {

void MessageBoxPrompter::closing(const QString& text, const QStringList& details, bool errorBox) {
  const QString all = text + QStringLiteral("\n\n") + details.join(QLatin1Char('\n'));
  if (errorBox)
    error(all);
  else
    information(all);
}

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

void MessageBoxPrompter::ask(const QString& text, std::function<void(bool yes)> answered) {
  if (m_silent) {
    answered(false);
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationName(), text,
                              QMessageBox::Yes | QMessageBox::No, m_parent);
  box->setDefaultButton(QMessageBox::No);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  QObject::connect(box, &QMessageBox::finished, box,
                   [answered = std::move(answered)](int result) { answered(result == QMessageBox::Yes); });
  m_open << box;
  box->open();
}

void MessageBoxPrompter::withdrawQuestions() {
  // The list is emptied before the loop, so a callback that asks again while its box is rejected
  // adds to the new list, not the one being walked. Boxes already closed have deleted themselves
  // and read as null.
  for (const QPointer<QMessageBox>& box : std::exchange(m_open, {}))
    if (box) box->reject();
}

void MessageBoxPrompter::setSilent(bool silent) {
  // Set before withdrawing, so a question asked from one of those callbacks gets No instead of a
  // new box.
  m_silent = silent;
  if (silent) withdrawQuestions();
}

}  // namespace vkt
