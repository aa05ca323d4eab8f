// Bit-exact behaviour of the recording decoder: value codes, sub-block budget, WAV header and
// finish, raw copies, screen recordings.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <climits>

#include "decoder_fixtures.h"
#include "display/displayimage.h"
#include "display/pixel.h"

using namespace rectest;
using vkt::DecodeState;

namespace {

QByteArray hex(const char* s) { return QByteArray::fromHex(s); }

TEST(AudioDecoder, WorkedExample) {
  BlockBits bits;
  bits.code(0, 29, 3);  // +3
  bits.code(1, 30, 0);  // -2
  bits.code(0, 0, 5);   // starts at bit 15 (the word's zero bits): +5 on A
  bits.code(0, 31, 0);  // 0 on B
  ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(bits.bytes.data()), 4), hex("0000f877"));

  DecodeState st;
  const QByteArray off = decodeBlock(bits.bytes, 0x00, false, &st);
  EXPECT_EQ(off.left(6), hex("80ffffc00000"));
  EXPECT_EQ(off.mid(6, 6), hex("80ffff000200"));  // A = 8, so the third code began at bit 15
  // The rest is zero bits: 37-bit codes of 0 while 74 bits remain: 2 + 442 frames of 6 bytes.
  EXPECT_EQ(off.size(), 444 * 6);
  EXPECT_EQ(st.decodedBytes, std::uint64_t(off.size()));

  const QByteArray on = decodeBlock(bits.bytes, 0x00, true);
  EXPECT_EQ(on.left(6), hex("c0000080ffff"));
}

// Each code placed at several bit alignments (after a first pair of the given widths) so that
// codes cross word boundaries; the second frame's A minus the first's is the difference.
TEST(AudioDecoder, ValueCodesAtEveryAlignment) {
  struct Code {
    int s, w;
    std::uint32_t m;
    std::int32_t d;
  };
  const Code codes[] = {
      {0, 29, 3, 3},  {1, 30, 0, -2}, {0, 0, 0x7FFFFFFF, INT_MAX}, {1, 0, 0, INT_MIN}, {1, 0, 0x7FFFFFFF, -1},
      {1, 31, 0, -1}, {0, 31, 0, 0},  {0, 16, 0x7FFF, 32767},      {1, 16, 0, -32768}, {1, 1, 0x3FFFFFFF, -1},
  };
  const int prefixWidths[][2] = {{31, 31}, {31, 16}, {31, 12}, {31, 11}, {0, 11}, {0, 0}};
  for (const auto& pw : prefixWidths) {
    for (const Code& c : codes) {
      BlockBits bits;
      bits.code(0, pw[0], 0);
      bits.code(0, pw[1], 0);
      bits.code(c.s, c.w, c.m);
      bits.code(0, 31, 0);
      const QByteArray out = decodeBlock(bits.bytes, 0x40, true);  // 32-bit samples, left = A
      EXPECT_EQ(std::int32_t(le32(out, 8)), c.d) << "prefix " << pw[0] << "," << pw[1] << " code w=" << c.w;
    }
  }
}

TEST(AudioDecoder, RateCodeZeroKeepsLow18BitsAtTheTop) {
  BlockBits bits;
  bits.code(0, 13, 0x3FFFF);  // A = 0x3FFFF
  bits.code(0, 12, 0x40001);  // B = 0x40001: bit 18 falls off
  const QByteArray out = decodeBlock(bits.bytes, 0x00, true);
  EXPECT_EQ(out.left(6), hex("c0ffff400000"));
}

