// The live screen's pace: pictures a second of a scan repeated on one connection, as the Display Copy page's
// Live switch and `vktctl scan --count` run it, for the full WVGA screen and the diagram area, straight on
// loopback and through the good WLAN of `vktsim --wlan good` (3 ms round trip, 2.5 MB/s). Over the WLAN the
// pace is set by how many columns the receiver keeps in flight ahead of the continue bytes: with one, every
// column waits a round trip.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <tuple>

#include "bench_support.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "impairedproxy.h"
#include "simulator.h"

namespace {

using namespace vktbench;

class NoView : public vkt::ScanView {
 public:
  explicit NoView(int w) : m_w(w) {}
  void setColumnCounter(int) override {}
  void setProgress(int) override {}
  void setImageShown(bool) override {}
  void setScanRunning(bool) override {}
  int currentWidth() const override { return m_w; }

 private:
  int m_w;
};

// Pictures a second over `pictures` scans of `area` on one connection; negative when a scan failed.
double picturesPerSecond(quint16 port, const vkt::ScanArea& area, int pictures) {
  LoopbackSession c(port);
  if (!c.connected) return -1;
  vkt::DisplayImage image;
  NoView view(area.w);
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < pictures; ++i)
    if (!vkt::runDisplayScan(c.session, image, area, view).ok()) return -1;
  return pictures * 1e3 / double(t.elapsed());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int scale = argc > 1 ? std::max(1, atoi(argv[1])) : 1;  // more pictures for steadier figures
  vktsim::Simulator sim;
  const quint16 direct = sim.start(0);
  // The profile `vktsim --wlan good` serves through: 3 ms round trip, 2500 kB/s.
  const vktsim::WlanProfile good = *vktsim::parseWlanProfile(QStringLiteral("good"));
  vktsim::ImpairedProxy proxy(direct, good);
  const quint16 wlan = proxy.start();

  struct Row {
    const char* name;
    vkt::ScanArea area;
  };
  const Row rows[] = {{"full WVGA 800 x 480", {0, 0, 800, 480}}, {"diagram WVGA 648 x 387", {0, 93, 648, 387}}};
  std::printf("repeated display scan on one connection, pictures per second:\n");
  std::printf("  %-24s %10s %22s %22s\n", "area", "loopback", "good WLAN, 1 ahead", "good WLAN, 8 ahead");
  for (const Row& r : rows) {
    double figures[3] = {};
    int i = 0;
    for (const auto& [port, ahead, pictures] :
         {std::tuple{direct, 1, 40 * scale}, std::tuple{wlan, 1, 3 * scale}, std::tuple{wlan, 8, 6 * scale}}) {
      sim.withDevice([ahead = ahead](vktsim::SimDevice& d) { d.display.config.columnsAhead = ahead; });
      figures[i] = picturesPerSecond(port, r.area, pictures);
      sim.dropConnection();
      if (figures[i++] < 0) {
        std::fprintf(stderr, "%s: a scan failed\n", r.name);
        return 1;
      }
    }
    std::printf("  %-24s %10.1f %22.2f %22.2f\n", r.name, figures[0], figures[1], figures[2]);
  }
  return 0;
}
