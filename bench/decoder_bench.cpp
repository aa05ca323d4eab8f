// Recording decoder throughput: MB/s of compressed input per sub-block layout and rate code, for
// audio-like data and for the worst case (silence: all 6-bit codes, the most frames per block).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <cmath>
#include <random>
#include <vector>

#include "encoder.h"
#include "recorder/decoder.h"

namespace {

// A few seconds of two-channel audio-like signal: tones plus noise, scaled to the sample width.
QByteArray makeRecording(std::uint8_t flags, bool silence) {
  constexpr int kFrames = 1 << 18;
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 1.0);
  const double full = vkt::rateCode(flags) == 0 ? 131071.0 : 2147483647.0 / 256.0;  // 18 or 24 bits used
  std::vector<vktsim::AccumulatorFrame> frames(kFrames);
  for (int i = 0; i < kFrames && !silence; ++i) {
    const double t = i / double(vkt::sampleRate(flags));
    const double a = 0.5 * std::sin(2 * M_PI * 1000 * t) + 0.2 * std::sin(2 * M_PI * 7300 * t) + 0.02 * noise(rng);
    const double b = 0.4 * std::sin(2 * M_PI * 440 * t) + 0.02 * noise(rng);
    frames[std::size_t(i)] = {std::int32_t(a * full), std::int32_t(b * full)};
  }
  return vktsim::encodeAudio(frames, flags);
}

void BM_DecodeAudio(benchmark::State& state) {
  const std::uint8_t flags = std::uint8_t(state.range(0) << 6 | state.range(1));
  const QByteArray rec = makeRecording(flags, state.range(2) != 0);
  const auto* data = reinterpret_cast<const std::uint8_t*>(rec.constData());
  const qsizetype blocks = rec.size() / vkt::kRecordingBlockBytes;
  std::vector<std::uint8_t> out(vkt::kMaxDecodedBlockBytes + 8);
  std::uint64_t produced = 0;
  for (auto _ : state) {
    for (qsizetype b = 0; b < blocks; ++b)
      produced += vkt::decodeAudioBlockTo(data + b * vkt::kRecordingBlockBytes, flags, false, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * rec.size());
  state.counters["out/in"] = double(produced) / double(state.iterations()) / double(rec.size());
}

// Rate code x layout (bit 2, bit 0) x silence.
void Args(benchmark::internal::Benchmark* b) {
  for (int silence : {0, 1})
    for (int layout : {0x00, 0x01, 0x04})
      for (int rate = 0; rate < 4; ++rate) b->Args({rate, layout, silence});
  b->ArgNames({"rate", "layout", "silence"});
}
BENCHMARK(BM_DecodeAudio)->Apply(Args);

// Many blocks per call, decoded side by side, as vktctl decode runs.
void BM_DecodeAudioBatch(benchmark::State& state) {
  const std::uint8_t flags = std::uint8_t(state.range(0) << 6 | state.range(1));
  const QByteArray rec = makeRecording(flags, state.range(2) != 0);
  const auto* data = reinterpret_cast<const std::uint8_t*>(rec.constData());
  const std::size_t blocks = std::size_t(rec.size() / vkt::kRecordingBlockBytes);
  constexpr std::size_t kBatch = 256;
  std::vector<std::uint8_t> out(kBatch * vkt::kMaxDecodedBlockBytes + 8);
  for (auto _ : state) {
    for (std::size_t b = 0; b < blocks; b += kBatch)
      vkt::decodeAudioBlocksTo(data + b * vkt::kRecordingBlockBytes, std::min(kBatch, blocks - b), flags, false,
                               out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * rec.size());
}
BENCHMARK(BM_DecodeAudioBatch)->Apply(Args);

// The whole block operation including the append to a device, as a download runs it.
void BM_DecodeAudioBlockToDevice(benchmark::State& state) {
  const std::uint8_t flags = std::uint8_t(state.range(0) << 6);
  const QByteArray rec = makeRecording(flags, false);
  const auto* data = reinterpret_cast<const std::uint8_t*>(rec.constData());
  const qsizetype blocks = rec.size() / vkt::kRecordingBlockBytes;
  QByteArray sink;
  sink.reserve(rec.size() * 8);
  for (auto _ : state) {
    sink.clear();
    QBuffer buf(&sink);
    buf.open(QIODevice::WriteOnly);
    vkt::DecodeState st;
    for (qsizetype b = 0; b < blocks; ++b)
      vkt::decodeAudioBlock(buf, data + b * vkt::kRecordingBlockBytes, flags, true, st);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * rec.size());
}
BENCHMARK(BM_DecodeAudioBlockToDevice)->Arg(0)->Arg(3)->ArgName("rate");

}  // namespace

BENCHMARK_MAIN();
