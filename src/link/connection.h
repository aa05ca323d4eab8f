#pragma once

#include "link/session.h"

namespace vkt {

// "Find WLAN Connection": activates the link, waits up to 2000 ms for it to connect and, when it
// did, checks wlanCheck and starts the delayed status probe. Shows nothing. Returns whether connected.
bool findConnection(Session& session);

// Waits until the version reply filled the version text or timeoutMs passed. Returns whether it came.
bool waitForVersionText(Session& session, int timeoutMs);

}  // namespace vkt
