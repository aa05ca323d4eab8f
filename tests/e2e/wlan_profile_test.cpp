// The operations through a WLAN-like link (delay with jitter, a rate cap, small segments): the result
// must be byte-exact with a direct run, and a stall longer than the time-outs must end with a message
// and leave a link that works.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "impairedproxy.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;

using vkttest::runVktctl;

namespace {

struct Case {
  const char* name;
  QStringList (*args)(const QString& dir);
  const char* output;  // file compared byte for byte; empty: compare what the receiver got
};

const Case kCases[] = {
    {"download",
     [](const QString& d) {
       return QStringList{QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--dir"), d};
     },
     ""},
    {"scan",
     [](const QString& d) {
       return QStringList{QStringLiteral("scan"), QStringLiteral("--area"), QStringLiteral("0,0,200,120"),
                          QStringLiteral("-o"), QDir(d).filePath(QStringLiteral("s.bmp"))};
     },
     "s.bmp"},
    {"update",
     [](const QString& d) {
       return QStringList{QStringLiteral("update"), QStringLiteral("--target"), QStringLiteral("lan"),
                          QDir(d).filePath(QStringLiteral("../LAN.BIN")), QStringLiteral("--yes")};
     },
     ""},
    {"upload",
     [](const QString& d) {
       return QStringList{QStringLiteral("upload"), QDir(d).filePath(QStringLiteral("../UP.HEX"))};
     },
     ""},
};

void writePattern(const QString& path, qsizetype size) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  QByteArray b(size, '\0');
  for (qsizetype i = 0; i < size; ++i) b[i] = char((i * 13 + 5) & 0xFF);
  f.write(b);
}

// Every file the run left in dir, by name.
QMap<QString, QByteArray> outputs(const QString& dir) {
  QMap<QString, QByteArray> m;
  for (const QString& n : QDir(dir).entryList(QDir::Files)) m[n] = readFile(QDir(dir).filePath(n));
  return m;
}

}  // namespace

class WlanProfile : public ::testing::TestWithParam<Case> {};

TEST_P(WlanProfile, ByteExactThroughTheImpairedLink) {
  const Case& c = GetParam();
  QTemporaryDir root;
  writePattern(root.filePath(QStringLiteral("LAN.BIN")), 5000);
  writePattern(root.filePath(QStringLiteral("UP.HEX")), 3000);
  QDir(root.path()).mkpath(QStringLiteral("direct"));
  QDir(root.path()).mkpath(QStringLiteral("wlan"));

  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  auto direct = runVktctl(port, c.args(root.filePath(QStringLiteral("direct"))));
  ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
  const QByteArray directReceived = sim.received();
  sim.clearReceived();

  vktsim::WlanProfile p;  // 20 ms +- 10 ms each way, 2 MB/s
  p.segment = 64;
  vktsim::ImpairedProxy proxy(port, p);
  auto wlan = runVktctl(proxy.start(), c.args(root.filePath(QStringLiteral("wlan"))));
  ASSERT_EQ(wlan.exitCode, 0) << wlan.err.toStdString();
  // The result names the output folder where there is one.
  EXPECT_EQ(wlan.lastErrLine().replace(QStringLiteral("/wlan/"), QStringLiteral("/direct/")), direct.lastErrLine());
  EXPECT_EQ(outputs(root.filePath(QStringLiteral("wlan"))), outputs(root.filePath(QStringLiteral("direct"))));
  if (QByteArray(c.output).isEmpty()) {
    EXPECT_EQ(sim.received(), directReceived) << "the receiver got other bytes over the impaired link";
  }
}

TEST_P(WlanProfile, StallLongerThanTheTimeoutsEndsWithAMessageAndTheLinkRecovers) {
  const Case& c = GetParam();
  QTemporaryDir root;
  writePattern(root.filePath(QStringLiteral("LAN.BIN")), 5000);
  writePattern(root.filePath(QStringLiteral("UP.HEX")), 3000);
  QDir(root.path()).mkpath(QStringLiteral("out"));
  vktsim::Simulator sim;
  vktsim::WlanProfile p;
  p.delayMs = 5;
  p.jitterMs = 2;
  vktsim::ImpairedProxy proxy(sim.start(0), p);
  const quint16 port = proxy.start();
  // Reply timer 300 ms, read time-out 500 ms (its floor): a 1.5 s stall is longer than both.
  proxy.stall(vktsim::ImpairedProxy::Direction::ToProgram, 1500);
  const auto stalled = runVktctl(port, c.args(root.filePath(QStringLiteral("out"))), 0.05);
  EXPECT_EQ(stalled.exitCode, 1) << stalled.err.toStdString();
  EXPECT_FALSE(stalled.lastErrLine().isEmpty());
  // vktctl has ended: the stall has done its work and ends now.
  proxy.stall(vktsim::ImpairedProxy::Direction::ToProgram, 0);
  QDir(root.filePath(QStringLiteral("out"))).removeRecursively();
  QDir(root.path()).mkpath(QStringLiteral("out"));
  // Expected to succeed: in real time, so that a slow machine cannot time it out.
  const auto again = runVktctl(port, c.args(root.filePath(QStringLiteral("out"))));
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operations, WlanProfile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
