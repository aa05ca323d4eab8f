#pragma once

#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "common/prompter.h"

namespace vkt {

// Modal message boxes over the main window. Silent once the program is closing.
class MessageBoxPrompter : public Prompter {
 public:
  explicit MessageBoxPrompter(QWidget* parent) : m_parent(parent) {}
  void information(const QString& text) override;
  void error(const QString& text) override;
  // The details in the same box, under the text.
  void closing(const QString& text, const QStringList& details, bool errorBox) override;
  bool confirm(const QString& text) override;
  // A window-modal box: the window takes no input meanwhile, but its event loop runs on.
  void ask(const QString& text, std::function<void(bool yes)> answered) override;
  void withdrawQuestions() override;
  // Silent: no more boxes, and the questions still open are closed (answered No).
  void setSilent(bool silent);

 private:
  QPointer<QWidget> m_parent;
  bool m_silent = false;
  QList<QPointer<QMessageBox>> m_open;  // questions asked without waiting, not answered yet
};

}  // namespace vkt
