// The recording decoder over arbitrary blocks: every format byte, decoding on and off, swap, image
// columns anywhere. Each block gets its own exactly sized allocation so a read past it is caught.
#include <QBuffer>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/displayimage.h"
#include "recorder/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const std::uint8_t flags = data[0];
  const bool decode = data[1] & 1, swap = data[1] & 2;
  const std::uint32_t pages = std::uint32_t(data[2]) << (data[3] & 31);
  const int firstColumn = int(data[4]) * 4 - 16;  // also left of and past the picture
  data += 5;
  size -= 5;

  static vkt::DisplayImage image;
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::ReadWrite);
  vkt::RecordingDecoder dec(&buf, &image, decode, swap);
  if (!dec.header(flags, pages)) std::abort();
  dec.state().imageColumn = firstColumn;
  const std::size_t kBlock = vkt::kRecordingBlockBytes;
  for (std::size_t off = 0; off < size; off += kBlock) {
    auto block = std::make_unique<std::uint8_t[]>(kBlock);
    std::memset(block.get(), 0, kBlock);
    std::memcpy(block.get(), data + off, std::min(kBlock, size - off));
    if (!dec.block(block.get())) std::abort();
  }
  if (!dec.finish()) std::abort();
  // Never more frames than the densest codes allow.
  if (std::uint64_t(out.size()) > 80 + (size / kBlock + 1) * vkt::kMaxDecodedBlockBytes) std::abort();
  return 0;
}
