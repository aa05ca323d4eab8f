// Memory slots: decoding all 63 images into a grid, and a complete read and write of the 63 slots
// through the real link, session and slot operations against the emulator on loopback.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "memory/slottransfer.h"
#include "memory_sim.h"
#include "simulator.h"

namespace {

using namespace vktbench;

// Cell text is held in a real SlotTable, so whatever a transfer writes to a cell can be read back
// through cellText; the other controls are ignored.
class NoSlotView : public vkt::SlotView {
 public:
  QString cellText(int c, int r) const override { return table.cellText(c, r); }
  void setCellText(int c, int r, const QString& t) override { table.setCellText(c, r, t); }
  void setTransferButtonsEnabled(bool) override {}
  void setWriteEnabled(bool) override {}
  void setByteCount(const QString&) override {}
  void setStatusLine(const QString&) override {}
  vkt::SlotTable table;
};

void BM_DecodeAllSlots(benchmark::State& state) {
  const QByteArray images = vktsim::demoSlotImages();
  const auto* p = reinterpret_cast<const unsigned char*>(images.constData());
  vkt::SlotTable grid;
  const QLocale locale(QLocale::German, QLocale::Germany);
  // Slots count from 1 but their images lie from offset 0, 256 bytes apart: slot 1 is at 0, slot
  // 63 at 62 * 256 = 15872.
  for (auto _ : state)
    for (int s = 1; s <= vkt::kSlotCount; ++s) vkt::decodeSlotImage(p + (s - 1) * 256, s, grid, locale);
  state.SetItemsProcessed(state.iterations() * vkt::kSlotCount);
}
BENCHMARK(BM_DecodeAllSlots);

// Milliseconds for a complete read followed by a complete write, or -1.
std::pair<double, double> readAndWrite(quint16 port) {
  LoopbackSession c(port, true);
  if (!c.connected) return {-1, -1};
  vkt::Session& session = c.session;
  vkt::SlotBuffer buffer;
  NoSlotView view;
  // The hook must stay in scope through both transfers. Being declared after the session, buffer
  // and view it was given, it is destroyed before them.
  auto slotHook = vkt::hookSlotRecords(session, buffer, view);
  QElapsedTimer t;
  t.start();
  const bool read = vkt::readAllSlots(session, buffer, view).ok();
  const double readMs = double(t.nsecsElapsed()) / 1e6;
  // Restarting keeps the read out of the write's time. The write runs on the same buffer and view,
  // even when the read failed; each result carries its own -1.
  t.restart();
  const bool written = vkt::writeAllSlots(session, buffer, view).ok();
  const double writeMs = double(t.nsecsElapsed()) / 1e6;
  return {read ? readMs : -1, written ? writeMs : -1};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  std::vector<double> reads, writes;
  for (int round = 0; round < 15; ++round) {
    const auto [r, w] = readAndWrite(port);
    // Each round makes its own LoopbackSession, so the emulator's connection is dropped before the
    // next one connects.
    sim.dropConnection();
    // One failed transfer ends the run with status 1, so the medians come from 15 complete rounds.
    if (r < 0 || w < 0) {
      std::fprintf(stderr, "slot transfer failed in round %d\n", round);
      return 1;
    }
    reads.push_back(r);
    writes.push_back(w);
  }
  std::printf("\n63 slots on loopback through link, session and slot operations, median of %zu:\n", reads.size());
  std::printf("  readAllSlots  (63 requests, 256-byte records): %7.2f ms\n", median(reads));
  std::printf("  writeAllSlots (63 writes of 260 bytes, acks):   %7.2f ms\n", median(writes));
  return 0;
}
