// Update transfer: building the packets of a 1 MiB image, and `vktctl update --target lan` of a 1 MiB image
// against the emulator on loopback, side by side with a minimal blocking-socket client that sends the
// same packets stop-and-wait (and with the same transfer run in-process, without the process start).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "simulator.h"
#include "update/updatepackets.h"
#include "update/updatetransfer.h"

namespace {

using namespace vktbench;

constexpr int kImageSize = 1 << 20;

QByteArray image() {
  QByteArray b(kImageSize, '\0');
  for (int i = 0; i < b.size(); ++i) b[i] = char((i * 13 + 5) % 253);
  return b;
}

void BM_BuildPackets(benchmark::State& state) {
  const auto target = vkt::UpdateTarget(state.range(0));
  const QByteArray file = image();
  for (auto _ : state) {
    int seq = 1;
    vkt::UpdatePacketBuilder b(target, file, "ABCDEFGH10.KWF", seq);
    while (b.hasNext()) benchmark::DoNotOptimize(b.next().bytes.constData());
  }
  state.SetBytesProcessed(state.iterations() * kImageSize);
}
BENCHMARK(BM_BuildPackets)->Arg(int(vkt::UpdateTarget::SoftwareImage))->Arg(int(vkt::UpdateTarget::LanDriver));

class NoView : public vkt::TransferView {
 public:
  void setSendLabel(const QString&) override {}
  void setBytesLabel(qint64) override {}
  void setProgress(int) override {}
};

// ms for the whole vktctl run (process start, connect, status probe, transfer); negative when it failed.
double vktctlRun(const QString& vktctl, quint16 port, const QString& file) {
  QProcess p;
  QElapsedTimer t;
  t.start();
  p.start(vktctl, {QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                   QString::number(port), QStringLiteral("--quiet"), QStringLiteral("update"),
                   QStringLiteral("--target"), QStringLiteral("lan"), file});
  if (!p.waitForFinished(120000)) return -1;
  const double ms = double(t.nsecsElapsed()) / 1e6;
  if (p.exitCode() != 0) std::fprintf(stderr, "%s", p.readAllStandardError().constData());
  return p.exitCode() == 0 ? ms : -1;
}

// ms for the transfer alone through Link, Session and runUpdateTransfer.
double inProcessRun(quint16 port, const QByteArray& file) {
  LoopbackSession c(port);
  if (!c.connected) return -1;
  NoView view;
  int seq = 1;
  QElapsedTimer t;
  t.start();
  const bool ok =
      vkt::runUpdateTransfer(c.session, view, vkt::UpdateTarget::LanDriver, file, "LANDRV.BIN", seq).ok();
  const double ms = double(t.nsecsElapsed()) / 1e6;
  return ok ? ms : -1;
}

// The next reply word of the receiver (first record of the next frame), or -1.
long long readReply(int fd, std::vector<char>& buf) { return readFrame(fd, buf) < 0 ? -1 : buf[0] & 0xFF; }

// The same transfer over a plain blocking socket: connect, start, wait out the erase, one packet per
// acknowledge.
double minimalRun(quint16 port, const QByteArray& file) {
  QElapsedTimer t;
  t.start();
  const int fd = connectLoopback(port);
  if (fd < 0) return -1;
  std::vector<char> buf(8200);
  auto send = [&](const QByteArray& b) { return ::send(fd, b.constData(), size_t(b.size()), 0) == b.size(); };
  bool ok = send(vkt::transferStart(vkt::UpdateTarget::LanDriver, std::uint32_t(file.size())));
  ok = ok && readReply(fd, buf) == 90;
  long long r = 85;
  while (ok && r == 85) r = readReply(fd, buf);
  ok = ok && r == 0;
  int seq = 1;
  vkt::UpdatePacketBuilder b(vkt::UpdateTarget::LanDriver, file, "LANDRV.BIN", seq);
  while (ok && b.hasNext()) ok = send(b.next().bytes) && readReply(fd, buf) == 0;
  const double ms = double(t.nsecsElapsed()) / 1e6;
  ::close(fd);
  return ok ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  const QString vktctl = qEnvironmentVariableIsSet("VKTCTL")
                             ? qEnvironmentVariable("VKTCTL")
                             : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../vktctl"));
  QTemporaryDir dir;
  const QByteArray file = image();
  const QString path = dir.filePath(QStringLiteral("LANDRV.BIN"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size()) return 1;
  f.close();

  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  sim.withDevice([](vktsim::SimDevice& d) { d.update.eraseMs = 0; });  // the emulator's least erase time
  // Interleave the clients so that all see the same machine state.
  std::vector<double> cli, inproc, minimal;
  for (int round = 0; round < 7; ++round) {
    const double m = minimalRun(port, file);
    sim.dropConnection();
    sim.clearReceived();
    const double c = vktctlRun(vktctl, port, path);
    sim.dropConnection();
    sim.clearReceived();
    const double i = inProcessRun(port, file);
    sim.dropConnection();
    sim.clearReceived();
    if (m < 0 || c < 0 || i < 0) {
      std::fprintf(stderr, "1 MiB LAN driver transfer failed in round %d (%.1f %.1f %.1f)\n", round, m, c, i);
      return 1;
    }
    minimal.push_back(m);
    cli.push_back(c);
    inproc.push_back(i);
  }
  const double mc = median(cli), mi = median(inproc), mm = median(minimal);
  std::printf("\n1 MiB LAN driver (4096 packets of 257 bytes) on loopback, median of %zu:\n", cli.size());
  std::printf("  vktctl update --target lan (whole process):   %8.1f ms\n", mc);
  std::printf("  runUpdateTransfer in-process (transfer only):  %8.1f ms\n", mi);
  std::printf("  minimal stop-and-wait client:                  %8.1f ms\n", mm);
  std::printf("  ratio vktctl / minimal: %.2f (target <= 1.25); in-process / minimal: %.2f\n", mc / mm, mi / mm);
  return 0;
}
