/*
 * Spaces out display changes: set() applies one at once when nothing waits and the interval has
 * passed, otherwise it queues it by key until the single-shot timer calls flush(). Both paths
 * restart m_sinceRefresh, so the next interval counts from the last change applied.
 */
#include "app/viewthrottle.h"

#include <QProgressBar>
#include <algorithm>

#include "common/timing.h"

namespace vkt {

ViewThrottle::ViewThrottle(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &ViewThrottle::flush);
}

void ViewThrottle::set(const void* key, std::function<void()> apply) {
  const int interval = timing::scaledMs(kRefreshMs);
  if (m_pending.empty() && (!m_sinceRefresh.isValid() || m_sinceRefresh.elapsed() >= interval)) {
    apply();
    m_sinceRefresh.start();
    return;
  }
  for (auto& [k, f] : m_pending) {
    if (k == key) {
      f = std::move(apply);
      return;
    }
  }
  m_pending.emplace_back(key, std::move(apply));
  // With an interval of 33 ms and 20 ms gone, the timer gets 13 ms; max() covers a clock that
  // passed the interval since the check above.
  if (!m_timer.isActive()) m_timer.start(std::max<qint64>(0, interval - m_sinceRefresh.elapsed()));
}

void ViewThrottle::flush() {
  m_timer.stop();
  if (m_pending.empty()) return;
  // Taken out first: a change applied here may lead to another set().
  const auto pending = std::exchange(m_pending, {});
  for (const auto& [key, apply] : pending) apply();
  m_sinceRefresh.start();
}

void setBarValue(QProgressBar* bar, int value) {
  if (bar->value() == value) return;
  bar->setUpdatesEnabled(false);
  bar->setValue(value);
  bar->setUpdatesEnabled(true);  // asks for a paint of the bar
}

}  // namespace vkt
