#include "link/connection.h"

#include <QTimer>

#include "link/link.h"
#include "common/timing.h"

namespace vkt {

bool findConnection(Session& s) {
  Link& link = *s.link();
  s.setWlan(false);
  s.setVersionText(QString());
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
