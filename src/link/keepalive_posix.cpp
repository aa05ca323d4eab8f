#include "link/keepalive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace vkt::platform {

bool setKeepAlive(qintptr socket, int idleMs, int intervalMs, int probes) {
  const int fd = int(socket);
  const int on = 1;
  const int idle = qMax(1, idleMs / 1000), interval = qMax(1, intervalMs / 1000);
  bool ok = ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
#ifdef TCP_KEEPIDLE
  ok = ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 && ok;
#elif defined(TCP_KEEPALIVE)
  ok = ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPALIVE, &idle, sizeof idle) == 0 && ok;
#endif
#ifdef TCP_KEEPINTVL
  ok = ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 && ok;
#endif
#ifdef TCP_KEEPCNT
  ok = ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes) == 0 && ok;
#endif
#ifdef TCP_USER_TIMEOUT
  // Without it a command sent to a receiver that vanished is retransmitted for many minutes, and
  // keep-alive does not probe while data waits for its acknowledgement.
  const unsigned int userTimeoutMs = unsigned(idleMs + intervalMs * probes);
  ok = ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &userTimeoutMs, sizeof userTimeoutMs) == 0 && ok;
#endif
  return ok;
}

}  // namespace vkt::platform
