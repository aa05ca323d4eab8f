// Hostile blocks: every format byte with patterns that push the reader to its limits. The block
// sits right before an unmapped page, so any read past its end crashes the test.

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <cstring>
#include <random>

#include "decoder_fixtures.h"
#include "display/displayimage.h"

namespace {

struct GuardedBlock {
  GuardedBlock() {
    page = std::size_t(sysconf(_SC_PAGESIZE));
    // A guard page on each side of the block's pages.
    const std::size_t dataPages = (vkt::kRecordingBlockBytes + page - 1) / page;
    total = (dataPages + 2) * page;
    base = static_cast<std::uint8_t*>(mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    mprotect(base, page, PROT_NONE);
    mprotect(base + total - page, page, PROT_NONE);
    data = base + total - page - vkt::kRecordingBlockBytes;
  }
  ~GuardedBlock() { munmap(base, total); }
  std::size_t page, total;
  std::uint8_t* base;
  std::uint8_t* data;
};

TEST(Malformed, NoFormatByteReadsOutsideTheBlock) {
  GuardedBlock g;
  std::mt19937 rng(42);
  std::vector<std::vector<std::uint8_t>> patterns = {std::vector<std::uint8_t>(4096, 0x00),
                                                     std::vector<std::uint8_t>(4096, 0xFF),
                                                     std::vector<std::uint8_t>(4096, 0x80)};
  for (int i = 0; i < 4; ++i) {
    std::vector<std::uint8_t> r(4096);
    for (auto& b : r) b = std::uint8_t(rng());
    patterns.push_back(r);
  }
  vkt::DisplayImage img;
  for (int flags = 0; flags < 256; ++flags) {
    for (const auto& p : patterns) {
      std::memcpy(g.data, p.data(), p.size());
      for (const bool decode : {true, false}) {
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::ReadWrite);
        vkt::RecordingDecoder dec(&buf, &img, decode, flags & 1);
        ASSERT_TRUE(dec.header(std::uint8_t(flags), 32));
        ASSERT_TRUE(dec.block(g.data));
        ASSERT_TRUE(dec.block(g.data));
        ASSERT_TRUE(dec.finish());
        // Never more than two blocks' worth of frames, whatever the codes claim.
        ASSERT_LE(std::size_t(out.size()), 44 + 2 * std::max<std::size_t>(vkt::kMaxDecodedBlockBytes, 4096));
      }
    }
  }
}

}  // namespace

namespace {

// Arbitrary bits through every audio format byte: many blocks at once (sub-blocks paired across
// blocks) give exactly the bytes of one block at a time (paired within a block, or alone).
TEST(Malformed, BatchEqualsBlockByBlockForArbitraryBits) {
  std::mt19937 rng(7);
  constexpr std::size_t kBlocks = 5;
  std::vector<std::uint8_t> data(kBlocks * vkt::kRecordingBlockBytes);
  for (std::size_t i = 0; i < data.size(); ++i) {
    // Every other block quieter: high bits mostly set or clear, so narrow codes occur too.
    const std::uint8_t r = std::uint8_t(rng());
    data[i] = (i / vkt::kRecordingBlockBytes) % 2 ? std::uint8_t(r | 0xF8) : r;
  }
  std::vector<std::uint8_t> batch(kBlocks * vkt::kMaxDecodedBlockBytes + 8), one(vkt::kMaxDecodedBlockBytes + 8);
  for (int flags = 0; flags < 256; ++flags) {
    if (vkt::blockOperation(std::uint8_t(flags), true) != vkt::BlockOperation::DecodeAudio) continue;
    for (const bool swap : {false, true}) {
      const std::size_t n = vkt::decodeAudioBlocksTo(data.data(), kBlocks, std::uint8_t(flags), swap, batch.data());
      std::vector<std::uint8_t> joined;
      for (std::size_t b = 0; b < kBlocks; ++b) {
        const std::size_t m =
            vkt::decodeAudioBlockTo(data.data() + b * vkt::kRecordingBlockBytes, std::uint8_t(flags), swap, one.data());
        joined.insert(joined.end(), one.begin(), one.begin() + std::ptrdiff_t(m));
      }
      ASSERT_EQ(std::vector<std::uint8_t>(batch.begin(), batch.begin() + std::ptrdiff_t(n)), joined)
          << "flags " << flags << " swap " << swap;
    }
  }
}

}  // namespace
