// Encoder (the emulator's side) against decoder: random signals through every layout, rate code and
// swap setting, narrowest and random wider codes.

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "decoder_fixtures.h"
#include "display/displayimage.h"
#include "display/pixel.h"
#include "encoder.h"

using namespace rectest;
using vktsim::AccumulatorFrame;

namespace {

// Makes a reproducible test signal: the same frame count, kind and seed give the same frames. The
// kind decides how large the steps between frames are, and so how wide the encoder's codes become.
std::vector<AccumulatorFrame> randomSignal(int frames, int kind, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<AccumulatorFrame> v(static_cast<std::size_t>(frames));
  std::int32_t a = 0, b = 0;
  for (auto& f : v) {
    switch (kind) {
      case 0:  // any 32-bit values: every width up to 31 low bits
        a = std::int32_t(rng());
        b = std::int32_t(rng());
        break;
      case 1:  // a quiet random walk: narrow codes, many frames per block
        // Steps of -32 to 31 here and -4 to 3 for the other channel. They are small enough that
        // thousands of frames stay far inside 32 bits.
        a += std::int32_t(rng() % 64) - 32;
        b += std::int32_t(rng() % 8) - 4;
        break;
      default:  // mixed: 18-bit audio-like with occasional jumps
        // Covers -131072 to 131071, the full signed 18-bit range.
        a = std::int32_t(rng() % 262144) - 131072;
        // About one frame in 16 jumps to an arbitrary value; the others step by one, so very wide
        // and very narrow codes stand side by side.
        b = (rng() % 16 == 0) ? std::int32_t(rng()) : b + 1;
    }
    f = {a, b};
  }
  return v;
}

// The bytes of one frame as the WAV holds it.
void appendFrame(QByteArray& out, AccumulatorFrame f, std::uint8_t flags, bool swap) {
  // Without swap, b is the left channel and a the right. The casts to unsigned make the shifts
  // below well defined for negative samples.
  const std::uint32_t left = std::uint32_t(swap ? f.a : f.b), right = std::uint32_t(swap ? f.b : f.a);
  for (const std::uint32_t s : {left, right}) {
    if (vkt::rateCode(flags) == 0) {
      // Rate code 0 stores 24-bit samples: the low 18 bits move up by 6 to fill them. For -1 this
      // gives 0xFFFFC0, written low byte first as C0 FF FF.
      const std::uint32_t v = (s << 6) & 0xFFFFFF;
      out.append(char(v)).append(char(v >> 8)).append(char(v >> 16));
    } else {
      out.append(char(s)).append(char(s >> 8)).append(char(s >> 16)).append(char(s >> 24));
    }
  }
}

// Decodes block by block, each from its own bytes alone. The input must be a whole number of
// 4096-byte blocks, since every pass copies a full block.
QByteArray decodeAll(const QByteArray& blocks, std::uint8_t flags, bool swap) {
  QByteArray out;
  for (qsizetype at = 0; at < blocks.size(); at += 4096) {
    std::vector<std::uint8_t> block(blocks.begin() + at, blocks.begin() + at + 4096);
    out += decodeBlock(block, flags, swap);
  }
  return out;
}

TEST(RoundTrip, EveryLayoutRateCodeAndSwap) {
  for (const std::uint8_t layout : {0x00, 0x01, 0x04}) {
    for (int rate = 0; rate < 4; ++rate) {
      for (const bool wider : {false, true}) {
        for (int kind = 0; kind < 3; ++kind) {
          // The rate code sits in the top two bits and the layout in the low ones: rate 3 with
          // layout 0x04 gives 0xC4.
          const std::uint8_t flags = std::uint8_t(rate << 6 | layout);
          // Lengths of 3000, 4111 and 5222 frames vary how full the last block is. The seed leaves
          // out the wider setting, so both encodings carry the same signal and must decode to the
          // same start.
          const auto frames = randomSignal(3000 + kind * 1111, kind, std::uint32_t(flags * 7 + kind));
          vktsim::AudioEncoder enc(flags, {wider, std::uint32_t(kind + 1)});
          enc.add(frames);
          enc.finish();
          const QByteArray blocks = enc.blocks();
          // decodeAll and the block count below both rely on whole blocks, so the test stops here
          // if one is cut short.
          ASSERT_EQ(blocks.size() % 4096, 0);
          for (const bool swap : {false, true}) {
            QByteArray expected;
            for (const auto& f : frames) appendFrame(expected, f, flags, swap);
            const QByteArray decoded = decodeAll(blocks, flags, swap);
            // Many blocks at once (side by side, odd counts included) give the same bytes.
            const std::size_t count = std::size_t(blocks.size() / 4096);
            std::vector<std::uint8_t> batch(count * vkt::kMaxDecodedBlockBytes + 8);
            const std::size_t n = vkt::decodeAudioBlocksTo(reinterpret_cast<const std::uint8_t*>(blocks.constData()),
                                                           count, flags, swap, batch.data());
            ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(batch.data()), qsizetype(n)), decoded);
            const int frameBytes = 2 * vkt::sampleBytes(flags);
            SCOPED_TRACE(testing::Message()
                         << "flags " << int(flags) << " wider " << wider << " kind " << kind << " swap " << swap);
            // framesEncoded() includes the frames added to fill the last block, so the decoded
            // length must match it exactly, not just reach the input's length.
            ASSERT_EQ(std::uint64_t(decoded.size()), enc.framesEncoded() * std::uint64_t(frameBytes));
            ASSERT_EQ(decoded.left(expected.size()), expected);
            // The padding repeats the last frame.
            QByteArray last;
            appendFrame(last, frames.back(), flags, swap);
            for (qsizetype at = expected.size(); at < decoded.size(); at += frameBytes)
              ASSERT_EQ(decoded.mid(at, frameBytes), last);
          }
        }
      }
    }
  }
}

