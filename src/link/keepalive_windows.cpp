#include "link/keepalive.h"

// In this order: the later ones need the types of the first.
#include <winsock2.h>

#include <ws2tcpip.h>

#include <mstcpip.h>

// Older headers lack the per-socket keep-alive options (Windows 10 1709 and later have them).
#ifndef TCP_KEEPIDLE
#define TCP_KEEPIDLE 3
#endif
#ifndef TCP_KEEPCNT
#define TCP_KEEPCNT 16
#endif
#ifndef TCP_KEEPINTVL
#define TCP_KEEPINTVL 17
#endif
#ifndef TCP_MAXRT
#define TCP_MAXRT 5
#endif

namespace vkt::platform {

bool setKeepAlive(qintptr socket, int idleMs, int intervalMs, int probes) {
  const SOCKET s = SOCKET(socket);
  const BOOL on = TRUE;
  ::setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, reinterpret_cast<const char*>(&on), sizeof on);
  const DWORD idle = DWORD(qMax(1, idleMs / 1000)), interval = DWORD(qMax(1, intervalMs / 1000)), count = DWORD(probes);
  const bool perSocket =
      ::setsockopt(s, IPPROTO_TCP, TCP_KEEPIDLE, reinterpret_cast<const char*>(&idle), sizeof idle) == 0 &&
      ::setsockopt(s, IPPROTO_TCP, TCP_KEEPINTVL, reinterpret_cast<const char*>(&interval), sizeof interval) == 0 &&
      ::setsockopt(s, IPPROTO_TCP, TCP_KEEPCNT, reinterpret_cast<const char*>(&count), sizeof count) == 0;
  // The time a retransmission may take, in seconds, so that unacknowledged data gives up alike.
  const DWORD maxRt = DWORD(qMax(1, (idleMs + intervalMs * probes) / 1000));
  ::setsockopt(s, IPPROTO_TCP, TCP_MAXRT, reinterpret_cast<const char*>(&maxRt), sizeof maxRt);
  if (perSocket) return true;
  // Older systems: the times only; the number of probes is the system's (ten).
  tcp_keepalive values{};
  values.onoff = 1;
  values.keepalivetime = ULONG(idleMs);
  values.keepaliveinterval = ULONG(intervalMs);
  DWORD returned = 0;
  return ::WSAIoctl(s, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr, nullptr) == 0;
}

}  // namespace vkt::platform
