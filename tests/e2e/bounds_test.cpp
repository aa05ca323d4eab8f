// What the receiver's protocol allows bounds every input: a slot file longer than 63 slots is refused
// without being read, a list that never ends stops after kMaxListEntries entries, a recording never grows
// past what its header announced, and a header whose size cannot be right is refused. Each ends at once
// with its reason last on stderr, and an earlier file of the target's name is kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <functional>

#include "recorder/recorder.h"
#include "recorder_sim.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

namespace {

struct BoundCase {
  const char* name;
  std::function<void(vktsim::RecorderSim&)> receiver;
  QStringList args;  // %D: the case's folder
  int exitCode;
  QString lastLineHas;
  int stdoutLines = 0;
  bool sendsNothing = false;  // refused before anything is sent
};

const char kEntry[] = "00001 A  0:00:01 1,000";

// One recording of `pages` pages whose receiver sends `extra` blocks beyond them (-1: without end).
std::function<void(vktsim::RecorderSim&)> recording(std::uint32_t pages, std::int64_t extra) {
  return [=](vktsim::RecorderSim& r) {
    r.recordings = {vktsim::patternRecording(kEntry, 0xE0, 2)};
    r.recordings[0].pages = pages;
    r.faults.extraBlocks = extra;
  };
}

}  // namespace

TEST(Bounds, InputsStayWithinWhatTheProtocolAllows) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir files;
  const QString oneTooMany = files.filePath(QStringLiteral("over.Mem"));
  writeFile(oneTooMany, QByteArray(16129, '\x01'));
  // 5 GiB that take no room on the disk: reading them whole would take as much memory.
  const QString huge = files.filePath(QStringLiteral("huge.Mem"));
  writeFile(huge, {});
  ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), off_t(5) << 30), 0);
  const bool diskSmallerThanATebibyte = QStorageInfo(QDir::tempPath()).bytesAvailable() < (qint64(1) << 40);

  const BoundCase cases[] = {
      {"a slot file one byte too long",
       {},
       {QStringLiteral("slots"), QStringLiteral("write"), oneTooMany},
       2,
       "more than the 16128 bytes of 63 slots (16129 bytes)",
       0,
       true},
      {"a slot file of 5 GiB",
       {},
       {QStringLiteral("slots"), QStringLiteral("write"), huge},
       2,
       "(5368709120 bytes); it is no memory-slot file",
       0,
       true},
      {"a list without end",
       [](vktsim::RecorderSim& r) { r.faults.endlessList = true; },
       {QStringLiteral("list")},
       1,
       "more than 4096 list entries",
       vkt::kMaxListEntries},
      {"a list without end before a download", [](vktsim::RecorderSim& r) { r.faults.endlessList = true; },
       vkttest::strings({"download", "0", "--dir", "%D", "--overwrite"}), 1, "more than 4096 list entries"},
      {"0 pages, then blocks without end", recording(0, -1),
       vkttest::strings({"download", "0", "--dir", "%D", "--overwrite"}), 1, "Error on reading file!"},
      {"2^32 - 1 pages", recording(UINT32_MAX, 3),
       vkttest::strings({"download", "0", "--raw", "--dir", "%D", "--overwrite"}), 1, "Error on reading file!"},
      {"2^32 - 8 pages, which blocks of 16 cannot count", recording(UINT32_MAX - 7, 3),
       vkttest::strings({"download", "0", "--dir", "%D", "--overwrite"}), 1, "Error on reading file!"},
  };
  // What the line before the result names.
  const QMap<QString, QString> causes{
      {"0 pages, then blocks without end", "recording of 0 pages, which cannot be right"},
      {"2^32 - 1 pages", "recording of 4294967295 pages, which cannot be right"},
      {"2^32 - 8 pages, which blocks of 16 cannot count", "recording of 4294967288 pages, which cannot be right"},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    // An earlier copy under each name a download of the entry may take.
    for (const char* name : {"File1_40960Spls_1000Hz.WAV", "File1_1000Hz.TXT", "File1_1000Hz.HEX"})
      writeFile(dir.filePath(QLatin1String(name)), "earlier");
    sim.withDevice([&](vktsim::SimDevice& d) {
      d.recorder.recordings = vktsim::demoRecordings();
      d.recorder.faults = {};
      if (c.receiver) c.receiver(d.recorder);
      d.clearCommands();
    });
    QStringList args = c.args;
    args.replaceInStrings(QStringLiteral("%D"), dir.path());
    QElapsedTimer t;
    t.start();
    const auto r = vkttest::runVktctl(port, args);
    EXPECT_LT(t.elapsed(), 30000);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.lastErrLine().contains(c.lastLineHas)) << r.err.toStdString();
    if (causes.contains(QLatin1String(c.name))) {
      EXPECT_TRUE(r.err.contains(causes.value(QLatin1String(c.name)))) << r.err.toStdString();
    }
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), c.stdoutLines);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "a file was left behind";
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) EXPECT_EQ(readFile(dir.filePath(f)), "earlier");
    QList<QByteArray> sent;
    sim.withDevice([&](vktsim::SimDevice& d) { sent = d.commands(); });
    if (c.sendsNothing) {
      EXPECT_TRUE(sent.isEmpty());
    }
  }

  // Blocks beyond a size that can be right: the copy ends with the announced size, or, where they come
  // before it could end, as an error that keeps the earlier file. It never holds more.
  {
    QTemporaryDir dir;
    sim.withDevice([&](vktsim::SimDevice& d) { recording(32, -1)(d.recorder); });
    const auto r = vkttest::runVktctl(port, {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--raw"),
                                             QStringLiteral("--dir"), dir.path()});
    const QStringList saved = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (r.exitCode == 0) {
      ASSERT_EQ(saved.size(), 1);
      EXPECT_EQ(QFileInfo(dir.filePath(saved.first())).size(), 2 * 4096);
    } else {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(r.err.contains(QLatin1String("more than the 32 pages its header announced"))) << r.err.toStdString();
      EXPECT_TRUE(saved.isEmpty());
    }
  }

  // A size the disk cannot hold is refused at the header, before anything is written.
  if (diskSmallerThanATebibyte) {
    QTemporaryDir dir;
    sim.withDevice([&](vktsim::SimDevice& d) { recording(UINT32_MAX - 31, 3)(d.recorder); });
    const auto r = vkttest::runVktctl(port, {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--raw"),
                                             QStringLiteral("--dir"), dir.path()});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.lastErrLine(), QStringLiteral("Cannot write file to disk!"));
    EXPECT_TRUE(r.err.contains(QLatin1String("MiB are free there"))) << r.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }
}
