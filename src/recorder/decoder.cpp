#include "recorder/decoder.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

#include "display/displayimage.h"
#include "display/pixel.h"

namespace vkt {

namespace {

constexpr std::uint8_t kShortSubBlocks = 0x04;  // bit 2
constexpr std::uint8_t kHalfSubBlocks = 0x01;   // bit 0

// A pair is only begun when two codes of the largest size (6 + 31 bits) still fit.
constexpr std::uint32_t kPairBits = 74;
constexpr std::uint32_t kMaxCodeBits = 37;
static_assert(2 * kMaxCodeBits == kPairBits, "a begun pair always fits into its sub-block");

constexpr std::uint64_t framesPerSubBlock(std::uint32_t bits) { return (bits - kPairBits) / 12 + 1; }

// "fmt " chunk body (16 bytes) for the rate code of flags.
void putFormat(std::uint8_t flags, std::uint8_t* p) {
  const std::uint32_t rate = sampleRate(flags);
  const std::uint16_t align = std::uint16_t(2 * sampleBytes(flags));
  qToLittleEndian<quint16>(1, p + 0);
  qToLittleEndian<quint16>(2, p + 2);
  qToLittleEndian<quint32>(rate, p + 4);
  qToLittleEndian<quint32>(rate * align, p + 8);
  qToLittleEndian<quint16>(align, p + 12);
  qToLittleEndian<quint16>(std::uint16_t(8 * sampleBytes(flags)), p + 14);
}

// The block's 32-bit little-endian words in stream byte order (most significant bit first).
void toStreamOrder(const std::uint8_t* data, std::uint8_t* be) {
#if defined(__SSE2__)
  for (int i = 0; i < kRecordingBlockBytes; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);   // swap the 16-bit halves
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));  // swap the bytes of each half
    _mm_store_si128(reinterpret_cast<__m128i*>(be + i), v);
  }
#else
  for (int i = 0; i < kRecordingBlockBytes; i += 4) {
    std::uint32_t w;
    std::memcpy(&w, data + i, 4);
    w = __builtin_bswap32(w);
    std::memcpy(be + i, &w, 4);
  }
#endif
}

// Bit reader over one sub-block in stream byte order. After refill() at least 56 bits are in `buf`,
// enough for one code of at most 37. The refill's load address depends only on the count before
// the previous code, so the load overlaps decoding instead of sitting in the dependency chain.
// Invariant: 8 * ptr == stream position of buf's top bit + cnt.
struct BitReader {
  const std::uint8_t* ptr;
  std::uint64_t buf = 0;
  std::uint32_t cnt = 0;

  void refill() {
    std::uint64_t x;
    std::memcpy(&x, ptr, 8);
    buf |= __builtin_bswap64(x) >> cnt;
    ptr += (63 - cnt) >> 3;
    cnt |= 56;
  }
  // One value code: returns the difference and adds its size to `used`.
  std::uint32_t code(std::uint32_t& used) {
    refill();
    // Bit 63 is the sign, 62..58 the width w, then up to 31 low bits. Sign and low bits side by side
    // form the (n + 1)-bit two's-complement difference once shifted down arithmetically by w = 31 - n.
    const std::uint32_t w = std::uint32_t(buf >> 58) & 31u;
    const std::uint32_t u = (std::uint32_t(buf >> 32) & 0x80000000u) | (std::uint32_t(buf >> 27) & 0x7FFFFFFFu);
    const std::uint32_t len = kMaxCodeBits - w;
    buf <<= len;
    cnt -= len;
    used += len;
    return std::uint32_t(std::int32_t(u) >> w);
  }
};

// Room after the block for the reader's last loads (at most 8 bytes past the sub-block end + 8).
constexpr int kReadSlack = 16;

// One sub-block being decoded: reader, accumulators, bits used, output position.
template <int SampleBytes, bool Swap>
struct Lane {
  BitReader r;
  std::uint8_t* o;
  std::uint32_t a = 0, b = 0, used = 0;

