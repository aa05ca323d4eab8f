// Writes a raw recording (.HEX, as a download with decoding off saves it) of audio-like signal for
// timing runs: make_recording OUT FLAGS MIB. Tones plus noise, encoded block by block.

#include <QFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "encoder.h"
#include "recorder/decoder.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_recording OUT FLAGS MIB\n");
    return 2;
  }
  const auto flags = std::uint8_t(std::strtoul(argv[2], nullptr, 0));
  const qint64 target = qint64(std::strtoul(argv[3], nullptr, 0)) << 20;
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 1.0);
  const double full = vkt::rateCode(flags) == 0 ? 131071.0 : 2147483647.0 / 256.0;
  const double rate = vkt::sampleRate(flags);
  vktsim::AudioEncoder enc(flags);
  qint64 written = 0;
  for (std::uint64_t i = 0; written < target; ++i) {
    const double t = double(i) / rate;
    // Level and tone drift slowly so the code widths vary as in a real recording.
    const double level = 0.3 + 0.25 * std::sin(2 * M_PI * 0.5 * t);
    const double a = level * (std::sin(2 * M_PI * 1000 * t) + 0.3 * std::sin(2 * M_PI * 7300 * t)) + 0.01 * noise(rng);
    const double b = level * std::sin(2 * M_PI * (440 + 50 * std::sin(t)) * t) + 0.01 * noise(rng);
    enc.add({std::int32_t(a * full), std::int32_t(b * full)});
    if (enc.blocks().size() >= (1 << 20)) {
      written += out.write(enc.blocks());
      enc.blocks().clear();
    }
  }
  return out.flush() ? 0 : 1;
}
