// Recording download, side by side in one run:
//  - a 64 MiB recording copied raw by `vktctl download --raw` from the emulator, against a minimal
//    client doing the same exchange (list, request, continue bytes, blocks to a file) with a blocking
//    socket and nothing else, in turn within each iteration; a one-block recording shows the fixed
//    cost of both;
//  - the peak memory (max RSS) of `vktctl download` of a 512 MiB recording with decoding on, which
//    must not grow with the recording.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "link/framing.h"
#include "recorder_sim.h"
#include "simulator.h"

extern char** environ;

namespace {

constexpr std::uint32_t kRawBlocks = 64u * 1024 * 1024 / 4096;
constexpr std::uint32_t kDecodedBlocks = 512u * 1024 * 1024 / 4096;

vktsim::Simulator* g_sim = nullptr;
quint16 g_port = 0;
double g_best[2] = {1e30, 1e30};       // vktctl, minimal client (seconds), 64 MiB
double g_bestSmall[2] = {1e30, 1e30};  // the same for one block
long g_peakKiB = 0;

QString vktctlPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../vktctl"); }

// Runs vktctl to its end; returns its exit code, its peak resident set in KiB and its CPU seconds.
int runVktctl(const QStringList& args, long* maxRssKiB, double* cpuSeconds = nullptr) {
  QList<QByteArray> store{vktctlPath().toLocal8Bit(), "--quiet", "--host", "127.0.0.1", "--port",
                          QByteArray::number(g_port)};
  for (const QString& a : args) store << a.toLocal8Bit();
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return -1;
  posix_spawn_file_actions_destroy(&fa);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  if (maxRssKiB) *maxRssKiB = ru.ru_maxrss;
  if (cpuSeconds)
    *cpuSeconds =
        double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exchange with nothing around it: blocking reads, each block's data appended to a file.
bool minimalDownload(const QString& path, int row) {
  QTcpSocket s;
  s.connectToHost(QStringLiteral("127.0.0.1"), g_port);
  if (!s.waitForConnected(2000)) return false;
  s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return false;
  QByteArray buf;
  auto nextFrame = [&](QByteArray& payload) {
    for (;;) {
      if (buf.size() >= 4) {
        const std::uint32_t len = qFromLittleEndian<quint32>(buf.constData());
        if (buf.size() >= qsizetype(len)) {
          payload = buf.mid(4, len - 4);
          buf.remove(0, len);
          return true;
        }
      }
      if (!s.waitForReadyRead(3000)) return false;
      buf += s.readAll();
    }
  };
  QByteArray p;
  s.write("\x0D\x01", 2);
  for (;;) {
    if (!nextFrame(p)) return false;
    if (p.size() != 32) break;
    s.write("\x00", 1);
  }
  const char req[3] = {0x0D, 0x02, char(row)};
  s.write(req, 3);
  if (!nextFrame(p) || p.size() != 8) return false;
  const std::uint32_t pages = qFromLittleEndian<quint32>(p.constData() + 4);
  for (std::uint32_t received = 0; received < pages; received += 16) {
    if (received % 256 == 0) s.write("\x00", 1);
    if (!nextFrame(p) || p.size() != 4100) return false;
    out.write(p.constData() + 4, 4096);
  }
  return out.error() == QFileDevice::NoError;
}

// Times one raw download of `row` by each client; false when either failed.
bool timeBoth(int row, const QTemporaryDir& dir, double* vktctlSecs, double* minimalSecs, double* cpu) {
  QElapsedTimer t;
  t.start();
  const bool a = runVktctl({QStringLiteral("download"), QString::number(row), QStringLiteral("--raw"),
                            QStringLiteral("--overwrite"), QStringLiteral("--dir"), dir.path()},
                           nullptr, cpu) == 0;
  *vktctlSecs = t.nsecsElapsed() / 1e9;
  t.restart();
  const bool b = minimalDownload(dir.filePath(QStringLiteral("minimal.HEX")), row);
  *minimalSecs = t.nsecsElapsed() / 1e9;
  return a && b;
}

// Both clients in turn within every iteration, so that a changing machine load hits both alike. The
// reported time is vktctl's; the counters give the minimal client's and the ratio. The one-block
// recording shows the fixed cost (process start, connection, list load) that the ratio includes.
void BM_RawDownload(benchmark::State& state) {
  const int row = int(state.range(0));
  QTemporaryDir dir;
  double sumA = 0, sumB = 0, cpu = 0;
  for (auto _ : state) {
    double a = 0, b = 0;
    if (!timeBoth(row, dir, &a, &b, &cpu)) state.SkipWithError("download failed");
    state.SetIterationTime(a);
    sumA += a;
    sumB += b;
    double* best = row == 0 ? g_best : g_bestSmall;
    best[0] = std::min(best[0], a);
    best[1] = std::min(best[1], b);
  }
  const double n = double(state.iterations());
  state.counters["vktctl_cpu_s"] = cpu;
  state.counters["minimal_s"] = sumB / n;
  state.counters["ratio"] = sumA / sumB;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * (row == 0 ? kRawBlocks : 1) * 4096);
  state.SetLabel(row == 0 ? "64 MiB, vktctl download --raw vs minimal client" : "one block: the fixed cost");
}
BENCHMARK(BM_RawDownload)->Arg(0)->Arg(2)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_DecodedDownload512MiBPeakMemory(benchmark::State& state) {
  QTemporaryDir dir;
  for (auto _ : state) {
    long kib = 0;
    QElapsedTimer t;
    t.start();
    const int rc = runVktctl({QStringLiteral("download"), QStringLiteral("1"), QStringLiteral("--overwrite"),
                              QStringLiteral("--dir"), dir.path()},
                             &kib);
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
    if (rc != 0) state.SkipWithError("download failed");
    g_peakKiB = std::max(g_peakKiB, kib);
    state.counters["peak_MiB"] = double(kib) / 1024.0;
    const QFileInfoList files = QDir(dir.path()).entryInfoList(QDir::Files);
    if (!files.isEmpty()) state.counters["wav_MiB"] = double(files.first().size()) / (1024.0 * 1024.0);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecodedBlocks) * 4096);
}
BENCHMARK(BM_DecodedDownload512MiBPeakMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  vktsim::Simulator sim;
  g_sim = &sim;
  g_port = sim.start(0);
  sim.withDevice([](vktsim::SimDevice& d) {
    d.recorder.recordings = {vktsim::patternRecording("00001 A  0:00:01 1,000", 0x00, kRawBlocks),
                             vktsim::audioRecording("00002 B1 0:00:02 7,055,000", 0x40, kDecodedBlocks),
                             vktsim::patternRecording("00003 A  0:00:03 1,000", 0x00, 1)};
  });
  // --serve: only the emulator with these recordings, for profiling a client by hand.
  if (argc > 1 && std::strcmp(argv[1], "--serve") == 0) {
    std::printf("emulator on 127.0.0.1:%u\n", g_port);
    std::fflush(stdout);
    return app.exec();
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_best[0] < 1e29 && g_best[1] < 1e29)
    std::printf(
        "64 MiB raw download, best of each: vktctl %.3f s, minimal client %.3f s, ratio %.2f (target <= 1.25)\n",
        g_best[0], g_best[1], g_best[0] / g_best[1]);
  if (g_bestSmall[0] < 1e29 && g_bestSmall[1] < 1e29)
    std::printf("one-block download, best of each: vktctl %.3f s, minimal client %.3f s (fixed cost)\n", g_bestSmall[0],
                g_bestSmall[1]);
  if (g_peakKiB > 0)
    std::printf("512 MiB decoded download: vktctl peak RSS %.1f MiB (target <= 64)\n", g_peakKiB / 1024.0);
  return 0;
}
