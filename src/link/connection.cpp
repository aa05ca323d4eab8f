#include "link/connection.h"

#include <QTimer>

#include "link/link.h"
#include "common/timing.h"

namespace vkt {

bool findConnection(Session& s) {
  Link& link = *s.link();
  s.setWlan(false);
  s.setVersionText(QString());
  // Asked for while connected, most likely because the receiver stopped answering: start afresh.
  if (link.isActive()) link.restartConnection();
  link.activate();
  s.setAwaitingReply(true);
  s.restartReplyTimer(timing::kFindConnectionMs);
  s.waitWhile([&] { return !link.isConnected() && s.awaitingReply(); });
  s.replyTimer().stop();
  s.setAwaitingReply(false);
  if (!link.isConnected()) return false;
  s.setWlan(true);
  s.probeDelay().start();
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
  QObject::disconnect(c);
  return back && s.wlan();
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
  return !s.versionText().isEmpty();
}

}  // namespace vkt
