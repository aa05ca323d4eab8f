#pragma once

#include <QtGlobal>

namespace vkt::platform {

// Turns on TCP keep-alive for a connected socket with short times: after idleMs without traffic a probe
// every intervalMs, and the connection counts as dead after `probes` unanswered ones. Unacknowledged data
// gives up after the same time. Probes are TCP's own: the receiver's protocol sees nothing of them.
// Returns false when the system refused the times (keep-alive itself may still be on, at its defaults).
bool setKeepAlive(qintptr socket, int idleMs, int intervalMs, int probes);

}  // namespace vkt::platform
