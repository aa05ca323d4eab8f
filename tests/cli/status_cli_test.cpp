/*
 * Checks what vktctl's status command prints and which exit code it returns for different device
 * answers, an unreachable port and bad arguments. It also checks the trace file and which build
 * reads the time scale. The emulator's status fields are set before the program runs, as they
 * decide its answer. Exit code 1 means that no usable answer came, 2 that the input was refused
 * and 3 that no connection was made, so the code alone tells how far a run got.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include "run_process.h"
#include "simulator.h"

using vkttest::runVktctl;

struct StatusCase {
  const char* name;
  bool answer;
  int sync;
  int exitCode;
  const char* out;
};

class VktctlStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(VktctlStatus, PrintsImageAndVersion) {
  const auto& c = GetParam();
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  sim.withDevice([&](vktsim::SimDevice& d) {
    d.status.answerSync = c.answer;
    d.status.syncReply = c.sync;
    d.status.lanVersion = 0x0A;
  });
  // Time runs scaled only where the reply timer is what the case is about.
  const auto r = runVktctl(port, {QStringLiteral("status")}, c.answer ? 1.0 : 0.01);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
  // The whole output is compared, so a failed query must print its image line and no version line.
  EXPECT_EQ(r.out, QString::fromLatin1(c.out));
  if (!c.answer) {
    EXPECT_EQ(r.lastErrLine(), QStringLiteral("Timeout: Device doesn't respond!"));
  }
}

// A reply of 85 or 90 names the image; 4 is an answer too, but one that yields none. In the silent
// case 85 is never sent, so only the missing reply can cause the failure.
INSTANTIATE_TEST_SUITE_P(
    Replies, VktctlStatus,
    ::testing::Values(StatusCase{"software", true, 85, 0, "image: software\nversion: LAN V0A; VKT0001 V012\n"},
                      StatusCase{"factory", true, 90, 0, "image: factory\nversion: LAN V0A; VKT0001 V012\n"},
                      StatusCase{"refused", true, 4, 1, "image: none\n"},
                      StatusCase{"silent", false, 85, 1, "image: none\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VktctlStatus, UnreachableAndUsageErrors) {
  // Listening on port 0 makes the system pick a free port, and closing the server leaves that
  // number with nobody listening, so a connection attempt is refused.
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 closed = probe.serverPort();
  probe.close();
  EXPECT_EQ(runVktctl(closed, {QStringLiteral("status")}, 0.01).exitCode, 3);
  // The port is closed here too, so 2 instead of 3 shows that the arguments are judged before any
  // connection is tried.
  EXPECT_EQ(runVktctl(closed, {QStringLiteral("nosuchcommand")}).exitCode, 2);
  EXPECT_EQ(runVktctl(closed, {QStringLiteral("status"), QStringLiteral("extra")}).exitCode, 2);
  // Called directly because runVktctl adds a --port of its own and takes it as a quint16, which
  // cannot hold 99999.
  EXPECT_EQ(vkttest::runProgram(QStringLiteral(VKTCTL_PATH),
                                {QStringLiteral("--port"), QStringLiteral("99999"), QStringLiteral("status")})
                .exitCode,
            2);
}

// --trace: each line timestamped; every command sent and every frame received with its size and bytes,
// the connect as a note, and vktctl's own line for the command it ran.
TEST(VktctlStatus, TraceFileLogsTheExchange) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("link.log"));
  const auto r = runVktctl(port, {QStringLiteral("--trace"), path, QStringLiteral("status")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Groups 1 to 3 are direction, size and hex bytes of a frame; group 4 is the text of a note. An
  // empty group 1 therefore marks a note.
  const QRegularExpression line(QStringLiteral(
      R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} (?:(TX|RX) ([ \d]{5})  ((?:[0-9a-f]{2})(?: [0-9a-f]{2})*)|-- (.+))$)"));
  QStringList frames, notes;
  for (const QString& l : lines) {
    const auto m = line.match(l);
    ASSERT_TRUE(m.hasMatch()) << l.toStdString();
    if (m.captured(1).isEmpty()) {
      notes << m.captured(4);
      continue;
    }
    EXPECT_EQ(m.captured(2).trimmed().toInt(), m.captured(3).split(QLatin1Char(' ')).size()) << l.toStdString();
    // The timestamp contains no space, so dropping the first field leaves just the direction, size
    // and bytes, which can be compared exactly.
    frames << l.section(QLatin1Char(' '), 1);
  }
  // value() gives an empty string for an index outside the list, so a trace without notes fails
  // these comparisons and does not crash the test.
  EXPECT_EQ(notes.value(0), QStringLiteral("connected"));
  EXPECT_EQ(notes.value(notes.size() - 1), QStringLiteral("cli: status -> exit 0"));
  ASSERT_FALSE(frames.isEmpty());
  EXPECT_EQ(frames.first(), QStringLiteral("TX     1  55"));
  // The answer: software active (85), alone or with the versions in one frame.
  EXPECT_EQ(frames.filter(QRegularExpression(QStringLiteral("^RX +\\d+  55 00 00 00"))).size(), 1)
      << frames.join(QLatin1Char('|')).toStdString();
}

// VKT_TIME_SCALE is a test hook: the installed vktctl does not read it at all (a value it could not
// take is no error there), only the test build does.
TEST(VktctlStatus, OnlyTheTestBuildTakesTheTimeScale) {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 closed = probe.serverPort();
  probe.close();
  // runProgram copies this process's environment and leaves VKT_TIME_SCALE alone at its default
  // scale of 1.0, so the same unusable value reaches both builds.
  qputenv("VKT_TIME_SCALE", "fast");
  const QStringList args{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                         QString::number(closed), QStringLiteral("status")};
  const auto installed = vkttest::runProgram(QStringLiteral(VKTCTL_PATH), args);
  const auto testBuild = vkttest::runProgram(QStringLiteral(VKTCTL_TESTHOOKS_PATH), args);
  qunsetenv("VKT_TIME_SCALE");
  // Exit code 3 shows that the installed program got as far as connecting; the test build stops at
  // the value with 2.
  EXPECT_EQ(installed.exitCode, 3) << installed.err.toStdString();
  EXPECT_FALSE(installed.err.contains(QStringLiteral("VKT_TIME_SCALE")));
  EXPECT_EQ(testBuild.exitCode, 2);
  EXPECT_EQ(testBuild.lastErrLine(), QStringLiteral("VKT_TIME_SCALE: invalid value fast"));
}
