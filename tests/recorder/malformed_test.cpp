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
