/*
 * Turns the blocks of a recording into WAV audio, a picture or raw bytes, as the recording's flags
 * byte says. RecordingDecoder ties the steps together: header() keeps the flags that steer the
 * later blocks, block() or blocks() handle the data, and finish() comes last. DecodeState links
 * them: writeWavHeader notes where the header starts and which form it has, and finishWavFile goes
 * back there to fill in the sizes. The audio loops come from audiokernel.h, compiled in plain and,
 * where the target allows, for BMI2 as well, with pickDecoder choosing at run time.
 */
#include "recorder/decoder.h"

#include <QFileDevice>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <array>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>

#include "display/displayimage.h"
#include "display/pixel.h"
#include "common/writefully.h"
#include "common/streamfile.h"

namespace vkt {

namespace {

constexpr std::uint8_t kShortSubBlocks = 0x04;  // bit 2
constexpr std::uint8_t kHalfSubBlocks = 0x01;   // bit 0

// A pair is only begun when two codes of the largest size (6 + 31 bits) still fit.
constexpr std::uint32_t kPairBits = 74;
// A code takes 37 - w bits, w being its five-bit width field: 37 bits for w = 0, 6 for w = 31.
constexpr std::uint32_t kMaxCodeBits = 37;
static_assert(2 * kMaxCodeBits == kPairBits, "a begun pair always fits into its sub-block");

// For each top 6 bits h of a value code (sign s, width w): what the arithmetic shift that extracts
// the difference adds to it, (w - 31 s) * 2^(31 - w), modulo 2^32.
constexpr std::array<std::uint32_t, 64> kCodeExcess = [] {
  std::array<std::uint32_t, 64> t{};
  for (int h = 0; h < 64; ++h) {
    const int s = h >> 5, w = h & 31;
    // Worked out in 64 bits because 31 * 2^31 does not fit into 32. For w = 30 the factor is 2: a
    // code with s = 0 is extracted as 60 + m, and the entry 60 leaves m; with s = 1 it is -4 + m,
    // and the entry -2 leaves -2 + m.
    t[std::size_t(h)] = std::uint32_t(std::int64_t(w - 31 * s) * (std::int64_t(1) << (31 - w)));
  }
  return t;
}();

// The most frames a sub-block can give: the shortest pair takes 12 bits, two codes of 6, and a
// pair may begin while 74 bits remain. 32768 bits give 32694 / 12 + 1 = 2725 frames, 2048 bits
// give 165. Below 74 bits the subtraction would wrap.
constexpr std::uint64_t framesPerSubBlock(std::uint32_t bits) { return (bits - kPairBits) / 12 + 1; }

// "fmt " chunk body (16 bytes) for the rate code of flags.
void putFormat(std::uint8_t flags, std::uint8_t* p) {
  const std::uint32_t rate = sampleRate(flags);
  const std::uint16_t align = std::uint16_t(2 * sampleBytes(flags));
  // With 3-byte samples a stereo frame is 6 bytes and the last field says 24 bits.
  qToLittleEndian<quint16>(1, p + 0);
  qToLittleEndian<quint16>(2, p + 2);
  qToLittleEndian<quint32>(rate, p + 4);
  qToLittleEndian<quint32>(rate * align, p + 8);
  qToLittleEndian<quint16>(align, p + 12);
  qToLittleEndian<quint16>(std::uint16_t(8 * sampleBytes(flags)), p + 14);
}

namespace plain {
#include "recorder/audiokernel.h"
}  // namespace plain

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VKT_HAVE_BMI2_KERNEL 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("bmi,bmi2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("bmi,bmi2")
#endif
namespace bmi2 {
#include "recorder/audiokernel.h"
}  // namespace bmi2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

using plain::BlockDecoder;

BlockDecoder pickDecoder(std::uint8_t flags, bool swap) {
#if defined(VKT_HAVE_BMI2_KERNEL)
  // Asked once and kept. Both features are needed, since the second kernel is compiled for both.
  static const bool hasBmi2 = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("bmi");
  if (hasBmi2) return bmi2::pickLayout(audioSubBlocks(flags), sampleBytes(flags), swap);
#endif
  return plain::pickLayout(audioSubBlocks(flags), sampleBytes(flags), swap);
}

bool writeAll(QIODevice& out, const void* data, std::size_t n) {
  return writeFully(out, static_cast<const char*>(data), qint64(n));
}

bool isAmbiguousLayout(std::uint8_t flags) { return (flags & kShortSubBlocks) && (flags & kHalfSubBlocks); }

}  // namespace

// Bit 2 is tested first, so flags with both bits set, such as 0x05, are read as sixteen sub-blocks
// of 256 bytes; such blocks are merely counted as ambiguous.
int audioSubBlocks(std::uint8_t flags) {
  if (flags & kShortSubBlocks) return 16;
  if (flags & kHalfSubBlocks) return 2;
  return 1;
}

// Eight columns of 480 bytes take 3840 of a block's 4096 bytes; 32 after each column uses up the
// other 256.
ImageFillers imageFillers(std::uint8_t flags) {
  // Both fillers at once would not fit into the block; the per-column filler wins as for audio.
  if (flags & kShortSubBlocks) return {32, 0};
  return {0, (flags & kHalfSubBlocks) ? 128 : 0};
}

// The top three bits choose: 0x20 is an image, 0xE0 raw words, 0x60 and 0xA0 AudioBit5, which
// blockOperation treats like Audio.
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

// Both sizes are provisional: the RIFF size comes from the recorded pages, not the decoded length,
// and the data size is 0. finishWavFile or the streamed form in header() replaces them.
void wavHeaderBytes(std::uint8_t flags, std::uint32_t pages, std::uint8_t* out) {
  std::memcpy(out, "RIFF", 4);
  qToLittleEndian<quint32>(pages * 256u + 36u, out + 4);
  std::memcpy(out + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, out + 16);
  putFormat(flags, out + 20);
  std::memcpy(out + 36, "data", 4);
  qToLittleEndian<quint32>(0, out + 40);
}

// All ones in the two 32-bit sizes send a reader to the 64-bit ones in the ds64 chunk, whose body
// is three 8-byte numbers and a 4-byte table length, 28 bytes.
void rf64HeaderBytes(std::uint8_t flags, std::uint8_t* out) {
  std::memcpy(out, "RF64", 4);
  qToLittleEndian<quint32>(0xFFFFFFFFu, out + 4);
  std::memcpy(out + 8, "WAVEds64", 8);
  qToLittleEndian<quint32>(28, out + 16);
  // RIFF size, data size, sample count (filled in by finishWavFile), table length.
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

// An upper limit, needed because the decoded length is unknown when the header is written. Pages
// are rounded up to whole blocks, each taken at its fullest: one sub-block with 3-byte samples
// gives 2725 * 6 = 16350 bytes.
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

// Give out room for count * kMaxDecodedBlockBytes bytes and 8 more, since the last store of a
// 3-byte sample reaches past its frame.
std::size_t decodeAudioBlocksTo(const std::uint8_t* data, std::size_t count, std::uint8_t flags, bool swap,
                                std::uint8_t* out) {
  return pickDecoder(flags, swap)(data, count, out);
}

bool writeWavHeader(QIODevice& out, std::uint8_t flags, std::uint32_t pages, DecodeState& st) {
  // The RIFF size leaves out the file's first 8 bytes. The form has to be settled before any data,
  // because the two headers differ in length and cannot be exchanged afterwards.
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

bool decodeAudioBlock(QIODevice& out, const std::uint8_t* data, std::uint8_t flags, bool swap, DecodeState& st) {
  // Room for the last 8-byte store of a 6-byte frame.
  std::uint8_t buf[kMaxDecodedBlockBytes + 8];
  if (isAmbiguousLayout(flags)) ++st.ambiguousLayoutBlocks;
  const std::size_t n = decodeAudioBlockTo(data, flags, swap, buf);
  st.decodedBytes += n;
  return writeAll(out, buf, n);
}

void drawImageBlock(DisplayImage& image, const std::uint8_t* data, std::uint8_t flags, DecodeState& st) {
  constexpr int kColumns = 8;
  constexpr int kRows = 480;
  const ImageFillers fill = imageFillers(flags);
  if (isAmbiguousLayout(flags)) ++st.ambiguousLayoutBlocks;

  std::uint8_t* bits = image.bits();
  constexpr qsizetype stride = DisplayImage::kStride;
  const auto& colours = displayPixelTable();
  const std::uint8_t* src = data;
  for (int c = 0; c < kColumns; ++c) {
    const long long x = (long long)st.imageColumn + c + 4;
    // Recordings longer than one screen run off the picture's right edge: those columns are dropped.
    if (x >= 0 && x < DisplayImage::kWidth) {
      std::uint8_t* col = bits + x * 3;
      for (int k = 0; k < kRows; ++k) {
        const Rgb rgb = colours[src[k]];
        // k ^ 3 turns round each group of four bytes: k = 0, 1, 2, 3 go to rows 8, 7, 6, 5 and k =
        // 4 to row 12. The rows used are 5 to 484.
        std::uint8_t* px = col + ((k ^ 3) + 5) * stride;
        px[0] = rgb.r;
        px[1] = rgb.g;
        px[2] = rgb.b;
      }
    }
    src += kRows + fill.afterEachColumn;
    if (c == 3) src += fill.afterFourthColumn;
  }
  // Stops growing once past the right edge, so a very long recording cannot overflow the column;
  // later columns are dropped anyway.
  if (st.imageColumn <= image.kWidth) st.imageColumn += kColumns;
}

bool copyRawBlock(QIODevice& out, const std::uint8_t* data, std::uint8_t flags, DecodeState& st) {
  if (recordingFormat(flags) != RecordingFormat::RawWords) {
    st.decodedBytes += kRecordingBlockBytes;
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

bool finishWavFile(QIODevice& out, const DecodeState& st) {
  if (!st.wavHeaderWritten) return true;
  // Everything written so far reaches the file first: a failure here keeps its reason, which the seeks
  // below would otherwise clear.
  if (auto* file = qobject_cast<QFileDevice*>(&out); file && !flushFully(*file)) return false;
  const qint64 end = out.size();
  // Counted from the header, as other bytes may stand before it. With 16350 bytes of data after a
  // plain header, len is 16394 and the RIFF size 16386.
  const std::uint64_t len = std::uint64_t(end - st.wavHeaderOffset);
  bool ok = true;
  // After the first failure the remaining patches do nothing, because ok is tested before the seek
  // and the write.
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
    // The 32-bit fields cannot say more; writeWavHeader picks RF64 whenever this could happen.
    qToLittleEndian<quint32>(std::uint32_t(std::min<std::uint64_t>(len - 8, 0xFFFFFFFFu)), b);
    patch(4, b, 4);
    qToLittleEndian<quint32>(std::uint32_t(std::min<std::uint64_t>(len - kWavHeaderBytes, 0xFFFFFFFFu)), b);
    patch(40, b, 4);
  }
  // The seek stands first so that the position returns to the end even when a patch has failed.
  return out.seek(end) && ok;
}

RecordingDecoder::RecordingDecoder(QIODevice* out, DisplayImage* image, bool decode, bool swap)
    : m_out(out), m_image(image), m_decode(decode), m_swap(swap) {}

// Must come before the recording's blocks: they are handled by the flags kept here, and the
// picture starts again at its left edge.
bool RecordingDecoder::header(std::uint8_t flags, std::uint32_t pages) {
  m_flags = flags;
  m_state.imageColumn = 0;
  if (!writesWavHeader(flags, m_decode)) return true;
  switch (m_form) {
    case WavForm::Sized:
      return writeWavHeader(*m_out, flags, pages, m_state);
    // The sizes are all ones from the start, as this form is not patched later. m_state stays
    // untouched, and finish() skips it.
    case WavForm::Streamed: {
      std::uint8_t h[kWavHeaderBytes];
      wavHeaderBytes(flags, pages, h);
      qToLittleEndian<quint32>(0xFFFFFFFFu, h + 4);
      qToLittleEndian<quint32>(0xFFFFFFFFu, h + 40);
      return writeAll(*m_out, h, kWavHeaderBytes);
    }
    case WavForm::Bare:
      break;
  }
  return true;
}

bool RecordingDecoder::block(const std::uint8_t* data) {
  switch (operation()) {
    case BlockOperation::CopyRaw:
      return copyRawBlock(*m_out, data, m_flags, m_state);
    case BlockOperation::DrawImage:
      if (m_image)
        drawImageBlock(*m_image, data, m_flags, m_state);
      else
        m_state.imageColumn += 8;
      return true;
    case BlockOperation::DecodeAudio:
      return decodeAudioBlock(*m_out, data, m_flags, m_swap, m_state);
  }
  return true;
}

bool RecordingDecoder::blocks(const std::uint8_t* data, std::size_t count) {
  if (operation() != BlockOperation::DecodeAudio) {
    for (std::size_t i = 0; i < count; ++i)
      if (!block(data + i * kRecordingBlockBytes)) return false;
    return true;
  }
  if (isAmbiguousLayout(m_flags)) m_state.ambiguousLayoutBlocks += count;
  // Straight into a streamed file's buffers where the output is one, else through a buffer here.
  auto* stream = qobject_cast<StreamFile*>(m_out);
  // The most blocks whose fullest output, with the 8 spare bytes, fits into one append.
  constexpr std::size_t kPerAppend = (StreamFile::kMaxAppend - 8) / kMaxDecodedBlockBytes;
  // Appending is right only while the position is at the end; after a seek back the frames take
  // the buffer below.
  if (stream && stream->pos() == stream->size()) {
    for (std::size_t i = 0; i < count; i += kPerAppend) {
      const std::size_t n = decodeAudioBlocksTo(data + i * kRecordingBlockBytes, std::min(kPerAppend, count - i),
                                                m_flags, m_swap, stream->appendSpace());
      m_state.decodedBytes += n;
      if (!stream->appended(n)) return false;
    }
    return true;
  }
  // The buffer only grows and is used again by later calls. It starts uninitialised, so nothing
  // beyond the n bytes just decoded may be written out.
  if (m_framesSize < count * kMaxDecodedBlockBytes + 8) {
    m_framesSize = count * kMaxDecodedBlockBytes + 8;
    m_frames = std::make_unique_for_overwrite<std::uint8_t[]>(m_framesSize);
  }
  const std::size_t n = decodeAudioBlocksTo(data, count, m_flags, m_swap, m_frames.get());
  m_state.decodedBytes += n;
  return writeAll(*m_out, m_frames.get(), n);
}

bool RecordingDecoder::finish() { return m_form != WavForm::Sized || finishWavFile(*m_out, m_state); }

}  // namespace vkt
