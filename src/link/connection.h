#pragma once

#include <functional>

#include "link/session.h"

namespace vkt {

// "Find WLAN Connection": activates the link, waits up to 2000 ms for it to connect and, when it
// did, checks wlanCheck (the window's status probe follows every connection). Shows nothing. Returns
// whether connected.
// A connection that is up is made afresh, so a receiver that swallows commands is found again too.
bool findConnection(Session& session);

// Closes the connection that is up and waits until the link has connected again (at most the connect
// time-out and the "Find WLAN Connection" wait). For a receiver left inside an exchange it cannot leave by
// itself (an upload announces blocks that carry no command code). Returns whether the link is back.
bool reconnect(Session& session);

// An operation that ended early lets what the receiver still sends for it arrive (through the route it still
// holds, whose handler drops it) before the next command goes out: until `done` holds, or nothing came for
// kDrainQuietMs. A receiver that goes on sending past kDrainMaxMs is left by making the connection afresh.
// Returns whether the link is clean (and up).
bool drainStale(Session& session, const std::function<bool()>& done = {});

// Waits until the version reply filled the version text or timeoutMs passed. Returns whether it came.
bool waitForVersionText(Session& session, int timeoutMs);

}  // namespace vkt
