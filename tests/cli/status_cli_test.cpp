#include <gtest/gtest.h>

#include <QTcpServer>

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
  const auto r = runVktctl(port, {QStringLiteral("status")}, 0.01);
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
  EXPECT_EQ(r.out, QString::fromLatin1(c.out));
  if (!c.answer) {
    EXPECT_EQ(r.lastErrLine(), QStringLiteral("Timeout: Device doesn't respond!"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, VktctlStatus,
    ::testing::Values(StatusCase{"software", true, 85, 0, "image: software\nversion: LAN V0A; VKT0001 V012\n"},
                      StatusCase{"factory", true, 90, 0, "image: factory\nversion: LAN V0A; VKT0001 V012\n"},
                      StatusCase{"refused", true, 4, 1, "image: none\n"},
                      StatusCase{"silent", false, 85, 1, "image: none\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VktctlStatus, UnreachableAndUsageErrors) {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 closed = probe.serverPort();
  probe.close();
  EXPECT_EQ(runVktctl(closed, {QStringLiteral("status")}, 0.01).exitCode, 3);
  EXPECT_EQ(runVktctl(closed, {QStringLiteral("nosuchcommand")}).exitCode, 2);
  EXPECT_EQ(runVktctl(closed, {QStringLiteral("status"), QStringLiteral("extra")}).exitCode, 2);
  EXPECT_EQ(vkttest::runProgram(QStringLiteral(VKTCTL_PATH), {QStringLiteral("--port"), QStringLiteral("99999"),
                                                              QStringLiteral("status")})
                .exitCode,
            2);
}
