// Two programs, one receiver. A receiver that serves one client drops the older connection when another
// connects: the runs do not take it from each other without end; one completes, the other gives up with
// exit 1 and says why. A receiver that serves several clients serves both runs, each on one connection.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <future>

#include "run_process.h"
#include "simulator.h"

namespace {

const QString kTakenCause = QStringLiteral("another program (vktlink or a second vktctl) has probably connected");
// Where the connection had lasted when it was cut (a slow start of the other program), the cause is not guessed.
const QString kLostCause = QStringLiteral("The connection to the receiver was lost.");

// A file that cannot be opened reads as empty, the same as an empty one, so a caller comparing two
// files must first check that one has content.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The parameter: the emulator serves several clients.
class TwoPrograms : public ::testing::TestWithParam<bool> {};

}  // namespace

// Each pair runs for three rounds against one emulator that lives through them all. Both processes
// of a round are started before either result is awaited, and the checks use exit codes, stderr
// and the number of connections the round added.
TEST_P(TwoPrograms, TwoVktctlRunsStartedTogether) {
  const bool several = GetParam();
  vktsim::Simulator sim;
  sim.setSeveralClients(several);
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  // %D stands for the temporary folder and is replaced just before each start.
  const QStringList runs[][2] = {
      {{"scan", "-o", "%D/a.bmp"}, {"scan", "-o", "%D/b.bmp"}},
      {{"list"}, {"scan", "-o", "%D/c.bmp"}},
      {{"download", "0", "--raw", "--dir", "%D/x"}, {"download", "1", "--raw", "--dir", "%D/y"}},
  };
  QDir(dir.path()).mkpath(QStringLiteral("x"));
  QDir(dir.path()).mkpath(QStringLiteral("y"));
  QStringList counts;
  for (const auto& pair : runs) {
    const std::string pairName =
        pair[0].join(QLatin1Char(' ')).toStdString() + " / " + pair[1].join(QLatin1Char(' ')).toStdString();
    SCOPED_TRACE(pairName);
    for (int round = 0; round < 3; ++round) {
      // The scan comparison below must see files of this round, not ones left by the round before.
      QFile::remove(dir.filePath(QStringLiteral("a.bmp")));
      QFile::remove(dir.filePath(QStringLiteral("b.bmp")));
      // The emulator's count runs on across rounds, so only the difference belongs to this one: 7
      // before and 10 after means 3 connections.
      const int before = sim.connectionCount();
      std::future<vkttest::ProcessResult> results[2];
      for (int i = 0; i < 2; ++i) {
        QStringList args = pair[i];
        args.replaceInStrings(QStringLiteral("%D"), dir.path());
        // Only download keeps this option: rounds two and three meet the files of the first in x
        // and y. For list and scan the next line takes it off again.
        args << QStringLiteral("--overwrite");
        if (args.first() != QLatin1String("download")) args.removeLast();
        // std::launch::async gives each run its own thread at once; a deferred start would wait
        // for get() and the runs would follow one another. args is copied because it ends with
        // this loop pass, before the thread does.
        results[i] = std::async(std::launch::async, [port, args] { return vkttest::runVktctl(port, args); });
      }
      int completed = 0;
      for (auto& f : results) {
        const vkttest::ProcessResult r = f.get();
        SCOPED_TRACE(r.err.toStdString());
        if (several) {
          EXPECT_EQ(r.exitCode, 0);
          EXPECT_FALSE(r.err.contains(kTakenCause)) << "nothing took the receiver";
        }
        if (r.exitCode == 0) {
          ++completed;
          continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(kTakenCause) || r.err.contains(kLostCause)) << "the cause is named";
      }
      // Both may complete even with one client, if one run ends before the other connects, so only
      // zero is a failure here.
      EXPECT_GE(completed, 1);
      const int connections = sim.connectionCount() - before;
      counts << QStringLiteral("%1 (%2 done)").arg(connections).arg(completed);
      if (several) {
        EXPECT_LE(connections, 4) << "one connection for each run, or close to it";
      } else {
        EXPECT_LT(connections, 50);
      }
      // With one client a scan may have given up and left no file, so the pictures are compared
      // only where both runs must succeed.
      if (several && pair[1].first() == QLatin1String("scan") && pair[0].first() == QLatin1String("scan")) {
        const QByteArray a = fileBytes(dir.filePath(QStringLiteral("a.bmp")));
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(a, fileBytes(dir.filePath(QStringLiteral("b.bmp")))) << "both scans took the same screen";
      }
    }
  }
  std::printf("[ counts ] two vktctl runs started together, %s: connections per pair of runs, and runs completed: %s\n",
              several ? "emulator serving several clients" : "emulator serving one client",
              qPrintable(counts.join(QStringLiteral(", "))));
}

INSTANTIATE_TEST_SUITE_P(Emulator, TwoPrograms, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return std::string(info.param ? "SeveralClients" : "OneClient");
});

// The emulator program with its option: two scans at once both complete.
TEST(TwoProgramsEmulatorProgram, SeveralClientsOptionServesBothRuns) {
  QProcess vktsim;
  vktsim.start(QStringLiteral(VKTSIM_PATH),
               {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--several-clients")});
  ASSERT_TRUE(vktsim.waitForStarted(10000));
  // The banner may arrive in pieces, so reading goes on until a line end; a time-out or the
  // program's exit also ends the loop, and the match below then fails with what came.
  QByteArray banner;
  while (!banner.contains('\n') && vktsim.waitForReadyRead(10000)) banner += vktsim.readAllStandardOutput();
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(banner));
  ASSERT_TRUE(m.hasMatch()) << banner.toStdString();
  // The emulator was started with port 0, so the port to use is known only from its banner.
  const quint16 port = quint16(m.captured(1).toUInt());
  QTemporaryDir dir;
  std::future<vkttest::ProcessResult> results[2];
  for (int i = 0; i < 2; ++i) {
    const QStringList args{QStringLiteral("scan"), QStringLiteral("-o"),
                           dir.filePath(QStringLiteral("s%1.bmp").arg(i))};
    results[i] = std::async(std::launch::async, [port, args] { return vkttest::runVktctl(port, args); });
  }
  for (auto& f : results) {
    const vkttest::ProcessResult r = f.get();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(kTakenCause)) << r.err.toStdString();
  }
  // Both results have been collected by now, so no run loses its emulator. One that ignores the
  // request for 10 seconds is killed.
  vktsim.terminate();
  if (!vktsim.waitForFinished(10000)) {
    vktsim.kill();
    vktsim.waitForFinished();
  }
}
