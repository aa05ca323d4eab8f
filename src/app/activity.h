#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace vkt {

// The long operations a page runs inside its handler, which the window must know about: closing asks
// first while one runs, and the status probe after a reconnection waits until none runs.
enum class Activity {
  SoftwareUpdate,
  DriverUpdate,
  FirmwareUpdate,
  Upload,
  Download,
  Scan,
  SlotTransfer,
  LiveScreen,  // the scan repeated until stopped: nothing is lost by stopping it, so closing asks nothing
};

// What the close question calls it ("A display scan").
QString activityName(Activity a);
// Stopping it half-way can leave the receiver without working software.
bool activityRisksReceiver(Activity a);

// Reports an activity as running from its construction to its end, however the handler leaves.
class [[nodiscard]] RunningActivity {
 public:
  using Report = std::function<void(Activity, bool running)>;
  RunningActivity(Report report, Activity a) : m_report(std::move(report)), m_activity(a) {
    m_report(m_activity, true);
  }
  ~RunningActivity() { m_report(m_activity, false); }
  RunningActivity(const RunningActivity&) = delete;
  RunningActivity& operator=(const RunningActivity&) = delete;

 private:
  Report m_report;
  Activity m_activity;
};

}  // namespace vkt
