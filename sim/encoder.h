#pragma once

// The receiver's side of the recording formats: compressed two-channel audio, screen recordings
// and raw words, built block by block so the emulator can serve recordings of any length.

#include <QByteArray>
#include <cstdint>
#include <random>
#include <span>

namespace vktsim {

// One sample frame as the decoder's channel accumulators hold it: `a` is coded first in each pair,
// `b` second. With "Swap L/R" off the WAV's left sample is b and the right one a. At rate code 0
// only the low 18 bits reach the 24-bit sample.
struct AccumulatorFrame {
  std::int32_t a = 0;
  std::int32_t b = 0;
};

struct EncoderOptions {
  // Codes are normally as narrow as each difference allows. With this set every code gets a random
  // width from the narrowest up to 31 low bits, and the filler bits at sub-block ends are random.
  bool randomWiderCodes = false;
  std::uint32_t seed = 1;
};

// Narrowest count n of low bits that holds d as an (n + 1)-bit two's-complement number (0..31).
int lowBitsFor(std::int32_t d);

// Compressed audio in the sub-block layout of flags bits 2 and 0 (bit 2 wins when both are set).
// Feed frames one by one; whole 4096-byte blocks collect in blocks() as they are completed.
class AudioEncoder {
 public:
  explicit AudioEncoder(std::uint8_t flags, EncoderOptions options = {});

  void add(AccumulatorFrame f);
  void add(std::span<const AccumulatorFrame> frames) {
    for (const auto& f : frames) add(f);
  }
  // Completes a partly filled block by repeating the last frame with the widest codes, so the
  // decoded tail holds the last frame again a few times. Adds nothing at a block boundary.
  void finish();

  // Blocks completed so far; the caller may take them (clear it) whenever it likes.
  QByteArray& blocks() { return m_out; }
  // Frames the decoder will produce from all blocks so far, padding included.
  std::uint64_t framesEncoded() const { return m_frames; }

 private:
  void putBits(std::uint32_t v, int len);
  void putCode(std::int32_t d);
  void closeSubBlock();

  int m_subBlocks;
  int m_subBits;
  EncoderOptions m_options;
  std::mt19937 m_random;
  // Current block: words in stream order, the bit position within the current sub-block.
  std::uint32_t m_words[1024] = {};
  int m_sub = 0;
  int m_bit = 0;
  std::uint64_t m_acc = 0;  // bits not yet in a word, left-aligned
  int m_accBits = 0;
  AccumulatorFrame m_prev;
  AccumulatorFrame m_last;
  bool m_forceWidest = false;
  std::uint64_t m_frames = 0;
  QByteArray m_out;
};

// ---- Demo signal -----------------------------------------------------------------------------

// The receiver records complex baseband around the frequency in the entry: in-phase and quadrature
// parts, which the decoded WAV holds as left and right (swap off). The demo recordings carry a few
// carriers on a noise floor, so a spectrogram of one looks like radio.
struct DemoCarrier {
  double offset;     // centre frequency offset, as a fraction of the sample rate (+ above the centre)
  double level;      // amplitude, as a fraction of full scale
  double deviation;  // frequency modulation: peak deviation as a fraction of the sample rate (0: none)
  double modRate;    // frequency modulation: modulating tone as a fraction of the sample rate
};
// A plain carrier above the centre, a frequency-modulated one below it, and a weak one further up.
inline constexpr DemoCarrier kDemoCarriers[] = {
    {0.125, 0.25, 0.0, 0.0},
    {-0.22, 0.18, 0.02, 1.0 / 8192},
    {0.35, 0.002, 0.0, 0.0},
};
// Standard deviation of the noise floor in each part, as a fraction of full scale.
inline constexpr double kDemoNoise = 0.0004;

// The demo baseband at the sample format of `flags` (rate code 0: 18 bits reach the file, otherwise
// 32), one frame at a time: b is the in-phase part (left in the file), a the quadrature part.
class DemoIqSignal {
 public:
  explicit DemoIqSignal(std::uint8_t flags, std::uint64_t seed = 1);
  AccumulatorFrame next();

 private:
  double m_fullScale;
  // Plain carriers: a rotating phasor each (re, im), turned by its step every frame.
  double m_re[3] = {}, m_im[3] = {}, m_stepRe[3] = {}, m_stepIm[3] = {};
  // Frequency-modulated carriers: phase (2^32 per turn) and its step, and the modulating tone's.
  std::uint32_t m_phase[3] = {};
  std::uint32_t m_step[3] = {};
  std::uint32_t m_modPhase = 0, m_modStep = 0;
  double m_deviationSteps = 0;  // phase step change at full modulation
  std::uint64_t m_frame = 0;
  std::uint64_t m_noise;  // xorshift state
};

// Convenience: all frames, padded to whole blocks.
QByteArray encodeAudio(std::span<const AccumulatorFrame> frames, std::uint8_t flags, EncoderOptions options = {});

// Screen recording blocks for a screen of 480 rows of `width` pixel bytes (row-major): 8 columns
// per block, each column's bytes in the order the receiver sends them, fillers as flags bits 2 and
// 0 ask. Columns past the width are sent as 0.
QByteArray encodeScreen(std::span<const std::uint8_t> screen, int width, std::uint8_t flags);

// Raw-word recordings (format 111) travel with every 4-byte group reversed.
QByteArray reverseWords(const QByteArray& data);

}  // namespace vktsim
