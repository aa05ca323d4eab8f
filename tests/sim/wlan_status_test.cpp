/*
 * Runs the status probe and the two command line programs over a link that is slowed, cut into
 * small pieces or held up. The first two tests work inside this process: the fixture supplies
 * session and proxy, and the probe's result is checked together with what the session knows
 * afterwards. The parser test needs no link. The last test starts server and client as separate
 * processes and joins them by the port number read from the server's output.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "eventually.h"
#include "link/connection.h"
#include "link/statusprobe.h"
#include "wlan_fixture.h"

using namespace vkttest;

namespace {
// The probe wants a view to report to. These tests look at its return value and at the session, so
// the overrides do nothing.
class NoView : public vkt::ProbeView {
 public:
  void setImageStatus(bool, bool) override {}
  void setUpdateGroupEnabled(bool) override {}
  void setSyncEnabled(bool) override {}
};
}  // namespace

TEST(OverWlan, StatusProbeSucceedsThroughDelayThrottleAndTinySegments) {
  vktsim::WlanProfile p;
  p.segment = 3;
  OverWlan w(p);
  NoView view;
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(vkt::runStatusProbe(*w.session, view).image, vkt::ActiveImage::Software);
  EXPECT_GE(t.elapsed(), 20) << "the proxy delays each direction";
  ASSERT_TRUE(vkt::waitForVersionText(*w.session, 2000));
  EXPECT_EQ(w.session->versionText(), QStringLiteral("LAN V03; VKT0001 V012"));
}

TEST(OverWlan, StallLongerThanTheReplyTimerTimesOutThenTheLinkWorks) {
  OverWlan w;
  NoView view;
  // Declared outside the block because it is compared after the normal time scale is back.
  std::uint64_t stalledBytes = 0;
  {
    ScopedTimeScale fast(0.02);  // reply timer 120 ms
    w.proxy->stall(vktsim::ImpairedProxy::Direction::ToProgram, 400);
    // Read after the stall has begun, so growth seen later comes from the bytes that were held
    // back.
    stalledBytes = w.proxy->forwarded(vktsim::ImpairedProxy::Direction::ToProgram);
    const vkt::ProbeResult silent = vkt::runStatusProbe(*w.session, view);
    EXPECT_EQ(silent.image, vkt::ActiveImage::None);
    EXPECT_EQ(silent.result.outcome, vkt::Outcome::Timeout);
    EXPECT_EQ(silent.result.message, QStringLiteral("Timeout: Device doesn't respond!"));
  }
  // The stall's end: the late reply gets through.
  EXPECT_EVENTUALLY(w.proxy->forwarded(vktsim::ImpairedProxy::Direction::ToProgram) > stalledBytes,
                    w.proxy->forwarded(vktsim::ImpairedProxy::Direction::ToProgram));
  // The second probe waits until the session reports its link again; started earlier, it could
  // fail for the first probe's timeout.
  ASSERT_TRUE(spinUntil([&] { return w.session->wlan(); }));
  EXPECT_EQ(vkt::runStatusProbe(*w.session, view).image, vkt::ActiveImage::Software);
}

// The WLAN model by name or by numbers, as vktsim --wlan takes it.
TEST(WlanProfileText, NamesAndNumbers) {
  // For texts that are not valid the last three fields are placeholders: the loop goes on before
  // comparing them.
  struct Case {
    const char* text;
    bool valid;
    int roundTripMs;
    double bytesPerSecond;
    bool spikes;
  };
  // The number after the colon is in thousands of bytes per second: "0:1.5" gives 1500. A round
  // trip of 0 is accepted, a rate of 0 is not.
  const Case cases[] = {
      {"good", true, 3, 2500e3, false},   {"bad", true, 20, 1000e3, true}, {"7", true, 7, 0, false},
      {"3:2500", true, 3, 2500e3, false}, {"0:1.5", true, 0, 1500, false}, {"", false, 0, 0, false},
      {"fast", false, 0, 0, false},       {"3:", false, 0, 0, false},      {"-1", false, 0, 0, false},
      {"3:0", false, 0, 0, false},        {"3:2:1", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto p = vktsim::parseWlanProfile(QString::fromLatin1(c.text));
    ASSERT_EQ(p.has_value(), c.valid);
    if (!p) continue;
    EXPECT_EQ(p->roundTripMs(), c.roundTripMs);
    EXPECT_DOUBLE_EQ(p->bytesPerSecond, c.bytesPerSecond);
    EXPECT_EQ(p->spikeEveryMs > 0, c.spikes);
  }
}

// vktsim --wlan serves through the model: a list of 15 entries (16 exchanges) over a 30 ms round trip takes
// at least half a second, and comes out whole.
TEST(WlanProfileText, VktsimServesThroughTheModel) {
  QProcess vktsim;
  // Port 0 lets the system choose a free port, which the banner then names.
  vktsim.start(QStringLiteral(VKTSIM_PATH),
               {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--wlan"), QStringLiteral("30:1000")});
  ASSERT_TRUE(vktsim.waitForStarted(10000));
  QByteArray banner;
  while (!banner.contains('\n') && vktsim.waitForReadyRead(10000)) banner += vktsim.readAllStandardOutput();
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+) through a "
                                                                      "WLAN model: round trip 30 ms, 1000 kB/s"))
                                        .match(QString::fromUtf8(banner));
  ASSERT_TRUE(m.hasMatch()) << banner.toStdString();
  QProcess vktctl;
  QElapsedTimer t;
  t.start();
  vktctl.start(QStringLiteral(VKTCTL_PATH), {QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                             QStringLiteral("--port"), m.captured(1), QStringLiteral("list")});
  ASSERT_TRUE(vktctl.waitForFinished(30000));
  EXPECT_EQ(vktctl.exitCode(), 0);
  // 16 exchanges of 30 ms make 480 ms. The clock also covers the start of the process, so only a
  // lower bound can be checked.
  EXPECT_GE(t.elapsed(), 16 * 30);
  EXPECT_EQ(QString::fromLocal8Bit(vktctl.readAllStandardOutput()).count(QLatin1Char('\n')), 15);
  vktsim.terminate();
  // terminate() is only a request, which a console program on Windows may ignore; kill() then ends
  // the server for certain.
  if (!vktsim.waitForFinished(10000)) {
    vktsim.kill();
    vktsim.waitForFinished();
  }
}
