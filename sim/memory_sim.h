#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vktsim {

class SimDevice;

// The receiver's 63 memory slots and the faults of their exchange. Read request N is the N-th slot
// read request since the last complete round of 63; it is answered with slot N.
struct MemorySim {
  QByteArray images;     // 63 images of 256 bytes, slot s at (s - 1) * 256
  int requestCount = 0;  // read requests answered in the current round

  // Faults, each for one read request or slot number (0: off).
  int silentAt = 0;    // read request N gets no reply (the round still moves on)
  int silentFrom = 0;  // read requests from N on get no reply
  int terminalAt = 0;  // read request N and the write of slot N get terminalCode
  std::uint8_t terminalCode = 3;
  int wrongSizeAt = 0;  // the record for read request N is 4 bytes too long
  int badNumberAt = 0;  // the record for read request N names slot badNumber instead
  std::uint32_t badNumber = 64;
  bool silentWrites = false;  // slot writes get no reply
};

// The demo set: names, frequencies, modes, filters and flags that differ from slot to slot, and
// bytes in the fields the grid does not show.
QByteArray demoSlotImage(int slot);
QByteArray demoSlotImages();
// A memory slot record: code word 16, slot number, the image's first 248 bytes.
QByteArray slotRecord(std::uint32_t slot, const QByteArray& image);

void installMemory(SimDevice& device, MemorySim& state);

// Sets one fault from "silent:N", "terminal:N", "size:N" or "number:N" (N in 1..63). False for
// anything else.
bool applySlotFault(MemorySim& state, const QString& fault);

}  // namespace vktsim
