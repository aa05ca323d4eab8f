#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "link/connection.h"
#include "link/framing.h"
#include "ports.h"
#include "scripted_prompter.h"

using namespace vkttest;

namespace {

// Collects the frames the link hands to the GUI thread.
struct FrameLog {
  explicit FrameLog(vkt::Link& link) {
    QObject::connect(&link, &vkt::Link::frameReceived, &ctx, [this](QByteArrayView f) { frames << f.toByteArray(); });
  }
  QObject ctx;
  QList<QByteArray> frames;
};

// Records what a link says of its lost connections, and when.
struct TakenLog {
  explicit TakenLog(vkt::Link& link) {
    QObject::connect(&link, &vkt::Link::connectionTaken, &ctx, [this](int retryMs) {
      pauses << retryMs;
      sincePause.start();
    });
    QObject::connect(&link, &vkt::Link::retrying, &ctx, [this] {
      // The pause before it, as long as the link said it would be.
      retriedAfterMs << sincePause.elapsed();
    });
    QObject::connect(&link, &vkt::Link::connectionSettled, &ctx, [this] { ++settled; });
    QObject::connect(&link, &vkt::Link::connectionLost, &ctx, [this](vkt::LinkLoss why) { lost << why; });
  }
  QObject ctx;
  QList<int> pauses;
  QList<qint64> retriedAfterMs;
  QElapsedTimer sincePause;
  QList<vkt::LinkLoss> lost;
  int settled = 0;
};

// A loopback port nobody listens on.
}  // namespace

TEST(Link, FramesArriveWholeAndInOrderWhateverTheSegments) {
  Connected c;
  FrameLog log(*c.link);
  const QByteArray a = QByteArray::fromHex("55000000"), b(4100, 'b'), d = QByteArray::fromHex("0000000002000000");

  vktsim::LinkFaults coalesce;
  coalesce.coalesce = 3;
  c.sim.setFaults(coalesce);
  for (const auto& p : {a, b, d}) c.sim.sendPayload(p);
  ASSERT_TRUE(spinUntil([&] { return log.frames.size() == 3; }));

  vktsim::LinkFaults split;
  split.splitSize = 3;
  c.sim.setFaults(split);
  c.sim.sendPayload(b);
  c.sim.sendPayload(a);
  ASSERT_TRUE(spinUntil([&] { return log.frames.size() == 5; }, 10000))
      << log.frames.size() << " " << c.sim.connectionCount();
  EXPECT_EQ(log.frames, (QList<QByteArray>{a, b, d, b, a}));
  EXPECT_EQ(c.sim.connectionCount(), 1);
}

// A receiver of a frame that runs a loop of its own (a message box waiting for its answer): frames that
// come meanwhile are handed on inside that loop, in order, each once.
TEST(Link, FramesArriveWhileTheReceiverOfOneRunsANestedLoop) {
  Connected c;
  const QByteArray first = QByteArray::fromHex("10000000"), later[2] = {QByteArray(300, 'l'), QByteArray(8, 'm')};
  QList<QByteArray> inside, after;
  QEventLoop* box = nullptr;
  QObject ctx;
  QObject::connect(c.link.get(), &vkt::Link::frameReceived, &ctx, [&](QByteArrayView f) {
    if (box) {
      inside << f.toByteArray();
      // The second only after the first has come: two reads inside the loop.
      if (inside.size() == 1) QTimer::singleShot(0, box, [&] { c.sim.sendPayload(later[1]); });
      if (inside.size() == 2) box->quit();
      return;
    }
    if (f != first) {
      after << f.toByteArray();
      return;
    }
    QEventLoop loop;
    box = &loop;
    // Sent only once the loop runs, so they cannot have been read before.
    QTimer::singleShot(0, &loop, [&] { c.sim.sendPayload(later[0]); });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    box = nullptr;
    // The frame being handled is still the one it was, though more input was read meanwhile.
    EXPECT_EQ(f, first);
  });
  c.sim.sendPayload(first);
  ASSERT_TRUE(spinUntil([&] { return inside.size() == 2; }, 15000)) << inside.size() << " inside, " << after.size();
  EXPECT_EQ(inside, (QList<QByteArray>{later[0], later[1]}));
  EXPECT_TRUE(after.isEmpty());
}

