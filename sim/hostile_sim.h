#pragma once

#include <QList>

#include "recorder_sim.h"

namespace vktsim {

// A receiver that sends what no receiver should, for the hostile tests and `vktsim --hostile`:
// list entries that try to name paths ("..", '/', '\\'), carry control characters or fill their
// record to the last byte without an end, Windows' device names and trailing dots; recordings whose headers claim 0 and 2^32 - 1 pages; and
// audio recordings at every rate code whose blocks are noise, so their codes are malformed.
QList<SimRecording> hostileRecordings();

// Rows of hostileRecordings() by what they carry.
namespace hostile {
inline constexpr int kZeroPagesRow = 7;
inline constexpr int kMaxPagesRow = 8;
// Blocks the 2^32 - 1 page recording sends before it falls silent (the rest would take days).
inline constexpr int kMaxPagesBlocksSent = 40;
}  // namespace hostile

// Installs the hostile set into the recorder state.
void applyHostile(RecorderSim& state);

}  // namespace vktsim
