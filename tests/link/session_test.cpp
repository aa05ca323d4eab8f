/*
 * Checks how a session sends bytes and ends a wait, and how the status probe turns a reply into an
 * active image and control states. The tests drive a session against an emulated device, set the
 * device's answers first, then compare three things: the session's state, the bytes the device
 * received and what the view or prompter was told. Bytes arrive through the event loop, so a test
 * spins or processes events before it trusts the received data.
 */
#include <gtest/gtest.h>

#include "link/connection.h"
#include "link/statusprobe.h"
#include "scripted_prompter.h"

using namespace vkttest;

namespace {
class RecordingView : public vkt::ProbeView {
 public:
  void setImageStatus(bool f, bool s) override {
    factory = f;
    software = s;
  }
  void setUpdateGroupEnabled(bool e) override { groupEnabled = e; }
  void setSyncEnabled(bool e) override { syncEnabled = e; }
  // All four start true, so a false seen later must have been written by the probe, while a true
  // may just be the starting value.
  bool factory = true, software = true, groupEnabled = true, syncEnabled = true;
};
}  // namespace

TEST(SessionSend, WritesNothingWhileTheLinkIsUnusable) {
  Connected c;
  c.session->setWlan(false);
  {
    // The inner block destroys this exchange before the session is used directly below.
    vkt::Exchange x(*c.session);
    EXPECT_FALSE(x.send(QByteArray("\x55", 1))) << "nothing was written, so nothing was sent";
    EXPECT_EQ(x.state(), vkt::ExchangeState::NotSent);
    EXPECT_EQ(x.outcome(), vkt::Outcome::LinkLost);
    EXPECT_FALSE(x.awaiting());
  }
  EXPECT_FALSE(c.session->replyTimer().isActive());
  c.session->setWlan(true);
  EXPECT_TRUE(c.session->sendCommand(QByteArray()));  // restarts the timer only
  EXPECT_TRUE(c.session->replyTimer().isActive());
  EXPECT_EQ(c.session->replyTimer().interval(), vkt::timing::scaledMs(6000));
  EXPECT_TRUE(c.session->sendCommand(QByteArray("\x12", 1)));
  ASSERT_TRUE(spinUntil([&] { return c.sim.received().size() == 1; }));
  // One more pass through the event loop gives surplus bytes a chance to arrive, so the comparison
  // would also catch a byte written for the empty command.
  QCoreApplication::processEvents();
  EXPECT_EQ(c.sim.received(), QByteArray("\x12", 1));
}

TEST(SessionSend, AFailedWriteReportsAndMarksTheLinkLost) {
  ScriptedPrompter prompter;
  vkt::LinkSettings settings;
  settings.host = QStringLiteral("127.0.0.1");
  settings.port = 9;  // never connected: the write fails
  vkt::Link link(settings);
  // Link, wlan and awaiting flag are all switched on first; otherwise the false values expected
  // after the failed write would prove nothing.
  link.activate();
  vkt::Session s(&link, &prompter);
  s.setWlan(true);
  s.setAwaitingReply(true);
  EXPECT_FALSE(s.sendCommand(QByteArray("\x55", 1)));
  EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("Access Point VKT3x not found!")});
  EXPECT_FALSE(s.wlan());
  EXPECT_FALSE(link.isActive());
  EXPECT_FALSE(s.awaitingReply());
  EXPECT_EQ(s.exchangeState(), vkt::ExchangeState::NotSent);
}

TEST(ReplyTimer, NoReplyEndsTheWait) {
  ScopedTimeScale fast(0.002);
  Connected c;
  c.sim.withDevice([](vktsim::SimDevice& d) { d.status.answerSync = false; });
  auto& s = *c.session;
  // Both values are set by hand because the wait below runs only while both hold. With either one
  // unset it would end at once, before the timer could set TimedOut.
  s.setAwaitingReply(true);
  s.setExchangeState(vkt::ExchangeState::Waiting);
  s.sendCommand(QByteArray("\x55", 1));
  // Nothing but the reply timer, scaled to 12 ms, can end this wait.
  EXPECT_EQ(s.replyTimer().interval(), vkt::timing::scaledMs(6000));
  s.waitWhile([&] { return s.exchangeState() == vkt::ExchangeState::Waiting && s.awaitingReply(); });
  EXPECT_EQ(s.exchangeState(), vkt::ExchangeState::TimedOut);
  EXPECT_FALSE(s.awaitingReply());
}

// One probe run: the first two fields configure the device, the rest are the expected image and
// view flags.
struct ProbeCase {
  bool answer;
  int syncReply;
  vkt::ActiveImage image;
  bool factory, software, group;
};

class StatusProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(StatusProbe, ShowsTheImageAndRequestsVersions) {
  const auto p = GetParam();
  // Scaled only where the reply timer ends the probe; the version wait runs in real time.
  ScopedTimeScale fast(p.answer ? 1.0 : 0.01);
  // Built after the time scale, so it is also destroyed before the scale is.
  Connected c;
  c.sim.withDevice([&](vktsim::SimDevice& d) {
    d.status.answerSync = p.answer;
    d.status.syncReply = p.syncReply;
    d.status.lanVersion = 0x0A;
    d.status.softwareVersion = 0x0FF;
  });
  RecordingView view;
  EXPECT_EQ(vkt::runStatusProbe(*c.session, view).image, p.image);
  EXPECT_EQ(view.factory, p.factory);
  EXPECT_EQ(view.software, p.software);
  EXPECT_EQ(view.groupEnabled, p.group);
  EXPECT_TRUE(view.syncEnabled);
  if (p.image != vkt::ActiveImage::None) {
    EXPECT_TRUE(vkt::waitForVersionText(*c.session, 2000));
    // The numbers set on the device come back as hex text: 0x0A as V0A and 0x0FF as V0FF.
    EXPECT_EQ(c.session->versionText(), QStringLiteral("LAN V0A; VKT0001 V0FF"));
    EXPECT_EQ(c.sim.received(), QByteArray("\x55\x12", 2));
  } else {
    EXPECT_FALSE(c.session->awaitingReply());
    EXPECT_EQ(c.sim.received(), QByteArray("\x55", 1)) << "no version request without an image reply";
  }
}

// 85 means the software image and 90 the factory one. The replies 0 and 3 do arrive but name no
// image, so they end like silence does. The last row keeps 85 to show that the value has no effect
// when the device does not answer.
INSTANTIATE_TEST_SUITE_P(Replies, StatusProbe,
                         ::testing::Values(ProbeCase{true, 85, vkt::ActiveImage::Software, false, true, true},
                                           ProbeCase{true, 90, vkt::ActiveImage::Factory, true, false, true},
                                           ProbeCase{true, 0, vkt::ActiveImage::None, false, false, false},
                                           ProbeCase{true, 3, vkt::ActiveImage::None, false, false, false},
                                           ProbeCase{false, 85, vkt::ActiveImage::None, false, false, false}));

TEST(StatusProbe, WithoutLinkClearsTheBoxesAndSendsNothing) {
  Connected c;
  c.session->setWlan(false);
  RecordingView view;
  EXPECT_EQ(vkt::runStatusProbe(*c.session, view).image, vkt::ActiveImage::None);
  EXPECT_FALSE(view.factory || view.software || view.groupEnabled);
  // Lets a wrongly sent byte reach the device before the log is checked for being empty.
  QCoreApplication::processEvents();
  EXPECT_TRUE(c.sim.received().isEmpty());
}