TEST(Link, BadLengthOrGarbageDropsInputAndTheStreamResumes) {
  Connected c;
  FrameLog log(*c.link);
  vktsim::LinkFaults bad;
  bad.badLengthNext = true;
  c.sim.setFaults(bad);
  c.sim.sendPayload(QByteArray(16, 'x'));
  // A good frame read together with the bad one is dropped with it, so the good frame goes out until
  // one arrives, however the reads cut the stream.
  const QByteArray good = QByteArray::fromHex("5a000000");
  for (int i = 0; i < 50 && log.frames.isEmpty(); ++i) {
    c.sim.sendPayload(good);
    spinUntil([&] { return !log.frames.isEmpty(); }, 100);
  }
  ASSERT_FALSE(log.frames.isEmpty());
  EXPECT_EQ(log.frames, QList<QByteArray>(log.frames.size(), good));
  EXPECT_EQ(c.sim.connectionCount(), 1) << "a bad length is no connection failure";
}

TEST(Link, PeerClosingMidFrameReconnectsAndTheLinkWorksAgain) {
  ScopedTimeScale fast(0.05);
  Connected c;
  FrameLog log(*c.link);
  QSignalSpy lost(c.session.get(), &vkt::Session::wlanChanged);
  vktsim::LinkFaults close;
  close.closeAfterBytes = 10;
  c.sim.setFaults(close);
  c.sim.sendPayload(QByteArray(64, 'z'));
  ASSERT_TRUE(spinUntil([&] { return c.sim.connectionCount() == 2 && c.sim.clientConnected(); }));
  ASSERT_TRUE(spinUntil([&] { return lost.size() >= 2 && c.session->wlan(); }));
  EXPECT_FALSE(lost.at(0).at(0).toBool()) << "the disconnect notification unchecks wlanCheck first";
  EXPECT_TRUE(log.frames.isEmpty()) << "the partial frame is lost with the old connection";
  EXPECT_GE(c.link->renewals(), 1);

  c.sim.sendPayload(QByteArray::fromHex("55000000"));
  ASSERT_TRUE(spinUntil([&] { return log.frames.size() == 1; }));
}

TEST(Link, StalledPayloadCountsAsBrokenAfterTheReadTimeout) {
  ScopedTimeScale fast(0.05);  // the read time-out at its floor, 500 ms
  Connected c;
  FrameLog log(*c.link);
  vktsim::LinkFaults stall;
  stall.stallMidFrame = true;
  c.sim.setFaults(stall);
  QElapsedTimer t;
  t.start();
  c.sim.sendPayload(QByteArray(100, 's'));
  ASSERT_TRUE(spinUntil([&] { return c.sim.connectionCount() == 2; }));
  EXPECT_GE(t.elapsed(), 60);
  c.sim.setFaults({});
  ASSERT_TRUE(spinUntil([&] { return c.session->wlan(); }));
  c.sim.sendPayload(QByteArray::fromHex("00000000"));
  ASSERT_TRUE(spinUntil([&] { return log.frames.size() == 1; }));
}

TEST(Link, StartWithoutReceiverLeavesNoThreadAndNoLink) {
  ScopedTimeScale fast(0.05);
  vkt::Link link(vkt::loopbackSettings(closedPort()));
  QList<bool> done;
  QObject here;
  QObject::connect(&link, &vkt::Link::startupFinished, &here, [&](bool ok) { done << ok; });
  link.start();
  ASSERT_TRUE(spinUntil([&] { return done.size() == 1; }));
  EXPECT_FALSE(done.at(0));
  ASSERT_TRUE(spinUntil([&] { return !link.isRunning(); }));
  EXPECT_FALSE(link.isActive());
}