  bool more(std::uint32_t subBits) const { return used + kPairBits <= subBits; }
  void pair() {
    a += r.code(used);
    b += r.code(used);
    const std::uint32_t left = Swap ? a : b;
    const std::uint32_t right = Swap ? b : a;
    if constexpr (SampleBytes == 3) {
      // The accumulator's low 18 bits become the top of a 24-bit sample; one 8-byte store, 6 kept.
      const std::uint64_t v = std::uint64_t((left << 6) & 0xFFFFFFu) | (std::uint64_t((right << 6) & 0xFFFFFFu) << 24);
      std::memcpy(o, &v, 8);
      o += 6;
    } else {
      const std::uint64_t v = std::uint64_t(left) | (std::uint64_t(right) << 32);
      std::memcpy(o, &v, 8);
      o += 8;
    }
  }
};

// A pair is begun only while 74 bits remain, so no code ever ends past its sub-block.
template <int SubBlocks, int SampleBytes, bool Swap>
std::size_t decodeBlock(const std::uint8_t* data, std::uint8_t* out) {
  constexpr std::uint32_t subBytes = kRecordingBlockBytes / SubBlocks;
  alignas(16) std::uint8_t be[kRecordingBlockBytes + kReadSlack];
  toStreamOrder(data, be);
  std::memset(be + kRecordingBlockBytes, 0, kReadSlack);
  std::uint8_t* o = out;
  for (std::uint32_t s = 0; s < SubBlocks; ++s) {
    Lane<SampleBytes, Swap> l{{be + s * subBytes}, o};
    while (l.more(subBytes * 8)) l.pair();
    o = l.o;
  }
  return std::size_t(o - out);
}

// Two blocks at once: each code waits for the one before it, so a second, independent chain keeps
// the processor busy meanwhile. The second block's frames go through a side buffer to keep order.
template <int SubBlocks, int SampleBytes, bool Swap>
std::size_t decodeTwoBlocks(const std::uint8_t* data, std::uint8_t* out) {
  constexpr std::uint32_t subBytes = kRecordingBlockBytes / SubBlocks;
  constexpr std::uint32_t subBits = subBytes * 8;
  alignas(16) std::uint8_t be0[kRecordingBlockBytes + kReadSlack];
  alignas(16) std::uint8_t be1[kRecordingBlockBytes + kReadSlack];
  std::uint8_t side[kMaxDecodedBlockBytes + 8];
  toStreamOrder(data, be0);
  toStreamOrder(data + kRecordingBlockBytes, be1);
  std::memset(be0 + kRecordingBlockBytes, 0, kReadSlack);
  std::memset(be1 + kRecordingBlockBytes, 0, kReadSlack);
  std::uint8_t* o0 = out;
  std::uint8_t* o1 = side;
  for (std::uint32_t s = 0; s < SubBlocks; ++s) {
    Lane<SampleBytes, Swap> l0{{be0 + s * subBytes}, o0}, l1{{be1 + s * subBytes}, o1};
    while (l0.more(subBits) && l1.more(subBits)) {
      l0.pair();
      l1.pair();
    }
    while (l0.more(subBits)) l0.pair();
    while (l1.more(subBits)) l1.pair();
    o0 = l0.o;
    o1 = l1.o;
  }
  std::memcpy(o0, side, std::size_t(o1 - side));
  return std::size_t(o0 - out) + std::size_t(o1 - side);
}

template <int SubBlocks, int SampleBytes, bool Swap>
std::size_t decodeBlocks(const std::uint8_t* data, std::size_t count, std::uint8_t* out) {
  std::size_t n = 0, i = 0;
  for (; i + 2 <= count; i += 2)
    n += decodeTwoBlocks<SubBlocks, SampleBytes, Swap>(data + i * kRecordingBlockBytes, out + n);
  if (i < count) n += decodeBlock<SubBlocks, SampleBytes, Swap>(data + i * kRecordingBlockBytes, out + n);
  return n;
}

