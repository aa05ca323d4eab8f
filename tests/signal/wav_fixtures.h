#pragma once

// WAV files for the SigMF and spectrogram tests, written by the decoder's own header code: complex
// tones, and the emulator's demo recordings decoded as a download decodes them.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <vector>

#include "recorder/decoder.h"
#include "recorder_sim.h"

namespace wavtest {

// One frame as the file holds it: left then right sample, each the top bits of an int32 (24-bit
// files keep its top 24 bits).
struct Frame {
  std::int32_t left, right;
};

// A WAV in the sample format of rate code flags >> 6 (24 or 32 bits), plain or RF64.
inline QByteArray makeWav(std::uint8_t flags, const std::vector<Frame>& frames, bool rf64 = false) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadWrite);
  vkt::DecodeState st;
  // A page count that could pass 4 GiB makes the header RF64; the sizes come from the finish.
  vkt::writeWavHeader(buf, flags, rf64 ? 0xFFFFFFFFu : 16, st);
  const int sb = vkt::sampleBytes(flags);
  for (const Frame& f : frames) {
    for (const std::int32_t v : {f.left, f.right}) {
      const std::uint32_t u = std::uint32_t(v) >> (32 - 8 * sb);
      for (int i = 0; i < sb; ++i) buf.putChar(char(u >> (8 * i)));
    }
  }
  vkt::finishWavFile(buf, st);
  return bytes;
}

// A complex tone exp(j 2 pi f t): in-phase left, quadrature right; swapped when asked.
inline std::vector<Frame> tone(double fOverRate, std::size_t frames, double level = 0.5, bool swap = false) {
  std::vector<Frame> v(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    const double ph = 2 * M_PI * fOverRate * double(n);
    const auto i = std::int32_t(std::lround(level * std::cos(ph) * 2147483647.0));
    const auto q = std::int32_t(std::lround(level * std::sin(ph) * 2147483647.0));
    v[n] = swap ? Frame{q, i} : Frame{i, q};
  }
  return v;
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// `blocks` blocks of the demo recording at `flags`, decoded into a WAV as the download does.
inline QByteArray demoWav(std::uint8_t flags, std::uint32_t blocks, bool swap) {
  const vktsim::SimRecording rec = vktsim::audioRecording("00001 A  0:00:01 145,500,000", flags, blocks);
  const auto maker = rec.blocks();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadWrite);
  vkt::RecordingDecoder dec(&buf, nullptr, true, swap);
  dec.header(flags, rec.pages);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    const QByteArray block = maker(b);
    dec.block(reinterpret_cast<const std::uint8_t*>(block.constData()));
  }
  dec.finish();
  return bytes;
}

}  // namespace wavtest
