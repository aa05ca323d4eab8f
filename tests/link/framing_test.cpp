/*
 * Checks how a byte stream is cut into frames, each led by a little-endian 32-bit length that
 * counts its own four bytes. The tests feed raw bytes through one helper into a cutter that keeps
 * unfinished input between calls, then compare the payloads and what stays buffered. They cover
 * the accepted range of lengths, input split or joined at odd places, and recovery after a bad
 * length.
 */
#include <gtest/gtest.h>

#include "link/framing.h"

using vkt::FrameCutter;

namespace {

QByteArray le32(std::uint32_t v) {
  QByteArray b;
  vkt::appendLe32(b, v);
  return b;
}

// Returns just the frames this push completed, since the deque is new each time; a partial frame
// stays in the cutter for the next call.
std::vector<QByteArray> cut(FrameCutter& c, const QByteArray& in) {
  std::deque<vkt::FrameSlice> slices;
  c.push(in, in.size(), slices);
  std::vector<QByteArray> out;
  for (const vkt::FrameSlice& f : slices) out.push_back(f.view().toByteArray());
  return out;
}

}  // namespace

struct LengthCase {
  std::uint32_t length;
  bool accepted;
};

class FrameLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(FrameLengthTest, LengthRule) {
  const auto [length, accepted] = GetParam();
  FrameCutter c;
  // Length 8 means 4 payload bytes. A rejected length gets 16 filler bytes instead, because 0 - 4
  // would wrap to a huge unsigned size.
  const qsizetype payload = accepted ? qsizetype(length - 4) : 16;
  QByteArray in = le32(length) + QByteArray(payload, 'x');
  auto frames = cut(c, in);
  if (accepted) {
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), payload);
    EXPECT_EQ(c.buffered(), 0);
  } else {
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(c.buffered(), 0) << "an out-of-range length drops everything buffered";
    // Counts drops, not bytes: 20 bytes went here.
    EXPECT_EQ(c.droppedCount(), 1u);
  }
}

// 8 and 8204 are the inclusive limits. The values with the top bit set would slip under the upper
// limit if compared as signed.
INSTANTIATE_TEST_SUITE_P(Lengths, FrameLengthTest,
                         ::testing::Values(LengthCase{8, true}, LengthCase{8204, true}, LengthCase{12, true},
                                           LengthCase{7, false}, LengthCase{4, false}, LengthCase{0, false},
                                           LengthCase{8205, false}, LengthCase{0xFFFFFFFF, false},
                                           LengthCase{0x80000008, false}));

TEST(FrameCutter, SplitOverManyReadsIsOneFrame) {
  const QByteArray payload = QByteArray::fromHex("550000001203000001001200");
  const QByteArray stream = vkt::makeFrame(payload);
  FrameCutter c;
  std::vector<QByteArray> all;
  // The frame is 16 bytes, so the first 15 pushes must yield nothing.
  for (char b : stream) {
    auto f = cut(c, QByteArray(1, b));
    all.insert(all.end(), f.begin(), f.end());
  }
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], payload);
}

TEST(FrameCutter, SeveralFramesInOneReadComeInOrder) {
  const QByteArray a = QByteArray::fromHex("00000000"), b = QByteArray(4100, 'b'), d = QByteArray::fromHex("5a000000");
  FrameCutter c;
  auto frames = cut(c, vkt::makeFrame(a) + vkt::makeFrame(b) + vkt::makeFrame(d) + QByteArray::fromHex("0c00"));
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0], a);
  EXPECT_EQ(frames[1], b);
  EXPECT_EQ(frames[2], d);
  EXPECT_EQ(c.buffered(), 2) << "a partial length field waits for more input";
  EXPECT_FALSE(c.awaitingPayload());
  // Completes the length 0c 00 00 00, 12, so 8 payload bytes are due and 4 are still to come.
  frames = cut(c, QByteArray::fromHex("0000") + QByteArray(4, 'z'));
  EXPECT_TRUE(frames.empty());
  EXPECT_TRUE(c.awaitingPayload());
  frames = cut(c, QByteArray(4, 'z'));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], QByteArray(8, 'z'));
}

TEST(FrameCutter, BadLengthDropsBufferedInputAndResumesWithFreshInput) {
  FrameCutter c;
  // A good frame half-received, then a bad length in the same read: the good frame completes
  // first, the bad length drops what follows it.
  auto frames = cut(c, vkt::makeFrame(QByteArray(8, 'a')) + le32(8205 + 4) + QByteArray(30, 'q'));
  ASSERT_EQ(frames.size(), 1u);
  // 8209 exceeds 8204, so its length field and the 30 bytes behind it are gone.
  EXPECT_EQ(c.buffered(), 0);
  // The same cutter reads the next push as starting with a length field.
  frames = cut(c, vkt::makeFrame(QByteArray(4, 'n')));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], QByteArray(4, 'n'));
}
