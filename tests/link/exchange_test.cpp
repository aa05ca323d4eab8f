#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "link/statusprobe.h"
#include "memory/slottransfer.h"
#include "memory_sim.h"
#include "recorder/recorder.h"
#include "recorder/recorderupload.h"
#include "scripted_prompter.h"
#include "update/updatetransfer.h"

// How each operation ends for each answer of the receiver: its reply codes, silence, and the link
// going down while the operation waits. A code is never taken for one of the program's own states
// (a refusal 5 is no time-out), and a lost link ends the wait at once instead of as a time-out.

using namespace vkttest;
using vkt::Outcome;

namespace {

constexpr int kSilent = -1;   // the receiver does not answer
constexpr int kDropped = -2;  // the receiver does not answer and the connection drops

struct NoSlotView : vkt::SlotView {
  QString cellText(int, int) const override { return {}; }
  void setCellText(int, int, const QString&) override {}
  void setByteCount(const QString&) override {}
  void setStatusLine(const QString&) override {}
  void setTransferButtonsEnabled(bool) override {}
  void setWriteEnabled(bool) override {}
};

struct NoTransferView : vkt::TransferView {
  void setSendLabel(const QString&) override {}
  void setBytesLabel(qint64) override {}
  void setProgress(int) override {}
};

struct NoUploadView : vkt::UploadView {
  void setUploadProgress(int) override {}
  void setUploadControlsEnabled(bool) override {}
};

// Ends every wait of the session after `ms` real milliseconds, so that a hanging operation fails
// the test instead of hanging it.
struct Deadline {
  explicit Deadline(vkt::Session& s, int ms) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&s, this] {
      fired = true;
      s.abortWaits();
    });
    timer.start(ms);
  }
  QTimer timer;
  bool fired = false;
};

// Runs one operation against an emulator that answers its first command with `answer`.
using Operation = std::function<vkt::Result(Connected&, int answer)>;

vkt::Result probe(Connected& c, int answer) {
  c.sim.withDevice([&](vktsim::SimDevice& d) {
    d.status.answerSync = answer >= 0;
    d.status.syncReply = answer;
  });
  const vkt::ProbeResult r = vkt::runStatusProbe(*c.session);
  // An image answered: the exchange is over, and no reply timer is left to write a time-out later.
  if (r.image != vkt::ActiveImage::None) {
    EXPECT_FALSE(c.session->replyTimer().isActive());
    EXPECT_FALSE(c.session->awaitingReply());
  }
  return r.result;
}

vkt::Result writeSlots(Connected& c, int answer) {
  c.sim.withDevice([&](vktsim::SimDevice& d) {
    d.memory.silentWrites = answer < 0;
    d.memory.terminalAt = 1;
    d.memory.terminalCode = std::uint8_t(std::max(answer, 0));
  });
  vkt::SlotBuffer buffer;
  buffer.replace(vktsim::demoSlotImages());
  NoSlotView view;
  return vkt::writeAllSlots(*c.session, buffer, view);
}

vkt::Result updateStart(Connected& c, int answer) {
  c.sim.withDevice([&](vktsim::SimDevice& d) {
    d.update.startReply = answer;
    d.update.eraseMs = 0;
  });
  NoTransferView view;
  int seq = 1;
  QByteArray file(600, 'x');
  return vkt::runUpdateTransfer(*c.session, view, vkt::UpdateTarget::LanDriver, file, "LAN.BIN", seq);
}

vkt::Result upload(Connected& c, int answer) {
  c.sim.withDevice([&](vktsim::SimDevice& d) {
    d.recorder.faults.uploadReplyIndex = 0;
    d.recorder.faults.uploadReplyWord = answer;
  });
  vkt::RecorderView noView;
  vkt::Recorder recorder(*c.session, noView);
  NoUploadView view;
  return vkt::runRecorderUpload(*c.session, QByteArray(600, 'x'), view);
}

struct ExchangeCase {
  const char* name;
  Operation run;
  int answer;
  Outcome outcome;
  const char* text;
};

class ExchangeEnd : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeEnd, GivesItsOutcomeAndText) {
  const ExchangeCase& p = GetParam();
  // Silence waits out the reply timer, scaled down; a dropped link must end the wait long before it.
  ScopedTimeScale scale(p.answer == kSilent ? kTimeoutScale : 1.0);
  Connected c;
  QTimer dropper;
  if (p.answer == kDropped) {
    // Once the first command arrived, the connection goes down as the link reports it.
    QObject::connect(&dropper, &QTimer::timeout, [&] {
      if (c.sim.commands().isEmpty()) return;
      dropper.stop();
      c.sim.dropConnection();
    });
    dropper.start(5);
  }
  Deadline deadline(*c.session, 4000);  // well below the 6000 ms reply time a lost link used to wait out
  const vkt::Result r = p.run(c, p.answer);
  EXPECT_FALSE(deadline.fired) << "the operation did not end by itself";
  EXPECT_EQ(r.outcome, p.outcome) << vkt::outcomeName(r.outcome);
  EXPECT_EQ(r.message, QString::fromUtf8(p.text));
}

const char* const kTimeoutText = "Timeout: Device doesn't respond!";

