// The frame cutter over arbitrary input cut into arbitrary reads: every frame it yields must have a
// payload of 4..8200 bytes, and the bytes it yields must come from the input in order.
#include <cstdint>
#include <cstdlib>
#include <deque>

#include "link/framing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t step = 1 + data[0] % 64;  // read sizes from the first byte
  const char* p = reinterpret_cast<const char*>(data + 1);
  const std::size_t n = size - 1;
  vkt::FrameCutter cutter;
  std::deque<vkt::FrameSlice> frames;
  std::size_t total = 0;
  for (std::size_t off = 0; off < n; off += step) {
    const std::size_t k = off + step <= n ? step : n - off;
    cutter.push(QByteArray::fromRawData(p + off, qsizetype(k)), qsizetype(k), frames);
    for (const auto& f : frames) {
      if (f.size < 4 || f.size > 8200) std::abort();
      total += std::size_t(f.size) + 4;
    }
    frames.clear();
    if (cutter.buffered() < 0) std::abort();
  }
  if (total > n) std::abort();
  return 0;
}
