#pragma once

// What the bytes of a downloaded recording become: a two-channel PCM WAV decoded from the receiver's
// compressed audio, image columns drawn into the display image, or a plain (or word-reversed) copy.
// Every operation works on one 4096-byte block and appends to a QIODevice as it goes, so a download
// can stream to disk (QSaveFile) and never holds the whole recording in memory.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "link/wire.h"

class QIODevice;

namespace vkt {

class DisplayImage;

// ---- The format byte of the recording header -------------------------------------------------

// Bits 7..6: audio sample rate = 40960 << code.
constexpr int rateCode(std::uint8_t flags) { return flags >> 6; }
constexpr std::uint32_t sampleRate(std::uint8_t flags) { return 40960u << rateCode(flags); }
// Bytes per sample: 3 (24-bit) for rate code 0, 4 (32-bit) otherwise.
constexpr int sampleBytes(std::uint8_t flags) { return rateCode(flags) == 0 ? 3 : 4; }

// Sub-blocks of a compressed audio block: 16 of 256 bytes (bit 2), 2 of 2048 (bit 0), else one.
// Bits 2 and 0 together would mean more than the block holds; bit 2 wins.
int audioSubBlocks(std::uint8_t flags);
// Filler bytes of a screen block: after every column (bit 2), after the fourth column (bit 0 when
// bit 2 is clear).
struct ImageFillers {
  int afterEachColumn;
  int afterFourthColumn;
};
ImageFillers imageFillers(std::uint8_t flags);

enum class RecordingFormat {
  Audio,     // bit 5 clear: compressed audio at any rate code
  Image,     // 001: screen image columns
  RawWords,  // 111: raw 32-bit words, sent byte-reversed
  // 011 and 101: bit 5 set with rate code 1 or 2. No layout is defined for them; they go to the
  // audio decoder at their rate code like any audio, and also get a WAV header so the file is
  // readable instead of headerless samples.
  AudioBit5,
};
RecordingFormat recordingFormat(std::uint8_t flags);

// Which block operation a download runs for each block. `decode` is the "decode" check box.
enum class BlockOperation { CopyRaw, DrawImage, DecodeAudio };
BlockOperation blockOperation(std::uint8_t flags, bool decode);
// Whether the download starts with writeWavHeader (and ends with finishWavFile).
bool writesWavHeader(std::uint8_t flags, bool decode);

// ---- State shared by the block operations during one download --------------------------------

struct DecodeState {
  // Bytes produced by the block operations (the compression-rate label). 64-bit so the label stays
  // right past 4 GiB of output.
  std::uint64_t decodedBytes = 0;
  // First display-image column of the next block of a screen recording.
  int imageColumn = 0;
  // Set by writeWavHeader: where the header starts in the output and whether it is RF64 (the
  // 32-bit sizes of a plain WAV could not hold the recording).
  bool wavHeaderWritten = false;
  bool rf64 = false;
  std::int64_t wavHeaderOffset = 0;
  int wavFrameBytes = 0;
  // Blocks whose flags named the impossible layout (bits 2 and 0 both set); bit 2 wins (audio:
  // 16 sub-blocks of 256 bytes; image: 32 filler bytes after every column). A download may say so.
  std::uint64_t ambiguousLayoutBlocks = 0;
};

// ---- Pure building blocks (no I/O) -----------------------------------------------------------

// The plain 44-byte WAV header as the receiver's format defines it (RIFF size pages * 256 + 36,
// data size 0). `out` must hold 44 bytes.
inline constexpr int kWavHeaderBytes = 44;
void wavHeaderBytes(std::uint8_t flags, std::uint32_t pages, std::uint8_t* out);
// RF64 header (ds64 chunk with 64-bit sizes, filled in by finishWavFile). `out` must hold 80 bytes.
inline constexpr int kRf64HeaderBytes = 80;
void rf64HeaderBytes(std::uint8_t flags, std::uint8_t* out);
// Upper bound of the WAV output for a recording of `pages` pages: used to pick RF64 up front.
std::uint64_t maxWavBytes(std::uint8_t flags, std::uint32_t pages);

// Most bytes one audio block can decode to (one sub-block of 4096 bytes, all 6-bit codes, 32-bit
// samples).
inline constexpr std::size_t kMaxDecodedBlockBytes = 2725 * 8;
// Decodes the 4096 bytes at `data` into sample frames at `out` (room for kMaxDecodedBlockBytes + 8:
// frames are stored 8 bytes at a time).
// Returns the number of bytes written; each is also counted in decodedBytes by the caller. Never
// reads outside the block, whatever the data.
std::size_t decodeAudioBlockTo(const std::uint8_t* data, std::uint8_t flags, bool swap, std::uint8_t* out);
// The same for `count` consecutive blocks (room for count * kMaxDecodedBlockBytes + 8 at `out`);
// faster than one at a time because independent blocks are decoded side by side.
std::size_t decodeAudioBlocksTo(const std::uint8_t* data, std::size_t count, std::uint8_t flags, bool swap,
                                std::uint8_t* out);

// ---- The block operations --------------------------------------------------------------------
// Each returns false when the output cannot grow (a download turns that into a read error).
// `data` always points at 4096 bytes.

// Appends the WAV header for rate code flags >> 6: the exact 44 bytes, or RF64 when the page count
// shows the file could pass 4 GiB. Records in `st` what finishWavFile needs.
bool writeWavHeader(QIODevice& out, std::uint8_t flags, std::uint32_t pages, DecodeState& st);
// Decodes one compressed audio block and appends its sample frames; `swap` = "Swap L/R".
bool decodeAudioBlock(QIODevice& out, const std::uint8_t* data, std::uint8_t flags, bool swap, DecodeState& st);
// Draws 8 image columns at st.imageColumn into the display image, then advances it by 8. Columns
// beyond the image's right edge are dropped.
void drawImageBlock(DisplayImage& image, const std::uint8_t* data, std::uint8_t flags, DecodeState& st);
// Appends the block unchanged, or for format 111 with each 4-byte group reversed.
bool copyRawBlock(QIODevice& out, const std::uint8_t* data, std::uint8_t flags, DecodeState& st);
// Writes the final sizes into the header writeWavHeader wrote. Leaves the device positioned at its
// end. Does nothing (returns true) when no header was written.
bool finishWavFile(QIODevice& out, const DecodeState& st);

// ---- A whole recording, as a download or an offline decode drives it -------------------------

// Runs the right operation for each block of one recording. The download and `vktctl decode` both
// use this, so a saved raw copy decodes to exactly what a download with decoding on produces.
class RecordingDecoder {
 public:
  // `out` receives the file contents; `image` the screen recordings (may be null: image blocks are
  // then only counted).
  RecordingDecoder(QIODevice* out, DisplayImage* image, bool decode, bool swap);

