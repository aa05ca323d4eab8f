#include "recorder/decoder.h"

#include <QIODevice>

#include "display/displayimage.h"

namespace vkt {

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

bool writesWavHeader(std::uint8_t flags, bool decode) { return blockOperation(flags, decode) == BlockOperation::DecodeAudio; }

// Bodies follow; stubs keep the interface buildable for its callers meanwhile.
void wavHeaderBytes(std::uint8_t, std::uint32_t, std::uint8_t*) {}
void rf64HeaderBytes(std::uint8_t, std::uint8_t*) {}
std::uint64_t maxWavBytes(std::uint8_t, std::uint32_t) { return 0; }
std::size_t decodeAudioBlockTo(const std::uint8_t*, std::uint8_t, bool, std::uint8_t*) { return 0; }
bool WriteWavHeader(QIODevice&, std::uint8_t, std::uint32_t, DecodeState&) { return true; }
bool DecodeAudioBlock(QIODevice&, const std::uint8_t*, std::uint8_t, bool, DecodeState&) { return true; }
void DrawImageBlock(DisplayImage&, const std::uint8_t*, std::uint8_t, DecodeState& st) { st.ImageColumn += 8; }
bool CopyRawBlock(QIODevice&, const std::uint8_t*, std::uint8_t, DecodeState&) { return true; }
bool FinishWavFile(QIODevice&, const DecodeState&) { return true; }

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
      if (m_image) DrawImageBlock(*m_image, data, m_flags, m_state);
      else m_state.ImageColumn += 8;
      return true;
    case BlockOperation::DecodeAudio:
      return DecodeAudioBlock(*m_out, data, m_flags, m_swap, m_state);
  }
  return true;
}

bool RecordingDecoder::finish() { return FinishWavFile(*m_out, m_state); }

}  // namespace vkt
