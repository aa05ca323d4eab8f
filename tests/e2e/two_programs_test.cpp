// Two programs, one receiver that serves one client and drops the older when another connects: the runs do
// not take it from each other without end. One completes; the other gives up with exit 1 and says why.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <future>

#include "run_process.h"
#include "simulator.h"

namespace {

const QString kTakenCause = QStringLiteral("another program (vktlink or a second vktctl) has probably connected");

}  // namespace

TEST(TwoPrograms, TwoVktctlRunsStartedTogether) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const QStringList runs[][2] = {
      {{"scan", "-o", "%D/a.bmp"}, {"scan", "-o", "%D/b.bmp"}},
      {{"list"}, {"scan", "-o", "%D/c.bmp"}},
      {{"download", "0", "--raw", "--dir", "%D/x"}, {"download", "1", "--raw", "--dir", "%D/y"}},
  };
  QDir(dir.path()).mkpath(QStringLiteral("x"));
  QDir(dir.path()).mkpath(QStringLiteral("y"));
  for (const auto& pair : runs) {
    for (int round = 0; round < 3; ++round) {
      const int before = sim.connectionCount();
      std::future<vkttest::ProcessResult> results[2];
      for (int i = 0; i < 2; ++i) {
        QStringList args = pair[i];
        args.replaceInStrings(QStringLiteral("%D"), dir.path());
        args << QStringLiteral("--overwrite");
        if (args.first() != QLatin1String("download")) args.removeLast();
        results[i] = std::async(std::launch::async, [port, args] { return vkttest::runVktctl(port, args); });
      }
      int completed = 0;
      for (auto& f : results) {
        const vkttest::ProcessResult r = f.get();
        SCOPED_TRACE(r.err.toStdString());
        if (r.exitCode == 0) {
          ++completed;
          continue;
        }
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(kTakenCause)) << "the cause is named";
      }
      EXPECT_GE(completed, 1) << pair[0].join(QLatin1Char(' ')).toStdString() << " / "
                              << pair[1].join(QLatin1Char(' ')).toStdString();
      EXPECT_LT(sim.connectionCount() - before, 50);
    }
  }
}
