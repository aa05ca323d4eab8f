#include "link/statusprobe.h"

#include <QCoreApplication>

namespace vkt {

ProbeResult runStatusProbe(Session& s, ProbeView& view) {
  view.setImageStatus(false, false);
  view.setUpdateGroupEnabled(false);
  if (!s.wlan()) return {ActiveImage::None, {Outcome::NotConnected, QString()}};

  view.setSyncEnabled(false);
  ActiveImage result = ActiveImage::None;
  Outcome why = Outcome::Ok;
  int code = 0;
  // Its replies and the versions after them are this probe's, whichever page is shown.
  const auto route = s.router().claim(FrameRouter::Route::Generic);
  {
    Exchange x(s);
    x.send(cmd::kSyncRequest);
    x.wait();
    if (x.replied(reply::kFactory)) {
      view.setImageStatus(true, false);
      view.setUpdateGroupEnabled(true);
      result = ActiveImage::Factory;
    } else if (x.replied(reply::kSoftware)) {
      view.setImageStatus(false, true);
      view.setUpdateGroupEnabled(true);
      result = ActiveImage::Software;
    } else {
      why = x.outcome();
      // An acknowledge names no image: it is no answer to this question either.
      if (why == Outcome::Ok) why = Outcome::Refused;
      code = x.replyCode();
    }
  }
  if (result != ActiveImage::None) {
    // The versions arrive as a record of their own; nothing waits for them here, so no reply
    // timer runs for them either.
    s.router().expectVersions();
    s.post(QByteArray(1, cmd::kVersionRequest));
  }
  view.setSyncEnabled(true);
  if (result != ActiveImage::None) return {result, Result::success()};
  QString text = why == Outcome::Timeout ? replyTimeoutText() : QString();
  if (why == Outcome::Refused)
    text = probeRefusedText(code);
  else if (why == Outcome::LinkLost)
    text = linkLostText();
  return {result, {why, text}};
}

QString probeRefusedText(int code) {
  return QCoreApplication::translate("StatusProbe", "The receiver answered the synchronization with code %1.")
      .arg(code);
}

namespace {
class NoProbeView : public ProbeView {
 public:
  void setImageStatus(bool, bool) override {}
  void setUpdateGroupEnabled(bool) override {}
  void setSyncEnabled(bool) override {}
};
}  // namespace

ProbeResult runStatusProbe(Session& session) {
  NoProbeView view;
  return runStatusProbe(session, view);
}

}  // namespace vkt
