#include "link/statusprobe.h"

namespace vkt {

ActiveImage runStatusProbe(Session& s, ProbeView& view) {
  view.setImageStatus(false, false);
  view.setUpdateGroupEnabled(false);
  if (!s.wlan()) return ActiveImage::None;

  view.setSyncEnabled(false);
  s.AwaitingReply = true;
  s.ReplyState = reply::kNone;
  if (s.SendCommand(&kSyncRequest, 1)) s.setWlan(false);
  s.waitWhile([&] { return s.ReplyState == reply::kNone && s.AwaitingReply; });

  ActiveImage result = ActiveImage::None;
  if (s.ReplyState == reply::kFactory) {
    view.setImageStatus(true, false);
    view.setUpdateGroupEnabled(true);
    result = ActiveImage::Factory;
  } else if (s.ReplyState == reply::kSoftware) {
    view.setImageStatus(false, true);
    view.setUpdateGroupEnabled(true);
    result = ActiveImage::Software;
  }
  if (result != ActiveImage::None)
    s.SendCommand(&kVersionRequest, 1);
  else
    s.AwaitingReply = false;
  view.setSyncEnabled(true);
  return result;
}

}  // namespace vkt