// 256-byte sub-blocks: a pair is begun with exactly 74 bits left, not with 73, and the next
// sub-block starts at its own offset with the accumulators at 0 whatever the filler holds.
TEST(AudioDecoder, ShortSubBlockBudgetAndBoundary) {
  for (const int left : {74, 73}) {
    BlockBits bits;
    bits.code(0, 0, 1000);
    bits.code(0, 0, 2000);
    for (int i = 1; i < 25; ++i) bits.code(0, 0, 0), bits.code(0, 0, 0);
    // Two pairs of 62 or 62 + 63 bits leave 74 or 73.
    bits.code(0, 6, 0), bits.code(0, 6, 0);
    bits.code(0, 6, 0), bits.code(0, left == 74 ? 6 : 5, 0);
    ASSERT_EQ(2048 - bits.pos, std::size_t(left));
    if (left == 74) {
      bits.code(0, 0, 5), bits.code(0, 0, 6);
    } else {
      bits.put(0x7FFFFFFF, 31), bits.put(0x3FFFFFFF, 30), bits.put(0xFFF, 12);  // filler
    }
    bits.seek(2048);
    bits.code(0, 26, 7);
    bits.code(1, 26, 0);

    const QByteArray out = decodeBlock(bits.bytes, 0x44, true);  // 16 x 256 bytes, 32-bit
    const int first = left == 74 ? 28 : 27;
    EXPECT_EQ(le32(out, 0), 1000u);
    EXPECT_EQ(le32(out, 4), 2000u);
    EXPECT_EQ(le32(out, (first - 1) * 8), left == 74 ? 1005u : 1000u);
    EXPECT_EQ(std::int32_t(le32(out, first * 8)), 7);
    EXPECT_EQ(std::int32_t(le32(out, first * 8 + 4)), -32);
    // Sub-block 1: 22 bits, then 27 zero pairs; sub-blocks 2..15: 27 pairs each.
    EXPECT_EQ(out.size(), (first + 28 + 14 * 27) * 8);
  }
}

TEST(AudioDecoder, HalfSubBlocksStartAt2048) {
  BlockBits bits;
  bits.code(0, 20, 100);
  bits.code(0, 20, 200);
  bits.seek(2048 * 8);
  bits.code(1, 20, 0);
  bits.code(0, 20, 1);
  const QByteArray out = decodeBlock(bits.bytes, 0x81, false);  // 2 x 2048 bytes, rate code 2
  const int perSub = 1 + (16384 - 34 - 74) / 74 + 1;
  EXPECT_EQ(out.size(), 2 * perSub * 8);
  EXPECT_EQ(le32(out, 0), 200u);  // left = B
  EXPECT_EQ(std::int32_t(le32(out, perSub * 8 + 4)), -2048);
  EXPECT_EQ(le32(out, perSub * 8), 1u);
}

// Bits 2 and 0 together: decoded as 16 sub-blocks of 256 bytes (every read inside the block), and
// counted so a download can say so.
TEST(AudioDecoder, BothLayoutBitsDecodeAsShortSubBlocks) {
  std::vector<std::uint8_t> block(4096);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i * 37 + 11);
  DecodeState st;
  EXPECT_EQ(decodeBlock(block, 0x45, false, &st), decodeBlock(block, 0x44, false));
  EXPECT_EQ(st.ambiguousLayoutBlocks, 1u);
}

TEST(Wav, HeaderBytesExact) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  DecodeState st;
  ASSERT_TRUE(vkt::writeWavHeader(buf, 0x00, 32, st));
  EXPECT_EQ(out, hex("52494646"
                     "24200000"
                     "57415645666d7420"
                     "10000000"
                     "0100"
                     "0200"
                     "00a00000"
                     "00c00300"
                     "0600"
                     "1800"
                     "64617461"
                     "00000000"));
  EXPECT_FALSE(st.rf64);
}

TEST(Wav, FormatFieldsPerRateCode) {
  struct Row {
    std::uint8_t flags;
    std::uint32_t rate, byteRate;
    std::uint16_t align, bits;
  };
  const Row rows[] = {{0x00, 40960, 245760, 6, 24},
                      {0x40, 81920, 655360, 8, 32},
                      {0x85, 163840, 1310720, 8, 32},  // other bits do not matter
                      {0xC0, 327680, 2621440, 8, 32}};
  for (const Row& r : rows) {
    std::uint8_t h[vkt::kWavHeaderBytes];
    vkt::wavHeaderBytes(r.flags, 7, h);
    const QByteArray b(reinterpret_cast<const char*>(h), sizeof h);
    EXPECT_EQ(le32(b, 4), 7u * 256 + 36);
    EXPECT_EQ(le32(b, 24), r.rate);
    EXPECT_EQ(le32(b, 28), r.byteRate);
    EXPECT_EQ(le16(b, 32), r.align);
    EXPECT_EQ(le16(b, 34), r.bits);
  }
}

// A whole recording through RecordingDecoder into a QSaveFile, as the download streams it.
TEST(Wav, StreamedRecordingIsFinished) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("File1.WAV"));
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  vkt::RecordingDecoder dec(&file, nullptr, true, false);
  ASSERT_TRUE(dec.header(0x80, 48));
  std::vector<std::uint8_t> block(4096, 0);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(dec.block(block.data()));
  ASSERT_TRUE(dec.finish());
  ASSERT_TRUE(file.commit());

  QFile in(path);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray wav = in.readAll();
  const std::uint32_t L = std::uint32_t(wav.size());
  EXPECT_EQ(L, 44u + 3 * 442 * 8);  // 442 pairs of 37-bit zero codes per block
  EXPECT_EQ(le32(wav, 4), L - 8);
  EXPECT_EQ(le32(wav, 40), L - 44);
  EXPECT_EQ(dec.state().decodedBytes, L - 44);
}