TEST(Link, FindConnectionWithoutReceiverTimesOutQuietly) {
  ScopedTimeScale fast(0.01);
  ScriptedPrompter prompter;
  vkt::Link link(vkt::loopbackSettings(closedPort()));
  vkt::Session s(&link, &prompter);
  s.setVersions(vkt::ReceiverVersions{1, 2, 3});
  QElapsedTimer t;
  t.start();
  EXPECT_FALSE(vkt::findConnection(s));
  EXPECT_LT(t.elapsed(), 1000);
  EXPECT_FALSE(s.wlan());
  EXPECT_EQ(s.exchangeState(), vkt::ExchangeState::TimedOut);
  EXPECT_TRUE(s.versionText().isEmpty());
  EXPECT_TRUE(prompter.shown.isEmpty());
  EXPECT_TRUE(link.isActive()) << "the link keeps trying";
}

TEST(Link, FindConnectionConnectsOnceTheReceiverIsUp) {
  ScopedTimeScale fast(0.5);
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  ScriptedPrompter prompter;
  vkt::Link link(vkt::loopbackSettings(port));
  vkt::Session s(&link, &prompter);
  EXPECT_TRUE(vkt::findConnection(s));
  EXPECT_TRUE(s.wlan());
  EXPECT_FALSE(s.awaitingReply());
  EXPECT_FALSE(s.replyTimer().isActive());
}

TEST(Link, ClosingWhileReconnectingEndsPromptly) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  sim.setRefuseConnections(true);
  auto link = std::make_unique<vkt::Link>(vkt::loopbackSettings(port));
  link->activate();
  QTest::qWait(150);
  QElapsedTimer t;
  t.start();
  link->beginClose();
  link.reset();
  EXPECT_LT(t.elapsed(), 500);
}

TEST(Link, DeactivatedLinkDisconnectsAndStopsReconnecting) {
  ScopedTimeScale fast(0.1);
  Connected c;
  c.link->deactivate();
  ASSERT_TRUE(spinUntil([&] { return !c.sim.clientConnected(); }));
  QTest::qWait(100);
  EXPECT_EQ(c.sim.connectionCount(), 1);
  EXPECT_FALSE(c.session->wlan());
  c.link->activate();
  ASSERT_TRUE(spinUntil([&] { return c.sim.connectionCount() == 2 && c.session->wlan(); }));
}

// The pause before reconnecting after n connections in a row that the receiver ended at once.
TEST(Link, ReconnectPauseBacksOffOnlyWhenConnectionsKeepEndingAtOnce) {
  const std::pair<int, int> cases[] = {{0, 0},    {1, 0},    {2, 500},  {3, 1000},   {4, 2000},
                                       {5, 4000}, {6, 8000}, {7, 8000}, {1000, 8000}};
  for (const auto& [closes, pause] : cases) EXPECT_EQ(vkt::reconnectPauseMs(closes), pause) << closes;
}

// Two programs on a receiver that serves one client and drops the older when another connects: each link
// takes the receiver back at once only the first time, then backs off and says so, so the pair makes a
// handful of connections, not thousands. When the other goes, the remaining link settles.
TEST(Link, TwoLinksOnAOneClientReceiverBackOffInsteadOfStorming) {
  ScopedTimeScale fast(0.05);
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  auto first = std::make_unique<vkt::Link>(vkt::loopbackSettings(port));
  vkt::Link second(vkt::loopbackSettings(port));
  TakenLog firstTaken(*first), secondTaken(second);
  ASSERT_TRUE(first->startBlocking());
  ASSERT_TRUE(spinUntil([&] { return sim.clientConnected(); }));
  ASSERT_TRUE(second.startBlocking());
  auto longestPause = [](const TakenLog& log) {
    int most = 0;
    for (int ms : log.pauses) most = std::max(most, ms);
    return most;
  };
  ASSERT_TRUE(spinUntil(
      [&] { return std::max(longestPause(firstTaken), longestPause(secondTaken)) == vkt::timing::kBackoffMaxMs; },
      20000))
      << sim.connectionCount() << " connections";
  EXPECT_LT(sim.connectionCount(), 50);
  for (const TakenLog* log : {&firstTaken, &secondTaken}) {
    for (int ms : log->pauses) EXPECT_GT(ms, 0) << "a window's link never gives up";
    // "Trying again in n s" holds: each retry comes after the pause announced before it, not at once.
    for (int i = 0; i < log->retriedAfterMs.size() && i < log->pauses.size(); ++i)
      EXPECT_GE(log->retriedAfterMs.at(i), vkt::timing::scaledMs(log->pauses.at(i)) * 95 / 100) << i;
  }

  first.reset();
  const int count = sim.connectionCount();
  ASSERT_TRUE(spinUntil([&] { return !second.connectionWasTaken() && second.isConnected(); }, 20000));
  if (!secondTaken.pauses.isEmpty()) {
    EXPECT_TRUE(spinUntil([&] { return secondTaken.settled > 0; }));
  }
  EXPECT_LE(sim.connectionCount(), count + 1);
}

