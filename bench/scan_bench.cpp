// Display scan: drawing columns and writing the bitmap, and a full WVGA scan through the real link,
// session and runDisplayScan against the emulator, side by side with a minimal blocking-socket client
// that answers every column with one continue byte.
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "simulator.h"

namespace {

using namespace vktbench;

void BM_DrawWvgaColumns(benchmark::State& state) {
  vkt::DisplayImage image;
  QByteArray column(480, '\0');
  for (int i = 0; i < column.size(); ++i) column[i] = char(i * 7);
  const auto* px = reinterpret_cast<const unsigned char*>(column.constData());
  for (auto _ : state) {
    for (int c = 0; c < 800; ++c) image.drawColumn(c + 5, 5, px, 480);
    benchmark::DoNotOptimize(image.image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * 800 * 480);
}
BENCHMARK(BM_DrawWvgaColumns);

void BM_BmpBytes(benchmark::State& state) {
  vkt::DisplayImage image;
  for (auto _ : state) benchmark::DoNotOptimize(vkt::bmpBytes(image));
  state.SetBytesProcessed(state.iterations() * 1191734);
}
BENCHMARK(BM_BmpBytes);

class NoView : public vkt::ScanView {
 public:
  void setColumnCounter(int) override {}
  void setProgress(int) override {}
  void setImageShown(bool) override {}
  void setScanRunning(bool) override {}
  int currentWidth() const override { return 800; }
};

// ms for one full WVGA scan through Link, Session and runDisplayScan; negative when it failed.
double ourScan(quint16 port) {
  LoopbackSession c(port);
  if (!c.connected) return -1;
  vkt::DisplayImage image;
  NoView view;
  QElapsedTimer t;
  t.start();
  const bool ok = vkt::runDisplayScan(c.session, image, {0, 0, 800, 480}, view).ok();
  const double ms = double(t.nsecsElapsed()) / 1e6;
  return ok ? ms : -1;
}

// The same exchange over a plain blocking socket: the request, then one continue byte per column.
double minimalScan(quint16 port) {
  const int fd = connectLoopback(port);
  if (fd < 0) return -1;
  QElapsedTimer t;
  t.start();
  const bool ok = rawFullScan(fd);
  const double ms = double(t.nsecsElapsed()) / 1e6;
  ::close(fd);
  return ok ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  // Interleave the two clients so that both see the same machine state.
  std::vector<double> ours, minimal;
  for (int round = 0; round < 15; ++round) {
    const double m = minimalScan(port);
    sim.dropConnection();
    const double o = ourScan(port);
    sim.dropConnection();
    if (m < 0 || o < 0) {
      std::fprintf(stderr, "full WVGA scan failed in round %d\n", round);
      return 1;
    }
    minimal.push_back(m);
    ours.push_back(o);
  }
  const double mo = median(ours), mm = median(minimal);
  std::printf("\nfull WVGA scan (800 columns of 484 bytes) on loopback, median of %zu:\n", ours.size());
  std::printf("  runDisplayScan through link and session: %8.2f ms\n", mo);
  std::printf("  minimal client, one continue byte each:  %8.2f ms\n", mm);
  std::printf("  ratio: %.2f (target <= 1.25)\n", mo / mm);
  return 0;
}