// The RF64 choice rests on a bound of the output; the narrowest codes give exactly that bound.
TEST(Wav, OutputBoundIsTightPerLayout) {
  for (const std::uint8_t layout : {0x00, 0x01, 0x04}) {
    for (const std::uint8_t rate : {0x00, 0xC0}) {
      const std::uint8_t flags = layout | rate;
      const std::size_t subBits = layout == 0x04 ? 2048 : layout == 0x01 ? 16384 : 32768;
      BlockBits bits;
      for (std::size_t sub = 0; sub < 32768; sub += subBits) {
        bits.seek(sub);
        while (bits.pos + 6 <= sub + subBits) bits.code(0, 31, 0);  // 6-bit codes of 0
      }
      EXPECT_EQ(std::uint64_t(decodeBlock(bits.bytes, flags, false).size()), vkt::maxWavBytes(flags, 16) - 44)
          << int(flags);
      EXPECT_EQ(vkt::maxWavBytes(flags, 17), 44 + 2 * (vkt::maxWavBytes(flags, 16) - 44));
    }
  }
}

TEST(Wav, LargeRecordingsGetRf64) {
  // 30 minutes at the highest rate, with the receiver's pages a quarter of the PCM size: the
  // header alone tells the file could pass 4 GiB.
  const std::uint32_t pages = std::uint32_t(1800ull * 327680 * 8 / 4 / 256);
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::ReadWrite);
  vkt::RecordingDecoder dec(&buf, nullptr, true, false);
  ASSERT_TRUE(dec.header(0xC0, pages));
  EXPECT_TRUE(dec.state().rf64);
  EXPECT_EQ(out.size(), vkt::kRf64HeaderBytes);
  std::vector<std::uint8_t> block(4096, 0);
  ASSERT_TRUE(dec.block(block.data()));
  ASSERT_TRUE(dec.finish());
  const std::uint64_t L = std::uint64_t(out.size());
  EXPECT_EQ(out.left(4), "RF64");
  EXPECT_EQ(le32(out, 4), 0xFFFFFFFFu);
  EXPECT_EQ(out.mid(8, 8), "WAVEds64");
  EXPECT_EQ(le32(out, 16), 28u);
  EXPECT_EQ(le64(out, 20), L - 8);
  EXPECT_EQ(le64(out, 28), L - 80);
  EXPECT_EQ(le64(out, 36), (L - 80) / 8);
  EXPECT_EQ(out.mid(48, 4), "fmt ");
  EXPECT_EQ(le32(out, 60), 327680u);
  EXPECT_EQ(out.mid(72, 4), "data");
  EXPECT_EQ(le32(out, 76), 0xFFFFFFFFu);

  // A recording that fits keeps the exact 44-byte header.
  QByteArray small;
  QBuffer sbuf(&small);
  sbuf.open(QIODevice::WriteOnly);
  DecodeState st;
  ASSERT_TRUE(vkt::writeWavHeader(sbuf, 0xC0, 100000, st));
  EXPECT_EQ(small.size(), 44);
}

TEST(RawCopy, WordsReversedOnlyForFormat111) {
  std::vector<std::uint8_t> block(4096);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::uint8_t(i + 1);
  DecodeState st;
  auto copy = [&](std::uint8_t flags) {
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(vkt::copyRawBlock(buf, block.data(), flags, st));
    return out;
  };
  const QByteArray reversed = copy(0xE0);
  EXPECT_EQ(reversed.left(8), hex("0403020108070605"));
  EXPECT_EQ(reversed.size(), 4096);
  EXPECT_EQ(st.decodedBytes, 0u);
  for (const std::uint8_t flags : {0x00, 0x20, 0xC5})
    EXPECT_EQ(copy(flags), QByteArray(reinterpret_cast<const char*>(block.data()), 4096));
  EXPECT_EQ(st.decodedBytes, 3u * 4096);
}

