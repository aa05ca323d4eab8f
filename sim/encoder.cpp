#include "encoder.h"

#include <array>
#include <cmath>
#include <cstring>

#include "recorder/decoder.h"

namespace vktsim {

namespace {
constexpr int kBlockBytes = 4096;
constexpr int kPairBits = 74;

}  // namespace

int lowBitsFor(std::int32_t d) {
  // Bits needed beyond the sign: for d >= 0 the position of its top set bit + 1, for d < 0 that of ~d.
  const std::uint32_t m = d < 0 ? ~std::uint32_t(d) : std::uint32_t(d);
  return m == 0 ? 0 : 32 - __builtin_clz(m);
}

AudioEncoder::AudioEncoder(std::uint8_t flags, EncoderOptions options)
    : m_subBlocks(vkt::audioSubBlocks(flags)),
      m_subBits(kBlockBytes * 8 / m_subBlocks),
      m_options(options),
      m_random(options.seed) {}

void AudioEncoder::putBits(std::uint32_t v, int len) {
  if (len == 0) return;
  m_acc |= std::uint64_t(v) << (64 - m_accBits - len);
  m_accBits += len;
  m_bit += len;
  if (m_accBits >= 32) {
    m_words[(m_sub * m_subBits + m_bit - m_accBits) / 32] = std::uint32_t(m_acc >> 32);
    m_acc <<= 32;
    m_accBits -= 32;
  }
}

void AudioEncoder::putCode(std::int32_t d) {
  int n = lowBitsFor(d);
  if (m_forceWidest) {
    n = 31;
  } else if (m_options.randomWiderCodes) {
    n = std::uniform_int_distribution<int>(n, 31)(m_random);
  }
  const std::uint32_t u = std::uint32_t(d);
  putBits((u >> n & 1u) << 5 | std::uint32_t(31 - n), 6);
  putBits(n == 0 ? 0 : u & (0xFFFFFFFFu >> (32 - n)), n);
}

void AudioEncoder::closeSubBlock() {
  // Filler up to the sub-block's end, which is always a word boundary.
  while (m_bit < m_subBits) {
    const int len = std::min(31, m_subBits - m_bit);
    const std::uint32_t fill = m_options.randomWiderCodes ? std::uint32_t(m_random()) & (0xFFFFFFFFu >> (32 - len)) : 0;
    putBits(fill, len);
  }
  m_bit = 0;
  m_prev = {};
  if (++m_sub == m_subBlocks) {
    const qsizetype at = m_out.size();
    m_out.resize(at + kBlockBytes);
    char* p = m_out.data() + at;
    for (int i = 0; i < 1024; ++i) {
      const std::uint32_t w = m_words[i];
      for (int j = 0; j < 4; ++j) p[4 * i + j] = char(w >> (8 * j));
    }
    std::memset(m_words, 0, sizeof m_words);
    m_sub = 0;
  }
}

void AudioEncoder::add(AccumulatorFrame f) {
  // The decoder begins a pair only while 74 bits remain; otherwise the rest is filler.
  if (m_subBits - m_bit < kPairBits) closeSubBlock();
  putCode(std::int32_t(std::uint32_t(f.a) - std::uint32_t(m_prev.a)));
  putCode(std::int32_t(std::uint32_t(f.b) - std::uint32_t(m_prev.b)));
  m_prev = f;
  m_last = f;
  ++m_frames;
}

void AudioEncoder::finish() {
  if (m_sub == 0 && m_bit == 0) return;
  m_forceWidest = true;
  const AccumulatorFrame last = m_last;
  // Pairs until the block closes: the decoder reads every pair that fits, so the padding must be
  // real codes, not filler.
  while (true) {
    if (m_subBits - m_bit < kPairBits) {
      const bool lastSub = m_sub == m_subBlocks - 1;
      closeSubBlock();
      if (lastSub) break;
    }
    add(last);
  }
  m_forceWidest = false;
}

namespace {

// One turn of a cosine in 4096 steps; looked up with linear interpolation, so carriers stay clean
// far below the noise floor without a sine call per sample.
constexpr int kTableBits = 12;
const std::array<double, (1 << kTableBits) + 1>& cosTable() {
  static const auto table = [] {
    std::array<double, (1 << kTableBits) + 1> t{};
    for (std::size_t i = 0; i < t.size(); ++i) t[i] = std::cos(2 * M_PI * double(i) / (1 << kTableBits));
    return t;
  }();
  return table;
}

double cosTurn(std::uint32_t phase) {
  const auto& t = cosTable();
  const std::uint32_t i = phase >> (32 - kTableBits);
  const double frac = double(phase & ((1u << (32 - kTableBits)) - 1)) / double(1u << (32 - kTableBits));
  return t[i] + frac * (t[i + 1] - t[i]);
}
double sinTurn(std::uint32_t phase) { return cosTurn(phase - (1u << 30)); }

// Nearest integer, without a library call per sample.
std::int64_t nearest(double x) { return std::int64_t(x >= 0 ? x + 0.5 : x - 0.5); }

std::uint32_t turnSteps(double fractionOfRate) { return std::uint32_t(nearest(fractionOfRate * 4294967296.0)); }

}  // namespace

DemoIqSignal::DemoIqSignal(std::uint8_t flags, std::uint64_t seed)
    : m_fullScale(vkt::rateCode(flags) == 0 ? 131071.0 : 2147483647.0), m_noise(seed * 0x9E3779B97F4A7C15ull | 1) {
  for (std::size_t c = 0; c < std::size(kDemoCarriers); ++c) {
    m_re[c] = kDemoCarriers[c].level;
    m_stepRe[c] = std::cos(2 * M_PI * kDemoCarriers[c].offset);
    m_stepIm[c] = std::sin(2 * M_PI * kDemoCarriers[c].offset);
    m_step[c] = turnSteps(kDemoCarriers[c].offset);
  }
  m_modStep = turnSteps(kDemoCarriers[1].modRate);
  m_deviationSteps = kDemoCarriers[1].deviation * 4294967296.0;
}

AccumulatorFrame DemoIqSignal::next() {
  double i = 0, q = 0;
  // Now and then the phasors get their length back, which rounding slowly changes.
  const bool renormalise = (++m_frame & 4095) == 0;
  for (std::size_t c = 0; c < std::size(kDemoCarriers); ++c) {
    const DemoCarrier& k = kDemoCarriers[c];
    if (k.deviation != 0) {
      i += k.level * cosTurn(m_phase[c]);
      q += k.level * sinTurn(m_phase[c]);
      m_phase[c] += m_step[c] + std::uint32_t(nearest(m_deviationSteps * sinTurn(m_modPhase)));
      continue;
    }
    i += m_re[c];
    q += m_im[c];
    const double re = m_re[c] * m_stepRe[c] - m_im[c] * m_stepIm[c];
    m_im[c] = m_re[c] * m_stepIm[c] + m_im[c] * m_stepRe[c];
    m_re[c] = re;
    if (renormalise) {
      const double f = k.level / std::hypot(m_re[c], m_im[c]);
      m_re[c] *= f;
      m_im[c] *= f;
    }
  }
  m_modPhase += m_modStep;
  // Noise: the sum of four uniform 16-bit numbers is near enough to Gaussian for a floor.
  auto gauss = [this] {
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 7;
    m_noise ^= m_noise << 17;
    const std::uint64_t r = m_noise;
    const double sum = double(r & 0xFFFF) + double((r >> 16) & 0xFFFF) + double((r >> 32) & 0xFFFF) + double(r >> 48);
    // Four uniforms on 0..65535: mean 131070, standard deviation 65536 * sqrt(4 / 12).
    return (sum - 131070.0) / (65536.0 * 0.5773502691896258);
  };
  i += kDemoNoise * gauss();
  q += kDemoNoise * gauss();
  return {std::int32_t(nearest(q * m_fullScale)), std::int32_t(nearest(i * m_fullScale))};
}

QByteArray encodeAudio(std::span<const AccumulatorFrame> frames, std::uint8_t flags, EncoderOptions options) {
  AudioEncoder enc(flags, options);
  enc.add(frames);
  enc.finish();
  return enc.blocks();
}

QByteArray encodeScreen(std::span<const std::uint8_t> screen, int width, std::uint8_t flags) {
  constexpr int kRows = 480;
  const vkt::ImageFillers fill = vkt::imageFillers(flags);
  QByteArray out;
  for (int first = 0; first < width; first += 8) {
    QByteArray block(kBlockBytes, '\0');
    char* p = block.data();
    for (int c = 0; c < 8; ++c) {
      const int col = first + c;
      for (int k = 0; k < kRows && col < width; ++k) {
        const std::size_t at = std::size_t(k ^ 3) * std::size_t(width) + std::size_t(col);
        if (at < screen.size()) p[k] = char(screen[at]);
      }
      p += kRows + fill.afterEachColumn;
      if (c == 3) p += fill.afterFourthColumn;
    }
    out += block;
  }
  return out;
}

QByteArray reverseWords(const QByteArray& data) {
  QByteArray out = data;
  for (qsizetype i = 0; i + 4 <= out.size(); i += 4) {
    std::swap(out[i], out[i + 3]);
    std::swap(out[i + 1], out[i + 2]);
  }
  return out;
}

}  // namespace vktsim
