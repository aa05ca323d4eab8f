// The window against vktctl on the same work: the real main window (shown, offscreen or on whatever
// display QT_QPA_PLATFORM picks) drives a full WVGA scan, a 1 MiB LAN driver update, a 64 MiB raw
// download and loading a list of 200 recordings through its own buttons; the built vktctl does the same against an identical emulator in the
// same run, in turn with the window in every round. Each operation is timed from its first command
// reaching the emulator to its result (the window's closing message; vktctl's result line), on one
// monotonic clock. Also: the time from the update's last acknowledge reaching the window to its result
// box, the paint events per operation, and the CPU the idle window uses.
//
// Usage: gui_bench [ROUNDS [scan|update|download|list]]   (bench/gui_bench.sh runs it offscreen and under Xvfb;
// naming one operation runs only that one, for a profiler)
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "app/mainwindow.h"
#include "bench_support.h"
#include "common/trace.h"
#include "recorder_sim.h"
#include "simulator.h"

namespace {

using vktbench::median;
using Clock = std::chrono::steady_clock;  // CLOCK_MONOTONIC: the same clock in every process

// The window's control of that name, found as the tests find it; the run stops where it is missing.
template <class T>
T* control(QObject& parent, const char* name) {
  T* c = parent.findChild<T*>(QLatin1String(name));
  if (!c) {
    std::fprintf(stderr, "the window has no control named %s\n", name);
    std::exit(2);
  }
  return c;
}

double msBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

constexpr int kUpdateBytes = 1 << 20;
constexpr std::uint32_t kDownloadBlocks = 64u * 1024 * 1024 / 4096;
constexpr int kListEntries = 200;

// When the first command of an operation reaches an emulator: armed with the command's leading
// bytes before the operation starts.
class FirstCommand {
 public:
  void arm(const QByteArray& prefix) {
    std::lock_guard lock(m_mutex);
    m_prefix = prefix;
    m_at.reset();
  }
  void seen(const QByteArray& command) {
    const auto now = Clock::now();
    std::lock_guard lock(m_mutex);
    if (!m_at && !m_prefix.isEmpty() && command.startsWith(m_prefix)) m_at = now;
  }
  std::optional<Clock::time_point> at() const {
    std::lock_guard lock(m_mutex);
    return m_at;
  }

 private:
  mutable std::mutex m_mutex;
  QByteArray m_prefix;
  std::optional<Clock::time_point> m_at;
};

// One emulator for each client, configured alike: the emulator serves one connection at a time, and
// the window's link would take it back from vktctl by reconnecting.
struct Emulator {
  vktsim::Simulator sim;
  FirstCommand first;
  quint16 port = 0;

  Emulator() {
    port = sim.start(0);
    sim.withDevice([this](vktsim::SimDevice& d) {
      d.update.eraseMs = 0;  // the emulator's least erase time: the transfer is what is measured
      d.recorder.recordings = {vktsim::patternRecording("00001 A  0:00:01 1,000", 0x00, kDownloadBlocks)};
      // The rest of a long list, one block each: loading the list is one exchange per entry.
      for (int i = 2; i <= kListEntries; ++i)
        d.recorder.recordings.push_back(
            vktsim::patternRecording(QStringLiteral("%1 A  0:00:01 1,000").arg(i, 5, 10, QLatin1Char('0')).toLatin1(),
                                     0x00, 1));
      // Takes the place of the emulator's own command log, which would only grow here.
      d.setCommandObserver([this](const QByteArray& c) { first.seen(c); });
    });
  }
};

// The window's messages, each with the time it appeared.
class TimedPrompter : public vkt::Prompter {
 public:
  void information(const QString& text) override { note(text); }
  void error(const QString& text) override { note(text); }
  bool confirm(const QString&) override { return true; }  // "overwrite?" from the second download on
  QString last;
  Clock::time_point at;

 private:
  void note(const QString& text) {
    at = Clock::now();
    last = text;
  }
};

// Paint events delivered to the window's widgets.
class PaintCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType()) ++count;
    return false;
  }
};

struct Sample {
  double ms = -1;
  int paints = 0;
  double lastFrameToBoxMs = -1;  // the window's end: from the last frame received to the result
};

struct Operation {
  const char* key;
  const char* name;
  QByteArray firstCommand;
  QString resultText;
  QStringList vktctlArgs;
  std::function<void()> click;  // the window's button
  std::vector<Sample> window, vktctl;
};

void spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool spinUntil(const std::function<bool()>& pred, int ms) {
  QElapsedTimer t;
  t.start();
  while (!pred() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return pred();
}

double cpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return (double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3) +
         (double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
  const QString vktctl =
      qEnvironmentVariableIsSet("VKTCTL") ? qEnvironmentVariable("VKTCTL") : QStringLiteral(VKTCTL_PATH);

  // VKT_TRACE=FILE: the window's link as a hex log, to see why an operation failed.
  if (qEnvironmentVariableIsSet("VKT_TRACE")) vkt::trace::open(qEnvironmentVariable("VKT_TRACE"));
  QTemporaryDir dir;
  const QString updateFile = dir.filePath(QStringLiteral("LANDRV03.BIN"));
  {
    QByteArray image(kUpdateBytes, '\0');
    for (int i = 0; i < image.size(); ++i) image[i] = char((i * 13 + 5) % 253);
    QFile f(updateFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(image) != image.size()) return 2;
  }
  QDir(dir.path()).mkdir(QStringLiteral("window"));
  QDir(dir.path()).mkdir(QStringLiteral("vktctl"));

  Emulator forWindow, forVktctl;

  vkt::LinkSettings settings;
  settings.host = QStringLiteral("127.0.0.1");
  settings.port = forWindow.port;
  TimedPrompter prompter;
  vkt::MainWindow w(settings, &prompter);
  w.show();
  // The status probe enables the update group.
  auto* wlan = control<QCheckBox>(w, "wlanCheck");
  auto* updateGroup = control<QGroupBox>(w, "updateGroup");
  if (!spinUntil([&] { return wlan->isChecked() && updateGroup->isEnabled(); }, 10000)) {
    std::fprintf(stderr, "the window did not connect to the emulator\n");
    return 2;
  }
  // The link's time for every frame: the last one before the update's result box is its
  // last acknowledge.
  std::atomic<Clock::rep> lastFrame{0};
  QObject::connect(
      &w.link(), &vkt::Link::frameReceived, &w.link(),
      [&](QByteArrayView) { lastFrame.store(Clock::now().time_since_epoch().count()); }, Qt::DirectConnection);
  PaintCounter paints;
  app.installEventFilter(&paints);

  // The pages as a user sets them up once: the area preset, the update target and file, the list of
  // recordings with the first row selected, raw copies into a folder of the run.
  auto* tabs = control<QTabWidget>(w, "pageTabs");
  auto* display = control<QWidget>(w, "displayPage");
  auto* update = control<QWidget>(w, "updatePage");
  auto* recorder = control<vkt::RecorderPage>(w, "recorderPage");
  auto* gwvgaRadio = control<QRadioButton>(w, "gwvgaRadio");
  auto* scanButton = control<QPushButton>(w, "scanButton");
  auto* startButton = control<QPushButton>(w, "startButton");
  auto* loadListButton = control<QPushButton>(w, "loadListButton");
  auto* copyButton = control<QPushButton>(w, "copyButton");
  auto* decodeCheck = control<QCheckBox>(w, "decodeCheck");
  control<QRadioButton>(w, "lanRadio")->click();
  w.openDialog().setChooser([&](const vkt::OpenDialog&) { return updateFile; });
  control<QAction>(w, "openAction")->trigger();
  tabs->setCurrentWidget(recorder);
  recorder->setTargetFolder(dir.filePath(QStringLiteral("window")));
  if (decodeCheck->isChecked()) decodeCheck->click();
  loadListButton->click();
  if (prompter.last != QStringLiteral("List loaded successfully!")) {
    std::fprintf(stderr, "the window could not load the list: %s\n", qPrintable(prompter.last));
    return 2;
  }
  control<QTableWidget>(w, "recordingTable")->setCurrentCell(0, 0);

  const QString common = QStringLiteral("--host 127.0.0.1 --port %1 --quiet").arg(forVktctl.port);
  Operation ops[] = {
      {"scan",
       "full WVGA scan, 800 columns",
       QByteArray("\x08", 1),
       QStringLiteral("All data received!"),
       {QStringLiteral("scan"), QStringLiteral("--preset"), QStringLiteral("full-wvga"), QStringLiteral("-o"),
        dir.filePath(QStringLiteral("vktctl/scan.bmp"))},
       [&] {
         tabs->setCurrentWidget(display);
         gwvgaRadio->click();
         scanButton->click();
       },
       {},
       {}},
      {"update",
       "1 MiB LAN driver update",
       QByteArray("\x09", 1),
       QStringLiteral("File transfer finished successfully!"),
       {QStringLiteral("update"), QStringLiteral("--target"), QStringLiteral("lan"), updateFile},
       [&] {
         tabs->setCurrentWidget(update);
         startButton->click();
       },
       {},
       {}},
      {"download",
       "64 MiB raw download",
       QByteArray("\x0D\x02", 2),
       QStringLiteral("File loaded successfully!"),
       {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--raw"), QStringLiteral("--overwrite"),
        QStringLiteral("--dir"), dir.filePath(QStringLiteral("vktctl"))},
       [&] {
         tabs->setCurrentWidget(recorder);
         copyButton->click();
       },
       {},
       {}},
      {"list",
       "list of 200 recordings",
       QByteArray("\x0D\x01", 2),
       QStringLiteral("List loaded successfully!"),
       {QStringLiteral("list")},
       [&] {
         tabs->setCurrentWidget(recorder);
         loadListButton->click();
       },
       {},
       {}},
  };

  auto runWindow = [&](Operation& op) {
    Sample s;
    prompter.last.clear();
    spin(50);  // the page change and anything else pending is painted before the clock starts
    forWindow.first.arm(op.firstCommand);
    const int paintsBefore = paints.count;
    op.click();  // returns when the operation has shown its result
    const auto first = forWindow.first.at();
    s.paints = paints.count - paintsBefore;
    if (!first || prompter.last != op.resultText) {
      std::fprintf(stderr, "%s in the window failed: %s\n", op.name, qPrintable(prompter.last));
      return s;
    }
    s.ms = msBetween(*first, prompter.at);
    s.lastFrameToBoxMs = msBetween(Clock::time_point(Clock::duration(lastFrame.load())), prompter.at);
    return s;
  };
  auto runVktctl = [&](Operation& op) {
    Sample s;
    forVktctl.first.arm(op.firstCommand);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(vktctl, common.split(QLatin1Char(' ')) + op.vktctlArgs);
    QByteArray output;
    std::optional<Clock::time_point> result;
    while (!result && p.waitForReadyRead(120000)) {
      output += p.readAll();
      if (output.contains(op.resultText.toUtf8())) result = Clock::now();
    }
    p.waitForFinished(120000);
    const auto first = forVktctl.first.at();
    if (!first || !result || p.exitCode() != 0) {
      std::fprintf(stderr, "%s by vktctl failed (exit %d): %s\n", op.name, p.exitCode(), output.constData());
      return s;
    }
    s.ms = msBetween(*first, *result);
    return s;
  };

  bool failed = false;
  for (int round = 0; round < rounds && !failed; ++round) {
    for (Operation& op : ops) {
      if (!only.isEmpty() && only != op.key) continue;
      // Both clients in turn, the first one alternating, so that a changing machine load hits both alike.
      Sample a, b;
      if (round % 2 == 0) {
        a = runWindow(op);
        b = runVktctl(op);
      } else {
        b = runVktctl(op);
        a = runWindow(op);
      }
      if (a.ms < 0 || b.ms < 0) failed = true;
      op.window.push_back(a);
      op.vktctl.push_back(b);
      std::fprintf(stderr, "round %d  %-28s window %9.1f ms  vktctl %8.1f ms  (%d paints)\n", round + 1, op.name, a.ms,
                   b.ms, a.paints);
    }
  }

  // The idle window with its receiver connected.
  tabs->setCurrentWidget(update);
  spin(300);
  const double cpuBefore = cpuMs();
  const int paintsBefore = paints.count;
  spin(2000);
  const double idleCpu = cpuMs() - cpuBefore;
  const int idlePaints = paints.count - paintsBefore;

  std::printf(
      "\nwindow (%s) against vktctl, median of %d rounds; from the first command to the result\n"
      "(ratio: of the medians; round ratio: median of each round's window / vktctl)\n",
      qPrintable(QGuiApplication::platformName()), rounds);
  std::printf("  %-30s %10s %10s %7s %12s %10s %19s\n", "operation", "window ms", "vktctl ms", "ratio", "round ratio",
              "paints/op", "last frame->box ms");
  bool met = true;
  for (Operation& op : ops) {
    if (op.window.empty()) continue;
    std::vector<double> a, b, p, end;
    for (const Sample& s : op.window) {
      a.push_back(s.ms);
      p.push_back(s.paints);
      end.push_back(s.lastFrameToBoxMs);
    }
    std::vector<double> pairs;  // each round's two runs were back to back: their ratio sees one machine load
    for (std::size_t i = 0; i < op.vktctl.size(); ++i) {
      b.push_back(op.vktctl[i].ms);
      pairs.push_back(op.window[i].ms / op.vktctl[i].ms);
    }
    const double ratio = median(a) / median(b);
    met = met && ratio <= 1.25;
    std::printf("  %-30s %10.1f %10.1f %7.2f %12.2f %10.0f %19.2f\n", op.name, median(a), median(b), ratio,
                median(pairs), median(p), median(end));
  }
  std::vector<double> ackToBox;
  for (const Sample& s : ops[1].window) ackToBox.push_back(s.lastFrameToBoxMs);
  if (!ackToBox.empty())
    std::printf("  update: last acknowledge to result box: median %.2f ms, max %.2f ms\n", median(ackToBox),
                *std::max_element(ackToBox.begin(), ackToBox.end()));
  std::printf("  idle window, receiver connected: %.1f ms CPU in 2 s (whole process, emulators included), %d paints\n",
              idleCpu, idlePaints);
  std::printf("  targets (ratio <= 1.25 for each operation): %s\n", failed ? "FAILED RUN" : met ? "met" : "MISSED");
  return failed ? 1 : 0;
}
