#pragma once

#include <QPointer>
#include <QWidget>

#include "link/prompter.h"

namespace vkt {

// Modal message boxes over the main window. Silent once the program is closing.
class MessageBoxPrompter : public Prompter {
 public:
  explicit MessageBoxPrompter(QWidget* parent) : m_parent(parent) {}
  void information(const QString& text) override;
  void error(const QString& text) override;
  bool confirm(const QString& text) override;
  void setSilent(bool silent) { m_silent = silent; }

 private:
  QPointer<QWidget> m_parent;
  bool m_silent = false;
};

}  // namespace vkt
