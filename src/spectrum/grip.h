#pragma once

#include <cstddef>
#include <cstdint>

#include "link/wire.h"

namespace vkt {

// The grip move record of the Recorder dispatch: low 16 bits 0x0002, high 16 bits an unsigned
// distance in pixels by which the grip of the spectrum page moves right.

// Whoever shows the grip (the spectrum page). The dispatch only reports the distance.
class GripSink {
 public:
  virtual ~GripSink() = default;
  virtual void moveGripBy(std::uint16_t distance) = 0;
};

// The distance carried by a grip move word.
inline std::uint16_t gripDistance(std::uint32_t word) { return std::uint16_t(word >> 16); }

// The grip's new left edge after a move; stays within what a widget position can hold.
int gripLeftAfterMove(int left, std::uint16_t distance);

// Handles one grip move record (4 bytes at record): hands its distance to sink, when there is one.
// Leaves the exchange state alone. Returns the bytes consumed (always recrec::kGripMoveSize).
std::size_t handleGripMove(const unsigned char* record, GripSink* sink);

}  // namespace vkt