// A program that runs one operation gives the receiver up to the program that took it, at the first time.
TEST(Link, AGiveUpLinkStopsAtTheFirstTakeOver) {
  ScopedTimeScale fast(0.05);
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  vkt::Link once(vkt::loopbackSettings(port));
  once.setGiveUpWhenTaken(true);
  TakenLog taken(once);
  ASSERT_TRUE(once.startBlocking());
  ASSERT_TRUE(spinUntil([&] { return sim.clientConnected(); }));
  vkt::Link other(vkt::loopbackSettings(port));
  ASSERT_TRUE(other.startBlocking());
  ASSERT_TRUE(spinUntil([&] { return taken.pauses.size() == 1; }));
  EXPECT_EQ(taken.pauses.at(0), 0);
  EXPECT_TRUE(once.connectionWasTaken());
  EXPECT_FALSE(once.isActive());
  // Give the other's link time to be dropped, should the first come back.
  QTest::qWait(300);
  EXPECT_EQ(sim.connectionCount(), 2);
  EXPECT_TRUE(other.isConnected());
}

// A connection that ends once is said as lost, not as taken, and the link comes back at once; for a program
// that gives up, the same holds for a connection that had lasted: only one ended right after it was made is
// the evidence of a take-over.
TEST(Link, ALossIsSaidAsLostUnlessTheConnectionEndedRightAfterItWasMade) {
  ScopedTimeScale fast(0.05);  // a connection lasts from 100 ms on
  {
    Connected c;
    TakenLog log(*c.link);
    c.sim.dropConnection();
    ASSERT_TRUE(spinUntil([&] { return c.sim.connectionCount() == 2 && c.link->isConnected(); }));
    EXPECT_EQ(log.lost, QList<vkt::LinkLoss>{vkt::LinkLoss::Ended});
    EXPECT_TRUE(log.pauses.isEmpty());
    EXPECT_FALSE(c.link->connectionWasTaken());
  }
  for (const bool lasted : {true, false}) {
    SCOPED_TRACE(lasted ? "lasted" : "ended at once");
    vktsim::Simulator sim;
    vkt::Link once(vkt::loopbackSettings(sim.start(0)));
    once.setGiveUpWhenTaken(true);
    TakenLog log(once);
    ASSERT_TRUE(once.startBlocking());
    ASSERT_TRUE(spinUntil([&] { return sim.clientConnected(); }));
    if (lasted) QTest::qWait(vkt::timing::scaledMs(vkt::timing::kShortConnectionMs) + 50);
    sim.dropConnection();
    ASSERT_TRUE(spinUntil([&] { return !once.isConnected(); }));
    EXPECT_FALSE(once.isActive()) << "no reconnection";
    EXPECT_EQ(once.connectionWasTaken(), !lasted);
    EXPECT_EQ(log.pauses, lasted ? QList<int>{} : QList<int>{0});
    EXPECT_EQ(log.lost, lasted ? QList<vkt::LinkLoss>{vkt::LinkLoss::Ended} : QList<vkt::LinkLoss>{});
  }
}

// A command reaches the system when write() returns: the receiver gets it while this thread runs no event
// loop at all.
TEST(Link, AWriteReachesTheSocketBeforeTheEventLoopRuns) {
  Connected c;
  const QByteArray command = QByteArray::fromHex("0d01");
  c.sim.clearReceived();
  ASSERT_TRUE(c.link->write(command));
  QElapsedTimer t;
  t.start();
  while (!c.sim.received().contains(command) && t.elapsed() < 10000) QThread::msleep(1);
  EXPECT_TRUE(c.sim.received().contains(command));
}
