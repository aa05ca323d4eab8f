/*
 * Brings the link up, renews it, and waits for late replies to end. Each function blocks in the
 * session's waitWhile() on a condition over flags that timer or link handlers set; those handlers
 * call notify() so that the condition is looked at again. drainStale() falls back on reconnect()
 * when the receiver does not fall silent.
 */
#include "link/connection.h"

#include <QTimer>

#include "common/timing.h"
#include "common/trace.h"
#include "link/link.h"

namespace vkt {

bool findConnection(Session& s) {
  Link& link = *s.link();
  s.setWlan(false);
  s.setVersions(std::nullopt);
  // Asked for while connected, most likely because the receiver stopped answering: start afresh.
  if (link.isActive()) link.restartConnection();
  link.activate();
  s.setAwaitingReply(true);
  s.restartReplyTimer(timing::kFindConnectionMs);
  // Ends on a connection or when the awaiting flag falls, so the link itself is asked afterwards
  // which it was.
  s.waitWhile([&] { return !link.isConnected() && s.awaitingReply(); });
  s.replyTimer().stop();
  s.setAwaitingReply(false);
  if (!link.isConnected()) return false;
  s.setWlan(true);
  return true;
}

bool reconnect(Session& s) {
  Link* link = s.link();
  if (!link || !link->isConnected()) return false;
  bool back = false;
  bool expired = false;
  QTimer t;
  t.setSingleShot(true);
  // After the session's own handler (connected before this one), which marks the link usable.
  const auto c = QObject::connect(link, &Link::connected, &s, [&] {
    back = true;
    s.notify();
  });
  QObject::connect(&t, &QTimer::timeout, &s, [&] {
    expired = true;
    s.notify();
  });
  link->restartConnection();
  t.start(timing::scaledLinkTimeoutMs(timing::kConnectTimeoutMs) + timing::scaledMs(timing::kFindConnectionMs));
  s.waitWhile([&] { return !back && !expired; });
  // The handler holds references to locals of this call while the link and session live on, so it
  // must go before returning. The timer's handler goes with the timer.
  QObject::disconnect(c);
  return back && s.wlan();
}

bool drainStale(Session& s, const std::function<bool()>& done) {
  if (!s.wlan() || s.waitsAborted()) return s.wlan();
  const FrameRouter& router = s.router();
  quint64 seen = router.framesSeen();
  bool quiet = false, tooLong = false;
  QTimer quietTimer, longest;
  quietTimer.setSingleShot(true);
  longest.setSingleShot(true);
  // Looks at the frame count only on expiry and starts over if it moved, so silence is recognised
  // between one and two quiet periods after the last frame.
  QObject::connect(&quietTimer, &QTimer::timeout, &s, [&] {
    if (router.framesSeen() != seen) {
      seen = router.framesSeen();
      quietTimer.start();
    } else {
      quiet = true;
    }
    s.notify();
  });
  QObject::connect(&longest, &QTimer::timeout, &s, [&] {
    tooLong = true;
    s.notify();
  });
  quietTimer.start(timing::scaledMs(timing::kDrainQuietMs));
  longest.start(timing::scaledMs(timing::kDrainMaxMs));
  s.waitWhile([&] { return !(done && done()) && !quiet && !tooLong && s.wlan(); });
  // Only a receiver still sending at the limit, on a link that is up, leads to a new connection.
  if (!tooLong || !s.wlan()) return s.wlan();
  trace::note(QStringLiteral("the receiver goes on sending for an ended exchange: connecting afresh"));
  return reconnect(s);
}

bool waitForVersionText(Session& s, int timeoutMs) {
  bool expired = false;
  QTimer t;
  t.setSingleShot(true);
  QObject::connect(&t, &QTimer::timeout, &s, [&] {
    expired = true;
    s.notify();
  });
  t.start(timing::scaledMs(timeoutMs));
  s.waitWhile([&] { return s.versionText().isEmpty() && !expired && !s.cancelRequested(); });
  // Judged by the text, not by the timer: a reply that arrives just as the time runs out still
  // counts.
  return !s.versionText().isEmpty();
}

}  // namespace vkt
