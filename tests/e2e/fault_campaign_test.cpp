// Every operation, run by vktctl against the emulator, with the connection closed or stalled at a
// seeded random point of the receiver's output. Each run must end on its own within a few time-outs
// with a message (exit 1) or succeed (exit 0, the fault came too late to matter), must never leave a
// complete-looking output file after a failure, and the same operation must succeed right after.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "run_process.h"
#include "simulator.h"

using vkttest::runVktctl;

namespace {

struct Operation {
  const char* name;
  QStringList (*args)(const QString& dir);
  qint64 faultRange;  // receiver output bytes over which the fault point is drawn
};

QString in(const QString& dir, const char* name) { return QDir(dir).absoluteFilePath(QLatin1String(name)); }

const Operation kOperations[] = {
    {"status", [](const QString&) { return QStringList{QStringLiteral("status")}; }, 12},
    {"list", [](const QString&) { return QStringList{QStringLiteral("list")}; }, 600},
    {"download",
     [](const QString& d) {
       return QStringList{QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--dir"), d};
     },
     40000},
    {"scan",
     [](const QString& d) {
       return QStringList{QStringLiteral("scan"), QStringLiteral("--area"), QStringLiteral("0,0,120,60"),
                          QStringLiteral("-o"), in(d, "screen.bmp")};
     },
     8000},
    {"update",
     [](const QString& d) {
       return QStringList{QStringLiteral("update"), QStringLiteral("--target"), QStringLiteral("lan"),
                          in(d, "../LAN.BIN"), QStringLiteral("--yes")};
     },
     200},
    {"upload",
     [](const QString& d) {
       return QStringList{QStringLiteral("upload"), in(d, "../up.HEX")};
     },
     20},
    {"slots",
     [](const QString& d) {
       return QStringList{QStringLiteral("slots"), QStringLiteral("read"), QStringLiteral("-o"), in(d, "slots.Mem")};
     },
     16200},
};

void writeFile(const QString& path, qsizetype size) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray b(size, '\0');
  for (qsizetype i = 0; i < size; ++i) b[i] = char((i * 7 + 3) & 0xFF);
  f.write(b);
}

}  // namespace

class FaultCampaign : public ::testing::TestWithParam<Operation> {};

TEST_P(FaultCampaign, EveryRunEndsCleanlyAndTheNextSucceeds) {
  const Operation& op = GetParam();
  constexpr double kScale = 0.02;  // reply timer 120 ms, read time-out 500 ms (its floor)
  constexpr int kSeeds = 4;
  QTemporaryDir root;
  writeFile(root.filePath(QStringLiteral("LAN.BIN")), 3000);
  writeFile(root.filePath(QStringLiteral("up.HEX")), 1500);
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  int survived = 0, failedWithMessage = 0;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    for (bool stall : {false, true}) {
      QRandomGenerator rng(quint32(seed * 2 + stall));
      const qint64 point = rng.bounded(op.faultRange);
      QDir(root.path()).mkpath(QString::number(survived));
      const QString dir = root.filePath(QString::number(survived));
      vktsim::LinkFaults f;
      (stall ? f.stallAfterBytes : f.closeAfterBytes) = point;
      sim.setFaults(f);
      QElapsedTimer t;
      t.start();
      const auto r = runVktctl(port, op.args(dir), kScale);
      SCOPED_TRACE(QStringLiteral("%1 %2 at byte %3")
                       .arg(QLatin1String(op.name), stall ? "stall" : "close")
                       .arg(point)
                       .toStdString());
      EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << " " << r.err.toStdString();
      EXPECT_LT(t.elapsed(), 20000);
      if (r.exitCode == 1) {
        ++failedWithMessage;
        EXPECT_FALSE(r.lastErrLine().isEmpty());
        for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files))
          EXPECT_EQ(fi.size(), 0) << "a failed run left " << fi.fileName().toStdString();
      }
      sim.setFaults({});
      sim.dropConnection();
      QDir(dir).removeRecursively();
      QDir(root.path()).mkpath(QString::number(survived));
      // Expected to succeed: in real time, so that a slow machine cannot time it out.
      const auto again = runVktctl(port, op.args(dir));
      EXPECT_EQ(again.exitCode, 0) << "after the fault: " << again.err.toStdString();
      ++survived;
    }
  }
  EXPECT_EQ(survived, kSeeds * 2);
  EXPECT_GE(failedWithMessage, 1) << "the faults never hit the exchange";
  std::printf("[ campaign ] %s: %d runs survived, %d ended with a failure message\n", op.name, survived,
              failedWithMessage);
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultCampaign, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });
