#pragma once

#include <atomic>

namespace vkt {

// Every time-out and pause of the link and the operations goes through scaledMs(), so tests can run
// a 6000 ms time-out in a few milliseconds. Production runs with scale 1.
namespace timing {

// Named production values.
inline constexpr int kReplyTimeoutMs = 6000;      // reply timer after every command
inline constexpr int kReplyTimerLayoutMs = 9000;  // reply timer's interval before any command
inline constexpr int kFindConnectionMs = 2000;    // "Find WLAN Connection" wait
inline constexpr int kProbeDelayMs = 100;         // status probe after the link comes up
// After an operation ended early (a failure, a cancel): how long the receiver may stay silent before what it
// still sends for that exchange counts as all there, and how long it may go on sending before the link is
// made afresh instead.
inline constexpr int kDrainQuietMs = 500;
inline constexpr int kDrainMaxMs = 3000;
inline constexpr int kEraseTickMs = 500;          // erase ticker of the update transfer
inline constexpr int kConnectTimeoutMs = 1500;
inline constexpr int kReadTimeoutMs = 1500;
inline constexpr int kReconnectPauseMs = 111;     // pause after a failed connect or while deactivated
// A connection the receiver ends within this time counts as taken at once (it serves one client and drops
// the older one when another connects); from the second such connection in a row the link backs off.
inline constexpr int kShortConnectionMs = 2000;
inline constexpr int kBackoffFirstMs = 500;       // first pause of the back-off, doubled each time
inline constexpr int kBackoffMaxMs = 8000;        // longest pause of the back-off
// TCP keep-alive of an idle connection: a receiver switched off or out of range sends no end of the
// connection; it is given up after idle + interval x probes (8 s) without an answer. Kept unscaled: the
// system counts them in whole seconds.
inline constexpr int kKeepAliveIdleMs = 3000;
inline constexpr int kKeepAliveIntervalMs = 1000;
inline constexpr int kKeepAliveProbes = 5;

void setScale(double scale);
double scale();
// ms scaled by the current factor, never below 1 ms for a positive input.
int scaledMs(int ms);

// The link's connect and read time-outs: scaled like the rest, but not below kLinkTimeoutFloorMs (or
// the setting itself, when smaller). A run scaled down for its reply timer must not lose its connection
// because a loaded machine was slow to schedule a thread.
inline constexpr int kLinkTimeoutFloorMs = 500;
int scaledLinkTimeoutMs(int ms);

}  // namespace timing
}  // namespace vkt
