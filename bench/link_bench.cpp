// Frame cutting throughput, and the command round trip through the real link and session against
// the emulator, side by side with a minimal blocking-socket ping-pong of the same bytes.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "link/framing.h"
#include "simulator.h"

namespace {

using namespace vktbench;

void cutStream(benchmark::State& state, int payload, int chunk) {
  QByteArray stream;
  while (stream.size() < (1 << 20)) stream += vkt::makeFrame(QByteArray(payload, 'p'));
  std::deque<vkt::FrameSlice> frames;
  for (auto _ : state) {
    vkt::FrameCutter c;
    for (qsizetype off = 0; off < stream.size(); off += chunk) {
      const qsizetype n = std::min<qsizetype>(chunk, stream.size() - off);
      c.push(QByteArray::fromRawData(stream.constData() + off, n), n, frames);
      frames.clear();
    }
  }
  state.SetBytesProcessed(state.iterations() * stream.size());
}

void BM_CutRecordingBlocks(benchmark::State& s) { cutStream(s, 4100, 16384); }
void BM_CutSmallReplies(benchmark::State& s) { cutStream(s, 4, 16384); }
void BM_CutTinySegments(benchmark::State& s) { cutStream(s, 4100, 536); }
BENCHMARK(BM_CutRecordingBlocks);
BENCHMARK(BM_CutSmallReplies);
BENCHMARK(BM_CutTinySegments);

// sendCommand(0x55) -> the emulator's 85 -> the wait ends.
std::vector<double> sessionRoundTrips(quint16 port, int n) {
  LoopbackSession c(port);
  if (!c.connected) return {};
  vkt::Session& session = c.session;
  std::vector<double> us;
  QElapsedTimer t;
  const QByteArray cmd("\x55", 1);
  for (int i = 0; i < n; ++i) {
    vkt::Exchange x(session);
    t.start();
    x.send(cmd);
    x.wait();
    us.push_back(double(t.nsecsElapsed()) / 1000.0);
  }
  return us;
}

// The same bytes over a plain blocking socket: write 0x55, read the 8-byte frame.
std::vector<double> rawRoundTrips(quint16 port, int n) {
  const int fd = connectLoopback(port);
  if (fd < 0) return {};
  std::vector<double> us;
  QElapsedTimer t;
  char buf[8];
  for (int i = 0; i < n; ++i) {
    t.start();
    const char c = 0x55;
    if (::send(fd, &c, 1, 0) != 1 || !readFull(fd, buf, sizeof buf)) break;
    us.push_back(double(t.nsecsElapsed()) / 1000.0);
  }
  ::close(fd);
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  const int n = 3000;
  // Interleave the two clients in rounds so that both see the same machine state.
  std::vector<double> ours, raw;
  for (int round = 0; round < 5; ++round) {
    auto r = rawRoundTrips(port, n / 5);
    raw.insert(raw.end(), r.begin(), r.end());
    sim.dropConnection();
    auto o = sessionRoundTrips(port, n / 5);
    ours.insert(ours.end(), o.begin(), o.end());
    sim.dropConnection();
  }
  if (ours.empty() || raw.empty()) {
    std::fprintf(stderr, "round trip: no connection\n");
    return 1;
  }
  const double mo = median(ours), mr = median(raw);
  std::printf("\ncommand round trip on loopback, median of %zu:\n", ours.size());
  std::printf("  sendCommand -> emulator reply -> wait ends: %8.1f us\n", mo);
  std::printf("  minimal blocking-socket ping-pong:           %8.1f us\n", mr);
  std::printf("  ratio: %.2f (target <= 1.25)\n", mo / mr);
  return 0;
}