TEST(Operations, ChosenByFormatAndDecodeSwitch) {
  using vkt::BlockOperation;
  struct Row {
    std::uint8_t format;  // bits 7..5
    BlockOperation decoded;
    bool header;
  };
  const Row rows[] = {
      {0, BlockOperation::DecodeAudio, true}, {1, BlockOperation::DrawImage, false},
      {2, BlockOperation::DecodeAudio, true}, {3, BlockOperation::DecodeAudio, true},
      {4, BlockOperation::DecodeAudio, true}, {5, BlockOperation::DecodeAudio, true},
      {6, BlockOperation::DecodeAudio, true}, {7, BlockOperation::CopyRaw, false},
  };
  for (const Row& r : rows) {
    const std::uint8_t flags = std::uint8_t(r.format << 5 | 0x04);
    EXPECT_EQ(vkt::blockOperation(flags, true), r.decoded) << int(r.format);
    EXPECT_EQ(vkt::writesWavHeader(flags, true), r.header) << int(r.format);
    EXPECT_EQ(vkt::blockOperation(flags, false), BlockOperation::CopyRaw);
    EXPECT_FALSE(vkt::writesWavHeader(flags, false));
  }
}

TEST(Operations, OutputThatCannotGrowIsReported) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::ReadOnly);
  DecodeState st;
  std::vector<std::uint8_t> block(4096, 0);
  EXPECT_FALSE(vkt::writeWavHeader(buf, 0, 16, st));
  EXPECT_FALSE(vkt::decodeAudioBlock(buf, block.data(), 0, false, st));
  EXPECT_FALSE(vkt::copyRawBlock(buf, block.data(), 0, st));
  EXPECT_FALSE(vkt::copyRawBlock(buf, block.data(), 0xE0, st));
}

vkt::Rgb pixel(const vkt::DisplayImage& img, int x, int y) {
  const uchar* p = img.image().constScanLine(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

TEST(ImageBlock, PixelColoursAndRows) {
  vkt::DisplayImage img;
  std::vector<std::uint8_t> block(4096, 0);
  block[0] = 0xFF, block[1] = 0x03, block[2] = 0x1C, block[3] = 0xE0;
  block[479] = 0x02;
  DecodeState st;
  vkt::drawImageBlock(img, block.data(), 0x20, st);
  EXPECT_EQ(pixel(img, 4, 8), (vkt::Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(img, 4, 7), (vkt::Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(img, 4, 6), (vkt::Rgb{0, 255, 0}));
  EXPECT_EQ(pixel(img, 4, 5), (vkt::Rgb{0, 0, 255}));
  EXPECT_EQ(pixel(img, 4, (479 ^ 3) + 5), (vkt::Rgb{170, 0, 0}));
  EXPECT_EQ(st.imageColumn, 8);
}

// Where each of the 8 columns starts in the block, per filler bits.
TEST(ImageBlock, ColumnOffsetsPerFiller) {
  struct Row {
    std::uint8_t flags;
    int offsets[8];
  };
  const Row rows[] = {
      {0x20, {0, 480, 960, 1440, 1920, 2400, 2880, 3360}},
      {0x24, {0, 512, 1024, 1536, 2048, 2560, 3072, 3584}},
      {0x21, {0, 480, 960, 1440, 2048, 2528, 3008, 3488}},
      {0x25, {0, 512, 1024, 1536, 2048, 2560, 3072, 3584}},  // both bits: the per-column filler wins
  };
  for (const Row& r : rows) {
    vkt::DisplayImage img;
    std::vector<std::uint8_t> block(4096, 0);
    for (int c = 0; c < 8; ++c) block[std::size_t(r.offsets[c])] = std::uint8_t(0x03);
    DecodeState st;
    st.imageColumn = 16;
    vkt::drawImageBlock(img, block.data(), r.flags, st);
    for (int c = 0; c < 8; ++c)
      EXPECT_EQ(pixel(img, 16 + c + 4, 8), (vkt::Rgb{255, 0, 0})) << int(r.flags) << " column " << c;
  }
}

TEST(ImageBlock, ColumnsPastTheRightEdgeAreDropped) {
  vkt::DisplayImage img;
  img.setFrameColour(QColor(1, 2, 3));
  img.fillFrame();
  std::vector<std::uint8_t> block(4096, 0xFF);
  DecodeState st;
  st.imageColumn = 800;
  vkt::drawImageBlock(img, block.data(), 0x20, st);
  for (int x = 804; x < 810; ++x) EXPECT_EQ(pixel(img, x, 100), (vkt::Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(img, 803, 100), (vkt::Rgb{1, 2, 3}));  // not cleared
  EXPECT_EQ(st.imageColumn, 808);
  st.imageColumn = 900;
  vkt::drawImageBlock(img, block.data(), 0x20, st);  // wholly off the picture
}

}  // namespace
