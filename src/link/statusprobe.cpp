#include "link/statusprobe.h"

namespace vkt {

ProbeResult runStatusProbe(Session& s, ProbeView& view) {
  view.setImageStatus(false, false);
  view.setUpdateGroupEnabled(false);
  if (!s.wlan()) return {ActiveImage::None, {Outcome::NotConnected, s.resultMessage()}};

  view.setSyncEnabled(false);
  Exchange x(s);
  x.send(cmd::kSyncRequest);
  const int answer = x.wait();

  ActiveImage result = ActiveImage::None;
  if (answer == reply::kFactory) {
    view.setImageStatus(true, false);
    view.setUpdateGroupEnabled(true);
    result = ActiveImage::Factory;
  } else if (answer == reply::kSoftware) {
    view.setImageStatus(false, true);
    view.setUpdateGroupEnabled(true);
    result = ActiveImage::Software;
  }
  if (result != ActiveImage::None) {
    // The versions arrive as a record of their own; nothing waits for them here.
    // The exchange state keeps the image's answer.
    s.sendCommand(QByteArray(1, cmd::kVersionRequest));
    x.leaveOpen();
  }
  view.setSyncEnabled(true);
  if (result != ActiveImage::None) return {result, Result::success()};
  Outcome why = Outcome::Refused;
  if (x.cancelled())
    why = Outcome::Cancelled;
  else if (!s.wlan())
    why = Outcome::LinkLost;
  else if (answer == reply::kTimeout)
    why = Outcome::Timeout;
  return {result, {why, s.resultMessage()}};
}

}  // namespace vkt