  // At the recording header. Resets imageColumn; writes the WAV header when one is due. Returns
  // false if the header could not be written.
  bool header(std::uint8_t flags, std::uint32_t pages);
  // One 4096-byte block. Returns false if the output could not grow.
  bool block(const std::uint8_t* data);
  // `count` consecutive blocks: the same result as block() on each, but audio is decoded side by
  // side and written in one piece (offline decoding of whole files).
  bool blocks(const std::uint8_t* data, std::size_t count);
  // At completion: finishWavFile when a header was written.
  bool finish();

  // How a WAV is written. Sized: the header's sizes are filled in at the end (a file). Streamed: the output
  // cannot go back (a pipe), so the header says the length is open (0xFFFFFFFF, up to the end of the data) as
  // stream readers take it, and nothing is written at the end. Bare: only the sample frames.
  enum class WavForm { Sized, Streamed, Bare };
  void setWavForm(WavForm form) { m_form = form; }

  std::uint8_t flags() const { return m_flags; }
  BlockOperation operation() const { return blockOperation(m_flags, m_decode); }
  DecodeState& state() { return m_state; }
  const DecodeState& state() const { return m_state; }

 private:
  QIODevice* m_out;
  DisplayImage* m_image;
  bool m_decode;
  bool m_swap;
  std::uint8_t m_flags = 0;
  WavForm m_form = WavForm::Sized;
  DecodeState m_state;
  // Decoded frames of blocks() when the output is not a StreamFile.
  std::unique_ptr<std::uint8_t[]> m_frames;
  std::size_t m_framesSize = 0;
};

}  // namespace vkt
