#include "hostile_sim.h"

#include <cstdint>
#include <memory>
#include <random>

namespace vktsim {

namespace {

// Blocks of seeded noise: for an audio format byte every code the decoder reads is arbitrary.
SimRecording noiseRecording(const QByteArray& entry, std::uint8_t flags, std::uint32_t pages) {
  SimRecording rec{entry, flags, pages, {}};
  rec.blocks = [flags] {
    auto rng = std::make_shared<std::mt19937>(flags * 7919u + 1);
    return std::function<QByteArray(std::uint32_t)>([rng](std::uint32_t) {
      QByteArray b(4096, '\0');
      for (char& c : b) c = char((*rng)() & 0xFF);
      return b;
    });
  };
  return rec;
}

}  // namespace

QList<SimRecording> hostileRecordings() {
  QList<SimRecording> list;
  list << noiseRecording("00001 A  0:12:01 ../../../x", 0x00, 32);
  list << noiseRecording("00002 B1 0:12:02 /etc/passwd", 0x41, 32);
  list << noiseRecording("00003 B2 0:12:03 ..\\..\\x\\y", 0x84, 32);
  list << noiseRecording("00004 B3 0:12:04 \x1b[2J\x07\r\n\t\x7f\x9b", 0xC1, 32);
  // 28 characters and more: the record ends without a zero byte.
  list << noiseRecording("00005 T  0:12:05 123456789012345678901234567890", 0xE0, 16);
  list << noiseRecording("..", 0xE0, 16);
  list << noiseRecording("/", 0x00, 16);
  list << noiseRecording("00008 A  0:12:08 1,000", 0x00, 0);
  list << noiseRecording("00009 A  0:12:09 2,000", 0x41, 0xFFFFFFFFu);
  // Windows' device names, a trailing dot and blank: names that would not survive a copy to Windows.
  list << noiseRecording("00010 A  0:12:10 CON", 0x00, 16);
  list << noiseRecording("NUL.", 0x24, 16);
  list << noiseRecording("00012 T  0:12:12 lpt1. ", 0xE0, 16);
  return list;
}

void applyHostile(RecorderSim& state) {
  state.recordings = hostileRecordings();
  // Only the 2^32 - 1 page recording is that long; the others end well before this block.
  state.faults.silentAtBlock = hostile::kMaxPagesBlocksSent;
}

}  // namespace vktsim