using BlockDecoder = std::size_t (*)(const std::uint8_t*, std::size_t, std::uint8_t*);

template <int SubBlocks, int SampleBytes>
BlockDecoder pickSwap(bool swap) {
  return swap ? decodeBlocks<SubBlocks, SampleBytes, true> : decodeBlocks<SubBlocks, SampleBytes, false>;
}

template <int SubBlocks>
BlockDecoder pickWidth(int sampleBytes, bool swap) {
  return sampleBytes == 3 ? pickSwap<SubBlocks, 3>(swap) : pickSwap<SubBlocks, 4>(swap);
}

BlockDecoder pickDecoder(std::uint8_t flags, bool swap) {
  switch (audioSubBlocks(flags)) {
    case 16:
      return pickWidth<16>(sampleBytes(flags), swap);
    case 2:
      return pickWidth<2>(sampleBytes(flags), swap);
    default:
      return pickWidth<1>(sampleBytes(flags), swap);
  }
}

bool writeAll(QIODevice& out, const void* data, std::size_t n) {
  return out.write(static_cast<const char*>(data), qint64(n)) == qint64(n);
}

bool isAmbiguousLayout(std::uint8_t flags) { return (flags & kShortSubBlocks) && (flags & kHalfSubBlocks); }

}  // namespace

int audioSubBlocks(std::uint8_t flags) {
  if (flags & kShortSubBlocks) return 16;
  if (flags & kHalfSubBlocks) return 2;
  return 1;
}

ImageFillers imageFillers(std::uint8_t flags) {
  // Both fillers at once would not fit into the block; the per-column filler wins as for audio.
  if (flags & kShortSubBlocks) return {32, 0};
  return {0, (flags & kHalfSubBlocks) ? 128 : 0};
}

RecordingFormat recordingFormat(std::uint8_t flags) {
  switch (flags >> 5) {
    case 1:
      return RecordingFormat::Image;
    case 7:
      return RecordingFormat::RawWords;
    case 3:
    case 5:
      return RecordingFormat::AudioBit5;
    default:
      return RecordingFormat::Audio;
  }
}

BlockOperation blockOperation(std::uint8_t flags, bool decode) {
  const RecordingFormat f = recordingFormat(flags);
  if (!decode || f == RecordingFormat::RawWords) return BlockOperation::CopyRaw;
  if (f == RecordingFormat::Image) return BlockOperation::DrawImage;
  return BlockOperation::DecodeAudio;
}

bool writesWavHeader(std::uint8_t flags, bool decode) {
  return blockOperation(flags, decode) == BlockOperation::DecodeAudio;
}

void wavHeaderBytes(std::uint8_t flags, std::uint32_t pages, std::uint8_t* out) {
  std::memcpy(out, "RIFF", 4);
  qToLittleEndian<quint32>(pages * 256u + 36u, out + 4);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, out + 16);
  putFormat(flags, out + 20);
  std::memcpy(out + 36, "data", 4);
  qToLittleEndian<quint32>(0, out + 40);
}

void rf64HeaderBytes(std::uint8_t flags, std::uint8_t* out) {
  std::memcpy(out, "RF64", 4);
  qToLittleEndian<quint32>(0xFFFFFFFFu, out + 4);
  std::memcpy(out + 8, "WAVEds64", 8);
  qToLittleEndian<quint32>(28, out + 16);
  // RIFF size, data size, sample count (filled in by FinishWavFile), table length.
  qToLittleEndian<quint64>(kRf64HeaderBytes - 8, out + 20);
  qToLittleEndian<quint64>(0, out + 28);
  qToLittleEndian<quint64>(0, out + 36);
  qToLittleEndian<quint32>(0, out + 44);
  std::memcpy(out + 48, "fmt ", 4);
  qToLittleEndian<quint32>(16, out + 52);
  putFormat(flags, out + 56);
  std::memcpy(out + 72, "data", 4);
  qToLittleEndian<quint32>(0xFFFFFFFFu, out + 76);
}