// Low-bit counts n of every code in one block, read by the budget rule bit by bit.
std::vector<int> codeWidths(const QByteArray& block, int subBlocks) {
  // Bits are numbered from the top of each little-endian 32-bit word: bit 0 is the highest bit of
  // byte 3, bit 31 the lowest of byte 0, and bit 32 the highest of byte 7.
  auto bit = [&](std::size_t p) {
    return (std::uint8_t(block[qsizetype(p / 32 * 4 + (31 - p % 32) / 8)]) >> ((31 - p % 32) % 8)) & 1;
  };
  std::vector<int> ns;
  const std::size_t subBits = 32768 / std::size_t(subBlocks);
  for (int s = 0; s < subBlocks; ++s) {
    std::size_t p = std::size_t(s) * subBits, left = subBits;
    // A frame is two codes of at most 6 + 31 = 37 bits, so another one is read only while 74 bits
    // remain. The rest of the sub-block holds no code.
    while (left >= 74) {
      for (int i = 0; i < 2; ++i) {
        int w = 0;
        // The five width bits follow the code's first bit, highest first. A width w leaves 31 - w
        // low bits, so codes run from 6 bits (w = 31) to 37 bits (w = 0).
        for (int j = 1; j <= 5; ++j) w = w << 1 | bit(p + std::size_t(j));
        ns.push_back(31 - w);
        p += std::size_t(6 + 31 - w);
        left -= std::size_t(6 + 31 - w);
      }
    }
  }
  return ns;
}

TEST(Encoder, NarrowestWidthsByDefault) {
  struct Row {
    std::int32_t d;
    int n;
  };
  // A non-negative difference needs as many low bits as its value has; a negative one as many as
  // its complement. So 4 takes 3 bits, while -4, whose complement is 3, takes 2.
  const Row rows[] = {{0, 0},        {-1, 0},       {1, 1},        {-2, 1},          {2, 2},
                      {3, 2},        {-3, 2},       {-4, 2},       {4, 3},           {-5, 3},
                      {INT_MAX, 31}, {INT_MIN, 31}, {1 << 30, 31}, {-(1 << 30), 30}, {(1 << 30) - 1, 30}};
  for (const Row& r : rows) EXPECT_EQ(vktsim::lowBitsFor(r.d), r.n) << r.d;

  // The encoded stream uses exactly those widths.
  const std::vector<AccumulatorFrame> frames = {{3, -2}, {8, -2}, {INT_MIN, 0}, {INT_MAX, 1}};
  const QByteArray block = vktsim::encodeAudio(frames, 0x40);
  const std::vector<int> ns = codeWidths(block, 1);
  // The widths alternate between a and b and belong to differences from the previous frame,
  // starting at zero. For a these are 3, 5, a wrapped 2147483640 and -1, giving 2, 3, 31 and 0;
  // for b they are -2, 0, 2 and 1, giving 1, 0, 2 and 1.
  const std::vector<int> want = {2, 1, 3, 0, 31, 2, 0, 1};  // INT_MAX - INT_MIN wraps to -1
  // Only the first eight codes belong to the four frames; what follows is padding.
  EXPECT_EQ(std::vector<int>(ns.begin(), ns.begin() + 8), want);
}

TEST(Encoder, RandomWiderCodesReachBothExtremes) {
  // The quiet walk never strays beyond 640000 in 20000 frames, so no value in it needs more than
  // 20 low bits. Codes with 31 can come only from the random widening.
  const auto frames = randomSignal(20000, 1, 5);
  const QByteArray blocks = vktsim::encodeAudio(frames, 0x04, {true, 9});
  int widest = 0, narrowest = 0;
  for (qsizetype at = 0; at < blocks.size(); at += 4096) {
    for (const int n : codeWidths(blocks.mid(at, 4096), 16)) {
      widest += n == 31;
      narrowest += n == 0;
    }
  }
  EXPECT_GT(widest, 100);    // width 0: 31 low bits
  EXPECT_GT(narrowest, 10);  // width 31: no low bits
}

TEST(Encoder, ScreenRoundTrip) {
  constexpr int kWidth = 24, kRows = 480;
  std::vector<std::uint8_t> screen(std::size_t(kWidth * kRows));
  // 131 is odd, so any 256 pixels in a row take all 256 values and every table entry gets used.
  for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = std::uint8_t(i * 131 + 7);
  for (const std::uint8_t flags : {0x20, 0x21, 0x24}) {
    const QByteArray blocks = vktsim::encodeScreen(screen, kWidth, flags);
    ASSERT_EQ(blocks.size(), 3 * 4096);
    vkt::DisplayImage img;
    // One state serves all three blocks, since drawing has to go on where the previous block
    // stopped.
    vkt::DecodeState st;
    for (int b = 0; b < 3; ++b)
      vkt::drawImageBlock(img, reinterpret_cast<const std::uint8_t*>(blocks.constData()) + b * 4096, flags, st);
    const auto& table = vkt::displayPixelTable();
    for (int col = 0; col < kWidth; ++col) {
      for (int row = 0; row < kRows; ++row) {
        // The screen lies in the picture with a margin of 5 rows above and 4 columns to the left,
        // at 3 bytes a pixel.
        const uchar* p = img.image().constScanLine(row + 5) + 3 * (col + 4);
        const vkt::Rgb want = table[screen[std::size_t(row * kWidth + col)]];
        ASSERT_EQ((vkt::Rgb{p[0], p[1], p[2]}), want) << int(flags) << " col " << col << " row " << row;
      }
    }
  }
}

}  // namespace
