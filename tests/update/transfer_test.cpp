#include <gtest/gtest.h>

#include "link/framing.h"
#include "update/refusal.h"
#include "update/updatetransfer.h"
#include "update_support.h"

using namespace vkttest;
using vkt::UpdateTarget;

namespace {

const QString kFailed = QStringLiteral("File cannot be loaded into VKT!");
const QString kSuccess = QStringLiteral("File transfer finished successfully!");

struct TransferFixture : ::testing::Test {
  ScopedTimeScale fast{0.05};
  Connected c;
  ScriptedUpdateView view;
  int seq = 1;

  void configure(const std::function<void(vktsim::UpdateConfig&)>& f) {
    c.sim.withDevice([&](vktsim::SimDevice& d) {
      d.update.eraseMs = 0;
      f(d.update);
    });
  }
  vktsim::UpdateLog simLog() {
    vktsim::UpdateLog log;
    c.sim.withDevice([&](vktsim::SimDevice& d) { log = d.updateLog; });
    return log;
  }
  bool run(UpdateTarget t, const QByteArray& file, const QByteArray& name = "ABCDEFGH10.KWF") {
    HangGuard guard(*c.session);
    seq = 1;  // as the page sets it for each Start
    const vkt::Result r = vkt::runUpdateTransfer(*c.session, view, t, file, name, seq);
    EXPECT_FALSE(guard.fired) << "the transfer did not end by itself";
    outcome = r.outcome;
    message = r.message;
    return r.ok();
  }
  vkt::Outcome outcome = vkt::Outcome::Failed;
  QString message;  // the closing text
};

}  // namespace

struct EndToEndCase {
  const char* name;
  UpdateTarget target;
  int size;
  // Counts whole packets, fill included: 1000 bytes take 4 packets of 256, or 1024, and 40000 take
  // 157, or 40192.
  qint64 finalBytes;
};

class TransferEndToEnd : public TransferFixture, public ::testing::WithParamInterface<EndToEndCase> {};

