/*
 * Runs the status probe against a receiver reached through a proxy that delays, splits or stalls
 * the traffic. Both tests build their own OverWlan, which supplies the session and the proxy, and
 * hand the probe a view that ignores its calls. One expects success in spite of the impairment,
 * the other a timeout followed by a working link.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "link/connection.h"
#include "link/statusprobe.h"
#include "eventually.h"
#include "wlan_fixture.h"

using namespace vkttest;

namespace {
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
  std::uint64_t stalledBytes = 0;
  {
    // Scoped to this block, so the waits and the second probe after it run on the normal time
    // scale.
    ScopedTimeScale fast(0.02);  // reply timer 120 ms
    w.proxy->stall(vktsim::ImpairedProxy::Direction::ToProgram, 400);
    // The baseline for the wait below: only a count above it shows that bytes have come through
    // since.
    stalledBytes = w.proxy->forwarded(vktsim::ImpairedProxy::Direction::ToProgram);
    const vkt::ProbeResult silent = vkt::runStatusProbe(*w.session, view);
    EXPECT_EQ(silent.image, vkt::ActiveImage::None);
    EXPECT_EQ(silent.result.outcome, vkt::Outcome::Timeout);
    EXPECT_EQ(silent.result.message, QStringLiteral("Timeout: Device doesn't respond!"));
  }
  // The stall's end: the late reply gets through.
  EXPECT_EVENTUALLY(w.proxy->forwarded(vktsim::ImpairedProxy::Direction::ToProgram) > stalledBytes,
                    w.proxy->forwarded(vktsim::ImpairedProxy::Direction::ToProgram));
  ASSERT_TRUE(spinUntil([&] { return w.session->wlan(); }));
  EXPECT_EQ(vkt::runStatusProbe(*w.session, view).image, vkt::ActiveImage::Software);
}