INSTANTIATE_TEST_SUITE_P(
    Table, ExchangeEnd,
    ::testing::Values(
        ExchangeCase{"ProbeFactory", probe, 90, Outcome::Ok, ""},
        ExchangeCase{"ProbeSoftware", probe, 85, Outcome::Ok, ""},
        ExchangeCase{"ProbeAck", probe, 0, Outcome::Refused, "The receiver answered the synchronization with code 0."},
        ExchangeCase{"ProbeRefusal5", probe, 5, Outcome::Refused,
                     "The receiver answered the synchronization with code 5."},
        ExchangeCase{"ProbeRefusal6", probe, 6, Outcome::Refused,
                     "The receiver answered the synchronization with code 6."},
        ExchangeCase{"ProbeSilent", probe, kSilent, Outcome::Timeout, kTimeoutText},
        ExchangeCase{"ProbeDropped", probe, kDropped, Outcome::LinkLost,
                     "The connection to the receiver was lost."},
        ExchangeCase{"SlotWriteRefusal3", writeSlots, 3, Outcome::Refused,
                     "Slot 1 was answered with 3; slots 1 to 63 were not written."},
        ExchangeCase{"SlotWriteRefusal5", writeSlots, 5, Outcome::Refused,
                     "Slot 1 was answered with 5; slots 1 to 63 were not written."},
        ExchangeCase{"SlotWriteProgress", writeSlots, 85, Outcome::Refused,
                     "Slot 1 was answered with 85; slots 1 to 63 were not written."},
        ExchangeCase{"SlotWriteSilent", writeSlots, kSilent, Outcome::Timeout,
                     "Slot 1: Timeout: Device doesn't respond! slots 1 to 63 were not written."},
        ExchangeCase{"SlotWriteDropped", writeSlots, kDropped, Outcome::LinkLost,
                     "The link to the receiver was lost; slots 1 to 63 were not written."},
        ExchangeCase{"UpdateStartAck", updateStart, 0, Outcome::Refused,
                     "NACK_RX_Queue: Configuration can not be saved!"},
        ExchangeCase{"UpdateStartRefusal5", updateStart, 5, Outcome::Refused, "File cannot be loaded into VKT!"},
        ExchangeCase{"UpdateStartSilent", updateStart, kSilent, Outcome::Timeout, kTimeoutText},
        ExchangeCase{"UpdateStartDropped", updateStart, kDropped, Outcome::LinkLost,
                     "Connection to the device lost: File cannot be loaded into VKT!"},
        ExchangeCase{"UploadRefusal3", upload, 3, Outcome::Refused,
                     "NACK_TX_Memory: Data can not be sent to external task!"},
        // The receiver's own time-out refusal and the program's time-out read the same, but only
        // the second is a time-out.
        ExchangeCase{"UploadRefusal5", upload, 5, Outcome::Refused, "NACK_RX_Time: Timeout at transfer!"},
        ExchangeCase{"UploadProgress", upload, 85, Outcome::Refused, "File cannot be loaded into VKT!"},
        ExchangeCase{"UploadSilent", upload, kSilent, Outcome::Timeout, "NACK_RX_Time: Timeout at transfer!"},
        ExchangeCase{"UploadDropped", upload, kDropped, Outcome::LinkLost, "NACK_RX_Time: Timeout at transfer!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExchangeOutcome, OneOrderForEveryOperation) {
  using S = vkt::ExchangeState;
  struct Row {
    S state;
    int code;
    bool cancelled;
    Outcome outcome;
  };
  const Row rows[] = {
      {S::Replied, 0, false, Outcome::Ok},         {S::Replied, 5, false, Outcome::Refused},
      {S::Replied, 85, false, Outcome::Refused},   {S::Progress, 0, false, Outcome::Ok},
      {S::Complete, 0, false, Outcome::Ok},        {S::Broken, 0, false, Outcome::Failed},
      {S::TimedOut, 0, false, Outcome::Timeout},   {S::LinkLost, 0, false, Outcome::LinkLost},
      {S::NotSent, 0, false, Outcome::LinkLost},   {S::Waiting, 0, false, Outcome::Failed},
      {S::TimedOut, 0, true, Outcome::Cancelled},  {S::Replied, 0, true, Outcome::Cancelled},
  };
  for (const Row& r : rows)
    EXPECT_EQ(vkt::exchangeOutcome(r.state, r.code, r.cancelled), r.outcome)
        << vkt::exchangeStateName(r.state) << " " << r.code << (r.cancelled ? " cancelled" : "");
}

TEST(ExchangeState, AReplyAfterTheProgramEndedTheExchangeDoesNotHideWhy) {
  Connected c;
  vkt::Session& s = *c.session;
  for (const auto end : {vkt::ExchangeState::TimedOut, vkt::ExchangeState::LinkLost, vkt::ExchangeState::NotSent}) {
    vkt::Exchange x(s);
    s.endExchange(end);
    s.setReply(0);
    s.setExchangeState(vkt::ExchangeState::Progress);
    EXPECT_EQ(x.state(), end) << vkt::exchangeStateName(end);
    x.rearm();  // a new command: waiting again
    EXPECT_EQ(x.state(), vkt::ExchangeState::Waiting);
  }
}

}  // namespace