std::uint64_t maxWavBytes(std::uint8_t flags, std::uint32_t pages) {
  const int subBlocks = audioSubBlocks(flags);
  const std::uint64_t frames = subBlocks * framesPerSubBlock(std::uint32_t(kRecordingBlockBytes / subBlocks * 8));
  const std::uint64_t blocks = (std::uint64_t(pages) + kRecordingPagesPerBlock - 1) / kRecordingPagesPerBlock;
  return kWavHeaderBytes + blocks * frames * 2 * std::uint64_t(sampleBytes(flags));
}

static_assert(framesPerSubBlock(32768) * 8 == kMaxDecodedBlockBytes);

std::size_t decodeAudioBlockTo(const std::uint8_t* data, std::uint8_t flags, bool swap, std::uint8_t* out) {
  return pickDecoder(flags, swap)(data, 1, out);
}

std::size_t decodeAudioBlocksTo(const std::uint8_t* data, std::size_t count, std::uint8_t flags, bool swap,
                                std::uint8_t* out) {
  return pickDecoder(flags, swap)(data, count, out);
}

bool WriteWavHeader(QIODevice& out, std::uint8_t flags, std::uint32_t pages, DecodeState& st) {
  const bool rf64 = maxWavBytes(flags, pages) - 8 > 0xFFFFFFFFull;
  if (!st.wavHeaderWritten) {
    st.wavHeaderWritten = true;
    st.rf64 = rf64;
    st.wavHeaderOffset = out.pos();
    st.wavFrameBytes = 2 * sampleBytes(flags);
  }
  std::uint8_t h[kRf64HeaderBytes];
  if (rf64) {
    rf64HeaderBytes(flags, h);
    return writeAll(out, h, kRf64HeaderBytes);
  }
  wavHeaderBytes(flags, pages, h);
  return writeAll(out, h, kWavHeaderBytes);
}

bool DecodeAudioBlock(QIODevice& out, const std::uint8_t* data, std::uint8_t flags, bool swap, DecodeState& st) {
  // Room for the last 8-byte store of a 6-byte frame.
  std::uint8_t buf[kMaxDecodedBlockBytes + 8];
  if (isAmbiguousLayout(flags)) ++st.ambiguousLayoutBlocks;
  const std::size_t n = decodeAudioBlockTo(data, flags, swap, buf);
  st.DecodedBytes += n;
  return writeAll(out, buf, n);
}

void DrawImageBlock(DisplayImage& image, const std::uint8_t* data, std::uint8_t flags, DecodeState& st) {
  constexpr int kColumns = 8;
  constexpr int kRows = 480;
  const ImageFillers fill = imageFillers(flags);
  if (isAmbiguousLayout(flags)) ++st.ambiguousLayoutBlocks;

  std::uint8_t* bits = image.bits();
  constexpr qsizetype stride = DisplayImage::kStride;
  const auto& colours = displayPixelTable();
  const std::uint8_t* src = data;
  for (int c = 0; c < kColumns; ++c) {
    const long long x = (long long)st.ImageColumn + c + 4;
    // Recordings longer than one screen run off the picture's right edge: those columns are dropped.
    if (x >= 0 && x < DisplayImage::kWidth) {
      std::uint8_t* col = bits + x * 3;
      for (int k = 0; k < kRows; ++k) {
        const Rgb rgb = colours[src[k]];
        std::uint8_t* px = col + ((k ^ 3) + 5) * stride;
        px[0] = rgb.r;
        px[1] = rgb.g;
        px[2] = rgb.b;
      }
    }
    src += kRows + fill.afterEachColumn;
    if (c == 3) src += fill.afterFourthColumn;
  }
  if (st.ImageColumn <= image.kWidth) st.ImageColumn += kColumns;
}