TEST_P(TransferEndToEnd, TheReceiverGetsTheWholeFile) {
  const auto& p = GetParam();
  configure([](auto& u) { u.progressReplies = 2; });
  const QByteArray file = patternFile(p.size);
  EXPECT_TRUE(run(p.target, file));
  EXPECT_EQ(message, kSuccess);
  EXPECT_EQ(view.bytes.last(), p.finalBytes);
  EXPECT_EQ(view.progress, 100);
  const auto log = simLog();
  EXPECT_TRUE(log.complete);
  EXPECT_EQ(log.size, std::uint32_t(p.size));
  EXPECT_EQ(log.image, file);
  if (p.target == UpdateTarget::SoftwareImage) {
    EXPECT_EQ(log.nameHeader, QByteArray("\0\0ABCDEFGH10", 12));
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, TransferEndToEnd,
                         ::testing::Values(EndToEndCase{"Lan1000", UpdateTarget::LanDriver, 1000, 1024},
                                           EndToEndCase{"Software260", UpdateTarget::SoftwareImage, 260, 512},
                                           EndToEndCase{"Firmware1435", UpdateTarget::Firmware, 1435, 1435},
                                           EndToEndCase{"Lan40000", UpdateTarget::LanDriver, 40000, 40192}),
                         [](const auto& info) { return std::string(info.param.name); });

// A receiver that erases at once answers the start with the "ready" and the erase acknowledge in one
// frame: each is taken in turn, neither hides the other.
TEST_F(TransferFixture, ReadyAndEraseAcknowledgeInOneFrame) {
  for (const UpdateTarget target : {UpdateTarget::LanDriver, UpdateTarget::SoftwareImage}) {
    SCOPED_TRACE(int(target));
    configure([](auto& u) { u.eraseAckWithReady = true; });
    EXPECT_TRUE(run(target, patternFile(1000)));
    EXPECT_EQ(message, kSuccess);
    EXPECT_EQ(outcome, vkt::Outcome::Ok);
    const auto log = simLog();
    EXPECT_TRUE(log.complete);
    EXPECT_EQ(log.image, patternFile(1000));
  }
}

TEST_F(TransferFixture, SilentEraseGivesUpAfter120Ticks) {
  configure([](auto& u) { u.eraseMs = 1'000'000; });
  EXPECT_FALSE(run(UpdateTarget::LanDriver, patternFile(1000)));
  EXPECT_EQ(message, kFailed);
  EXPECT_EQ(view.sendLabel, QStringLiteral("Clearing memory:"));
  QList<qint64> expected;
  for (int i = 0; i <= 120; ++i) expected << i;
  EXPECT_EQ(view.bytes, expected);
  EXPECT_EQ(c.sim.commands().size(), 1);  // only the transfer start
}

// A reply 85 stops the ticker; later 85s each add one; the erase acknowledge starts the data.
TEST_F(TransferFixture, ProgressRepliesReplaceTheTicks) {
  configure([](auto& u) { u.eraseMs = 20000; });  // 1000 ms here: twenty ticks' worth
  view.onSendLabel = [&](const QString& t) {
    if (t == QStringLiteral("Clearing memory:")) c.sim.sendPayload(vktsim::wordRecord(85));
  };
  view.onBytes = [&](qint64 n) {
    if (n == 1) QTimer::singleShot(300, [&] { c.sim.sendPayload(vktsim::wordRecord(85)); });
  };
  EXPECT_TRUE(run(UpdateTarget::LanDriver, patternFile(256)));
  EXPECT_EQ(view.bytes, (QList<qint64>{0, 1, 2, 0, 256}));        // the erase acknowledge shows SentBytes, 0
  EXPECT_EQ(view.sendLabel, QStringLiteral("Clearing memory:"));  // a one-packet LAN driver never goes back
}

struct OutcomeCase {
  const char* name;
  // Word answered to the start, -1 for silence. 90 lets the transfer go on; 0, 3 and 85 end it,
  // though 85 counts as progress during the erase.
  int startReply;
  int answerAtPacket;
  std::int64_t answerWord;
  QString message;
  vkt::Outcome outcome;
  qint64 lastBytes;  // -1: not checked
  int commands;      // commands the receiver got, start included
};

class TransferOutcome : public TransferFixture, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(TransferOutcome, EndsWithItsText) {
  const auto& p = GetParam();
  configure([&](auto& u) {
    u.startReply = p.startReply;
    u.answerAtPacket = p.answerAtPacket;
    u.answerWord = p.answerWord;
  });
  EXPECT_FALSE(run(UpdateTarget::LanDriver, patternFile(2000)));
  EXPECT_EQ(message, p.message);
  EXPECT_EQ(outcome, p.outcome) << vkt::outcomeName(outcome);
  if (p.lastBytes >= 0) {
    EXPECT_EQ(view.bytes.last(), p.lastBytes);
  }
  ASSERT_TRUE(spinUntil([&] { return c.sim.commands().size() >= p.commands; }));
  EXPECT_EQ(c.sim.commands().size(), p.commands);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TransferOutcome,
    ::testing::Values(OutcomeCase{"StartAcknowledged", 0, 0, 0,
                                  QStringLiteral("NACK_RX_Queue: Configuration can not be saved!"),
                                  vkt::Outcome::Refused, 0, 1},
                      OutcomeCase{"StartProgress", 85, 0, 0,
                                  QStringLiteral("NACK_RX_Queue: Configuration can not be saved!"),
                                  vkt::Outcome::Refused, 0, 1},
                      OutcomeCase{"StartRefused", 3, 0, 0, kFailed, vkt::Outcome::Refused, 0, 1},
                      OutcomeCase{"StartSilent", -1, 0, 0, QStringLiteral("Timeout: Device doesn't respond!"),
                                  vkt::Outcome::Timeout, 0, 1},
                      // A refusal is a terminal reply: the dispatch ends the wait before the transfer can word it.
                      OutcomeCase{"RefusalMidData", 90, 3, vkt::NACK_RX_Queue, kFailed, vkt::Outcome::Refused, 512, 4},
                      OutcomeCase{"SecondFactoryReply", 90, 2, 90, QStringLiteral("Exception caused by device driver!"),
                                  vkt::Outcome::Refused, 0, 3},
                      OutcomeCase{"SilentMidData", 90, 2, -1, QStringLiteral("Timeout: Device doesn't respond!"),
                                  vkt::Outcome::Timeout, 256, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransferFixture, EmptyFileSendsNothing) {
  EXPECT_FALSE(run(UpdateTarget::LanDriver, QByteArray()));
  EXPECT_EQ(message, vkt::UpdateTransfer::emptyFileText());
  QCoreApplication::processEvents();
  EXPECT_TRUE(c.sim.commands().isEmpty());
}

// After a reply 85 no timer runs: a lost link must still end the transfer.
TEST_F(TransferFixture, LostLinkEndsAWaitWithoutTimer) {
  for (const bool dropConnection : {true, false}) {
    SCOPED_TRACE(dropConnection ? "connection dropped" : "link check box cleared");
    configure([](auto& u) {
      u.answerAtPacket = 2;
      u.answerWord = 85;
    });
    if (!c.session->wlan()) {
      c.link->activate();
      ASSERT_TRUE(spinUntil([&] { return c.session->wlan() && c.sim.clientConnected(); }));
    }
    view.onBytes = [&](qint64 n) {
      if (n != 257) return;
      QTimer::singleShot(3 * 6000 / 20, [&] {  // well past the 6000 ms reply time
        if (dropConnection)
          c.sim.dropConnection();
        else
          c.session->setWlan(false);
      });
    };
    EXPECT_FALSE(run(UpdateTarget::LanDriver, patternFile(2000)));
    EXPECT_EQ(message, vkt::UpdateTransfer::linkLostText());
    EXPECT_EQ(outcome, vkt::Outcome::LinkLost);
    view.bytes.clear();
    view.onBytes = nullptr;
  }
}
