#pragma once

#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace vkt {

// The buttons of a page that start an operation with the receiver. Each is on when its page would have it on
// and no operation runs anywhere: one operation at a time, whichever page it was started from.
class StartGate {
 public:
  // What the page itself wants for the button.
  void setOwn(QWidget* button, bool on) {
    auto it = std::find_if(m_own.begin(), m_own.end(), [&](const auto& b) { return b.first == button; });
    if (it == m_own.end())
      m_own.emplace_back(button, on);
    else
      it->second = on;
    button->setEnabled(on && m_allowed);
  }
  // The window: false while an operation runs.
  void setAllowed(bool allowed) {
    m_allowed = allowed;
    for (const auto& [button, on] : m_own) button->setEnabled(on && allowed);
  }

 private:
  // The page's own buttons, which live as long as the page that holds this.
  std::vector<std::pair<QWidget*, bool>> m_own;
  bool m_allowed = true;
};

}  // namespace vkt