bool CopyRawBlock(QIODevice& out, const std::uint8_t* data, std::uint8_t flags, DecodeState& st) {
  if (recordingFormat(flags) != RecordingFormat::RawWords) {
    st.DecodedBytes += kRecordingBlockBytes;
    return writeAll(out, data, kRecordingBlockBytes);
  }
  std::uint8_t buf[kRecordingBlockBytes];
  for (int i = 0; i < kRecordingBlockBytes; i += 4) {
    std::uint32_t w;
    std::memcpy(&w, data + i, 4);
    w = __builtin_bswap32(w);
    std::memcpy(buf + i, &w, 4);
  }
  return writeAll(out, buf, kRecordingBlockBytes);
}

bool FinishWavFile(QIODevice& out, const DecodeState& st) {
  if (!st.wavHeaderWritten) return true;
  const qint64 end = out.size();
  const std::uint64_t len = std::uint64_t(end - st.wavHeaderOffset);
  bool ok = true;
  auto patch = [&](qint64 at, const std::uint8_t* bytes, int n) {
    ok = ok && out.seek(st.wavHeaderOffset + at) && writeAll(out, bytes, std::size_t(n));
  };
  std::uint8_t b[8];
  if (st.rf64) {
    const std::uint64_t data = len - kRf64HeaderBytes;
    qToLittleEndian<quint64>(len - 8, b);
    patch(20, b, 8);
    qToLittleEndian<quint64>(data, b);
    patch(28, b, 8);
    qToLittleEndian<quint64>(st.wavFrameBytes ? data / std::uint64_t(st.wavFrameBytes) : 0, b);
    patch(36, b, 8);
  } else {
    // The 32-bit fields cannot say more; WriteWavHeader picks RF64 whenever this could happen.
    qToLittleEndian<quint32>(std::uint32_t(std::min<std::uint64_t>(len - 8, 0xFFFFFFFFu)), b);
    patch(4, b, 4);
    qToLittleEndian<quint32>(std::uint32_t(std::min<std::uint64_t>(len - kWavHeaderBytes, 0xFFFFFFFFu)), b);
    patch(40, b, 4);
  }
  return out.seek(end) && ok;
}

RecordingDecoder::RecordingDecoder(QIODevice* out, DisplayImage* image, bool decode, bool swap)
    : m_out(out), m_image(image), m_decode(decode), m_swap(swap) {}

bool RecordingDecoder::header(std::uint8_t flags, std::uint32_t pages) {
  m_flags = flags;
  m_state.ImageColumn = 0;
  if (!writesWavHeader(flags, m_decode)) return true;
  return WriteWavHeader(*m_out, flags, pages, m_state);
}

bool RecordingDecoder::block(const std::uint8_t* data) {
  switch (operation()) {
    case BlockOperation::CopyRaw:
      return CopyRawBlock(*m_out, data, m_flags, m_state);
    case BlockOperation::DrawImage:
      if (m_image)
        DrawImageBlock(*m_image, data, m_flags, m_state);
      else
        m_state.ImageColumn += 8;
      return true;
    case BlockOperation::DecodeAudio:
      return DecodeAudioBlock(*m_out, data, m_flags, m_swap, m_state);
  }
  return true;
}

bool RecordingDecoder::blocks(const std::uint8_t* data, std::size_t count) {
  if (operation() != BlockOperation::DecodeAudio) {
    for (std::size_t i = 0; i < count; ++i)
      if (!block(data + i * kRecordingBlockBytes)) return false;
    return true;
  }
  m_frames.resize(count * kMaxDecodedBlockBytes + 8);
  if (isAmbiguousLayout(m_flags)) m_state.ambiguousLayoutBlocks += count;
  const std::size_t n = decodeAudioBlocksTo(data, count, m_flags, m_swap, m_frames.data());
  m_state.DecodedBytes += n;
  return writeAll(*m_out, m_frames.data(), n);
}

bool RecordingDecoder::finish() { return FinishWavFile(*m_out, m_state); }

}  // namespace vkt
