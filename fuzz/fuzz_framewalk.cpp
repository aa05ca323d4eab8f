// The frame walk over arbitrary frames on every routing: generic dispatch (with the version record
// and the memory page's real slot record handler), the Recorder page's real dispatch (list entries,
// grip moves, headers and blocks, plain replies), and a running display scan's real column handler.
// Nothing may crash or read past the frame.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "display/displayimage.h"
#include "display/displayscan.h"
#include "fuzz_common.h"
#include "link/session.h"
#include "recorder/entry.h"
#include "recorder/recorder.h"
#include "spectrum/grip.h"

namespace {

struct Grip : vkt::GripSink {
  void moveGripBy(std::uint16_t d) override { moved += d; }
  unsigned moved = 0;
};

struct Scan : vkt::ScanView {
  void setColumnCounter(int c) override { column = c; }
  void setProgress(int v) override {
    if (v < 0 || v > 100) std::abort();
  }
  void setImageShown(bool) override {}
  void setScanRunning(bool) override {}
  int currentWidth() const override { return width; }
  int width = 800, column = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ensureApplication();
  static vkt::DisplayImage image;
  SilentPrompter prompter;
  vkt::Session s(nullptr, &prompter);
  const std::uint8_t mode = data[0];
  // A frame copied into its own buffer, so the sanitizer sees any read past its end.
  const QByteArray frame(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const std::size_t n = std::size_t(frame.size());
  switch (mode % 3) {
    case 0: {
      vkt::SlotBuffer buffer;
      TableSlotView view;
      auto slotHook = vkt::hookSlotRecords(s, buffer, view);
      s.dispatchFrame(frame);
      break;
    }
    case 1: {
      vkt::RecorderView view;
      Grip grip;
      vkt::Recorder recorder(s, view, &image);
      recorder.setGripSink(&grip);
      s.router().setRecorderPageShown(true);
      s.dispatchFrame(frame);
      // Every entry text is at most 28 characters, whatever the record held.
      for (const QString& e : recorder.entries())
        if (e.isEmpty() || e.size() > vkt::recrec::kListEntryTextBytes) std::abort();
      break;
    }
    default: {
      // A scan whose column length E lies near the frame's length, so columns also match; the
      // width (the user may change it meanwhile) anywhere from 0 to past the picture.
      const int slack = (mode / 3) % 4;
      const int h = std::clamp(int(n) - 2 - slack, 1, vkt::kScreenHeight);
      Scan view;
      view.width = (mode / 12) * 50;
      vkt::DisplayScan scan(s, image, vkt::ScanArea{0, 0, 800, h}, view);
      const auto hook = s.router().hookScan([&](const unsigned char* p, std::size_t k) { scan.handleScanFrame(p, k); });
      const auto route = s.router().claim(vkt::FrameRouter::Route::Scan);
      s.setAwaitingReply(true);
      s.setExchangeState(vkt::ExchangeState::Waiting);
      s.dispatchFrame(frame);
      if (view.column < 0 || view.column > view.width) std::abort();
      break;
    }
  }
  return 0;
}
