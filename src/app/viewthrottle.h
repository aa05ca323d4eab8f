#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

class QProgressBar;

namespace vkt {

// What a page shows while an operation runs (counters, labels, bars) may change with every exchange,
// but painting it costs far more than an exchange. The throttle passes the changes on at most every
// kRefreshMs: the first one after a quiet spell at once, later ones at the next refresh, each control
// with its newest value. flush() shows everything still pending at once, for an operation's end and
// before a message box, so the final values are never late.
class ViewThrottle : public QObject {
 public:
  static constexpr int kRefreshMs = 33;  // at most 30 refreshes a second

  explicit ViewThrottle(QObject* parent = nullptr);

  // Applies a change now or at the next refresh; a change still pending under the same key (the
  // control) is replaced.
  void set(const void* key, std::function<void()> apply);
  // Applies every pending change now.
  void flush();
  bool pending() const { return !m_pending.empty(); }

 private:
  QTimer m_timer;
  QElapsedTimer m_sinceRefresh;
  std::vector<std::pair<const void*, std::function<void()>>> m_pending;
};

// A progress bar paints itself at once, with everything behind it, whenever its value changes; set
// this way it is painted with the page's next pass instead, together with the labels that changed.
void setBarValue(QProgressBar* bar, int value);

}  // namespace vkt
