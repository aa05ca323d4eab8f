/*
 * Runs the slot read, write and clear transfers against an emulated receiver and checks what they
 * leave in the buffer, on the device and in the view. SlotFixture ties a connected session to a
 * buffer and a recording view; records that come in reach both through its hook, and faults are
 * set on the emulator's memory before a transfer starts. A slot takes 256 bytes, so 63 slots make
 * 16128 and slot s begins at (s - 1) * 256. Records read from the device fill 248 of those bytes,
 * whereas writes send all 256. The last test covers the text option that selects a fault.
 */
#include <gtest/gtest.h>

#include "link/framing.h"
#include "memory_sim.h"
#include "scripted_prompter.h"
#include "slotview.h"

using namespace vkt;
using vkttest::Connected;
using vkttest::RecordingSlotView;

namespace {

// A connected emulator with the page's slot buffer and a recording view, records routed as the
// main window routes them.
struct SlotFixture : Connected {
  SlotBuffer buffer;
  RecordingSlotView view;
  // Must stay below buffer and view: members are initialised in this order and destroyed in
  // reverse, so the hook never refers to a buffer or view that is already gone.
  vkt::HookToken<vkt::FrameRouter::SlotHandler> hook = hookSlotRecords(*session, buffer, view);

  // Changes the emulated memory inside withDevice, the same way the helpers below read from it.
  void configure(const std::function<void(vktsim::MemorySim&)>& f) {
    sim.withDevice([&](vktsim::SimDevice& d) { f(d.memory); });
  }
  // Copies the images out inside the callback, so the caller compares a snapshot and not the
  // device's own data.
  QByteArray simImages() {
    QByteArray out;
    sim.withDevice([&](vktsim::SimDevice& d) { out = d.memory.images; });
    return out;
  }
  // Returns the logged commands whose first byte is code, in the order of the log: 0x10 asks for a
  // slot, 0x11 writes one. Empty entries are skipped before their first byte is looked at.
  QList<QByteArray> commandsWith(char code) {
    // From the device itself: the emulator's own log is updated only after the reply went out.
    QList<QByteArray> all, out;
    sim.withDevice([&](vktsim::SimDevice& d) { all = d.commands(); });
    for (const auto& c : all)
      if (!c.isEmpty() && c[0] == code) out << c;
    return out;
  }
  // A complete buffer as a read would leave it.
  void fillBuffer(const QByteArray& content) { buffer.replace(content); }
};

// What the buffer holds for slot s after a read: the record's 248 bytes, the rest as it was.
QByteArray readImage(int s, const QByteArray& before = QByteArray(256, '\0')) {
  // 248 + 8 = 256 bytes. The default for before is zeros, which fits a read into a fresh buffer.
  return vktsim::demoSlotImage(s).left(248) + before.mid(248, 8);
}

TEST(ReadAllSlots, CompleteReadFillsBufferAndGrid) {
  SlotFixture f;
  const SlotTransferResult r = readAllSlots(*f.session, f.buffer, f.view);
  EXPECT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(r.slotsDone, 63);
  const auto requests = f.commandsWith(0x10);
  ASSERT_EQ(requests.size(), 63);
  // A request is the bare command byte without a slot number, so the reader has to take the slot
  // from the record that comes back.
  for (const auto& q : requests) EXPECT_EQ(q, QByteArray(1, 0x10));
  ASSERT_EQ(f.buffer.size(), 16128);
  for (int s = 1; s <= 63; ++s) ASSERT_EQ(f.buffer.image(s), readImage(s)) << s;
  EXPECT_EQ(f.view.byteCounts.first(), "0");
  EXPECT_EQ(f.view.byteCounts.last(), "16128  OK!");
  // Entry 0 is the "0" shown at the start and each stored record adds one, so entry 5 follows the
  // fifth record: 5 * 256 = 1280.
  EXPECT_EQ(f.view.byteCounts[5], QString::number(5 * 256));
  EXPECT_EQ(f.view.statusLines, QStringList({"Try to read out...", "Read from VKT33!"}));
  EXPECT_TRUE(f.view.transferEnabled);
  EXPECT_EQ(f.view.cellText(slotcol::kName, 1), "Radio Nord");
  EXPECT_EQ(f.view.cellText(slotcol::kName, 63), "Kanal 63");
  EXPECT_TRUE(f.prompter.shown.isEmpty()) << f.prompter.shown.join('|').toStdString();
}

TEST(ReadAllSlots, KeepsTheTailOfEachImageThatRecordsDoNotCarry) {
  SlotFixture f;
  // A non-zero filler makes the kept tail visible: bytes 248 to 255 of slot 9 must still be 0x77,
  // where a reader that cleared them would leave zeros.
  f.fillBuffer(QByteArray(16128, '\x77'));
  ASSERT_TRUE(readAllSlots(*f.session, f.buffer, f.view).ok());
  EXPECT_EQ(f.buffer.image(9), readImage(9, QByteArray(256, '\x77')));
}

// Faults of the read: each row leaves one slot without its image; everything else lands in place.
TEST(ReadAllSlots, FaultRowsStoreEveryRecordAtItsOwnSlot) {
  // Each row names the request that goes wrong and the slot that ends up missing, which are the
  // same number. The number rows cover both sides of the range 1 to 63 and values too large for
  // it; 257 is there because cut down to one byte it would become 1 and overwrite slot 1.
  struct Row {
    const char* what;
    std::function<void(vktsim::MemorySim&)> fault;
    int missing;
    QString message;  // what the user was shown, if anything
  } const rows[] = {
      {"no reply to request 5", [](vktsim::MemorySim& m) { m.silentAt = 5; }, 5, {}},
      {"terminal reply to request 9", [](vktsim::MemorySim& m) { m.terminalAt = 9; }, 9, {}},
      {"record of 260 bytes for request 12", [](vktsim::MemorySim& m) { m.wrongSizeAt = 12; }, 12, "Error on reading!"},
      {"slot number 64", [](vktsim::MemorySim& m) { m.badNumberAt = 20; }, 20, {}},
      {"slot number 0", [](vktsim::MemorySim& m) { m.badNumberAt = 21, m.badNumber = 0; }, 21, {}},
      {"slot number 200", [](vktsim::MemorySim& m) { m.badNumberAt = 24, m.badNumber = 200; }, 24, {}},
      {"slot number 0xFFFFFFFF", [](vktsim::MemorySim& m) { m.badNumberAt = 22, m.badNumber = 0xFFFFFFFFu; }, 22, {}},
      {"slot number 257 (low byte 1)", [](vktsim::MemorySim& m) { m.badNumberAt = 23, m.badNumber = 257; }, 23, {}},
  };
  vkttest::ScopedTimeScale fast(vkttest::kTimeoutScale);  // for the request without a reply
  for (const auto& row : rows) {
    // A fresh fixture for each row, so neither images nor faults carry over from the row before.
    SlotFixture f;
    f.configure(row.fault);
    const SlotTransferResult r = readAllSlots(*f.session, f.buffer, f.view);
    EXPECT_FALSE(r.ok()) << row.what;
    EXPECT_EQ(r.slotsDone, 62) << row.what;
    EXPECT_EQ(f.buffer.missingSlots(), QList<int>{row.missing}) << row.what;
    EXPECT_EQ(r.message, QStringLiteral("62 of 63 slots were read; missing: slot %1.").arg(row.missing)) << row.what;
    // The size is full even with a gap, since the missing slot is held as zeros. Size alone
    // therefore cannot tell whether a read was complete; missingSlots() can.
    EXPECT_EQ(f.buffer.size(), 16128) << row.what;
    // One request per slot: a single fault neither ends the read early nor causes a repeat.
    EXPECT_EQ(f.commandsWith(0x10).size(), 63) << row.what;
    for (int s = 1; s <= 63; ++s) {
      if (s == row.missing) {
        EXPECT_EQ(f.buffer.image(s), QByteArray(256, '\0')) << row.what;
        EXPECT_EQ(f.view.cellText(slotcol::kName, s), QString()) << row.what;
      } else {
        // Slots after the fault matter most here: a reader that counted replies instead of using
        // the record's number would store them all one place too low.
        ASSERT_EQ(f.buffer.image(s), readImage(s)) << row.what << " slot " << s;
      }
    }
    // Of these faults only the record of the wrong size brings up a message box; the others show
    // up in the result alone.
    EXPECT_EQ(f.prompter.shown, row.message.isEmpty() ? QStringList() : QStringList{row.message}) << row.what;
    EXPECT_EQ(f.view.statusLines.last(), "Read from VKT33!") << row.what;
  }
}

// A receiver that stops answering: after three requests in a row without a reply the read gives up
// instead of waiting out every remaining slot.
TEST(ReadAllSlots, GivesUpAfterThreeUnansweredRequestsInARow) {
  vkttest::ScopedTimeScale fast(vkttest::kTimeoutScale);
  SlotFixture f;
  // Requests 1 to 9 are answered, then 10, 11 and 12 are not, which gives the 9 + 3 commands
  // expected below.
  f.configure([](vktsim::MemorySim& m) { m.silentFrom = 10; });
  const SlotTransferResult r = readAllSlots(*f.session, f.buffer, f.view);
  EXPECT_EQ(r.outcome, Outcome::Timeout);
  EXPECT_EQ(r.slotsDone, 9);
  EXPECT_EQ(f.commandsWith(0x10).size(), 9 + 3);
  EXPECT_EQ(r.message, QStringLiteral("The receiver left 3 slot requests in a row unanswered; the read was stopped. 9 "
                                      "of 63 slots were read; missing: slots 10 to 63."));
  EXPECT_TRUE(f.view.transferEnabled);
}

TEST(HandleSlotRecord, UnaskedAndOutOfRangeRecordsStayInsideBufferAndGrid) {
  SlotBuffer buffer;
  RecordingSlotView view;
  buffer.replace(QByteArray(16128, '\x11'));
  // 0 and 64 lie just outside the valid range, and 0x80000000 would turn negative in a signed
  // 32-bit integer and so slip past a check of the upper limit alone.
  for (std::uint32_t s : {0u, 64u, 65535u, 0x80000000u}) {
    const QByteArray rec = vktsim::slotRecord(s, vktsim::demoSlotImage(1));
    // A return of 0 means the record was refused, which is unambiguous because slots count from 1.
    // An accepted record returns its slot number.
    EXPECT_EQ(handleSlotRecord(reinterpret_cast<const unsigned char*>(rec.constData()), buffer, view), 0);
  }
  EXPECT_EQ(buffer.data(), QByteArray(16128, '\x11'));
  EXPECT_TRUE(view.byteCounts.isEmpty());
  // A record outside a read (after a complete one) replaces its slot and lengthens nothing.
  const QByteArray rec = vktsim::slotRecord(63, vktsim::demoSlotImage(63));
  EXPECT_EQ(handleSlotRecord(reinterpret_cast<const unsigned char*>(rec.constData()), buffer, view), 63);
  EXPECT_EQ(buffer.size(), 16128);
  EXPECT_EQ(buffer.image(63), readImage(63, QByteArray(256, '\x11')));
  // A single entry: the refused records reported no count, and the accepted one reports the full
  // size because the buffer was already complete.
  EXPECT_EQ(view.byteCounts, QStringList{"16128  OK!"});
}

TEST(WriteAllSlots, SendsEachImageToItsSlotAfterTheAcknowledge) {
  SlotFixture f;
  QByteArray content;
  // i * 31 alone repeats every 256 bytes and would give all slots the same image. Adding i / 256
  // makes them differ: slot 1 starts with 0, slot 2 with 1 and slot 5 with 4, so an image sent to
  // the wrong slot is noticed.
  for (int i = 0; i < 16128; ++i) content.append(char((i * 31 + i / 256) & 0xFF));
  f.fillBuffer(content);
  const SlotTransferResult r = writeAllSlots(*f.session, f.buffer, f.view);
  EXPECT_TRUE(r.ok()) << r.message.toStdString();
  const auto writes = f.commandsWith(0x11);
  ASSERT_EQ(writes.size(), 63);
  // Index 4 is slot 5: command byte, slot number, two zero bytes, then the 256 bytes from offset 4
  // * 256 = 1024.
  EXPECT_EQ(writes[4], QByteArray("\x11\x05\x00\x00", 4) + content.mid(1024, 256));
  EXPECT_EQ(f.simImages(), content);
  EXPECT_EQ(f.view.byteCounts.first(), "0");
  EXPECT_EQ(f.view.byteCounts.last(), "16128  OK!");
  EXPECT_TRUE(f.view.transferEnabled);
  EXPECT_TRUE(f.prompter.shown.isEmpty());
}

TEST(WriteAllSlots, ReadThenWriteAfterAMissedReplyReachesTheRightSlots) {
  vkttest::ScopedTimeScale fast(vkttest::kTimeoutScale);
  SlotFixture f;
  f.configure([](vktsim::MemorySim& m) { m.silentAt = 30; });
  readAllSlots(*f.session, f.buffer, f.view);
  // Drops whatever the read may have shown, so the list checked below holds just the refusal of
  // the write.
  f.prompter.shown.clear();
  // The missed slot blocks the write: sending the buffer's stale image would overwrite slot 30.
  const SlotTransferResult r = writeAllSlots(*f.session, f.buffer, f.view);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(f.commandsWith(0x11).isEmpty());
  EXPECT_EQ(f.prompter.shown,
            QStringList{"The slot buffer does not hold slot 30; nothing was sent. Read the slots or open a complete "
                        "memory file first."});
  // A second read fills the gap; the write then sends every image to the slot it came from.
  f.configure([](vktsim::MemorySim& m) { m.silentAt = 0; });
  ASSERT_TRUE(readAllSlots(*f.session, f.buffer, f.view).ok());
  // The device still holds the demo images, so they are wiped first; otherwise the comparison
  // below would pass even if the write changed nothing.
  f.configure([](vktsim::MemorySim& m) { m.images.fill('\0'); });
  ASSERT_TRUE(writeAllSlots(*f.session, f.buffer, f.view).ok());
  const QByteArray images = f.simImages();
  // Only 248 bytes are compared because the last 8 of each image in the buffer never came from the
  // device.
  for (int s = 1; s <= 63; ++s) ASSERT_EQ(images.mid((s - 1) * 256, 248), vktsim::demoSlotImage(s).left(248)) << s;
}

TEST(WriteAllSlots, RefusesAnIncompleteBufferWithoutSending) {
  // A slot counts as held only if all its 256 bytes are there. 1000 bytes cover three whole slots
  // (768) and part of the fourth, so 4 to 63 are missing; 16127 is one byte short, which costs
  // slot 63.
  const struct {
    QByteArray content;
    QString shown;
  } rows[] = {
      {{}, "The slot buffer is empty; nothing was sent."},
      {QByteArray(1000, 'x'),
       "The slot buffer does not hold slots 4 to 63; nothing was sent. Read the slots or open a complete memory file "
       "first."},
      {QByteArray(16127, 'x'),
       "The slot buffer does not hold slot 63; nothing was sent. Read the slots or open a complete memory file first."},
  };
  vkttest::ScopedTimeScale fast(vkttest::kTimeoutScale);  // for the request without a reply
  for (const auto& row : rows) {
    SlotFixture f;
    f.fillBuffer(row.content);
    EXPECT_FALSE(writeAllSlots(*f.session, f.buffer, f.view).ok());
    EXPECT_TRUE(f.commandsWith(0x11).isEmpty());
    EXPECT_EQ(f.prompter.shown, QStringList{row.shown});
  }
}

TEST(WriteAllSlots, TerminalReplyStopsTheWrite) {
  SlotFixture f;
  f.configure([](vktsim::MemorySim& m) { m.terminalAt = 10; });
  f.fillBuffer(vktsim::demoSlotImages());
  const SlotTransferResult r = writeAllSlots(*f.session, f.buffer, f.view);
  EXPECT_FALSE(r.ok());
  // Slots 1 to 9 were acknowledged. The tenth command went out but was refused, so there are 10
  // commands for 9 finished slots and the count stops at 9 * 256 = 2304.
  EXPECT_EQ(r.slotsDone, 9);
  EXPECT_EQ(f.commandsWith(0x11).size(), 10);
  EXPECT_EQ(f.prompter.shown, QStringList{"Error on saving!"});
  EXPECT_EQ(f.view.byteCounts.last(), "2304");
  EXPECT_EQ(r.message, "Slot 10 was answered with 3; slots 10 to 63 were not written.");
  EXPECT_TRUE(f.view.transferEnabled);
}

TEST(WriteAllSlots, NoAcknowledgeEndsAfterTheReplyTimer) {
  vkttest::ScopedTimeScale fast(vkttest::kTimeoutScale);
  SlotFixture f;
  f.configure([](vktsim::MemorySim& m) { m.silentWrites = true; });
  f.fillBuffer(vktsim::demoSlotImages());
  const SlotTransferResult r = writeAllSlots(*f.session, f.buffer, f.view);
  EXPECT_FALSE(r.ok());
  // One unanswered write is enough to stop, unlike the read, which goes on until three requests in
  // a row stay unanswered.
  EXPECT_EQ(f.commandsWith(0x11).size(), 1);
  EXPECT_EQ(f.prompter.shown, QStringList{"Error on saving!"});
  EXPECT_EQ(r.message, "Slot 1: Timeout: Device doesn't respond! slots 1 to 63 were not written.");
}

TEST(WriteAllSlots, LinkLostMidWriteEndsInsteadOfWaitingForever) {
  SlotFixture f;
  f.fillBuffer(vktsim::demoSlotImages());
  int acks = 0;
  // After the third acknowledge the link goes down, as the link reports it.
  QObject::connect(f.session.get(), &Session::stateChanged, [&] {
    // The && chain raises acks only for a state that is an acknowledged reply. Testing for exactly
    // 3 drops the link once, even if setWlan() makes the signal fire again from inside this
    // handler.
    if (f.session->exchangeState() == ExchangeState::Replied && f.session->replyCode() == reply::kAck && ++acks == 3)
      f.session->setWlan(false);
  });
  const SlotTransferResult r = writeAllSlots(*f.session, f.buffer, f.view);
  EXPECT_FALSE(r.ok());
  // The third slot still counts, as its acknowledge had arrived before the link went down.
  EXPECT_EQ(r.slotsDone, 3);
  EXPECT_EQ(r.message, "The link to the receiver was lost; slots 4 to 63 were not written.");
  EXPECT_EQ(f.prompter.shown, QStringList{"Error on saving!"});
}

TEST(ClearAllSlots, AnsweredNoSendsNothing) {
  SlotFixture f;
  // Scripts the user's reply to the confirmation question; the clear must ask before it sends a
  // command.
  f.prompter.answers = {false};
  EXPECT_FALSE(clearAllSlots(*f.session, f.view).ok());
  EXPECT_EQ(f.prompter.asked, QStringList{"Wirklich alle Speicherplätze im VKT33 löschen?"});
  EXPECT_TRUE(f.commandsWith(0x11).isEmpty());
}

TEST(ClearAllSlots, SendsZeroImagesAndLeavesBufferAndGridAlone) {
  SlotFixture f;
  f.prompter.answers = {true};
  f.fillBuffer(vktsim::demoSlotImages());
  // A marker that matches no demo name, so a grid that was cleared or refilled would show.
  f.view.setCellText(slotcol::kName, 4, "bleibt");
  EXPECT_TRUE(clearAllSlots(*f.session, f.view).ok());
  const auto writes = f.commandsWith(0x11);
  ASSERT_EQ(writes.size(), 63);
  // Each command is 1 + 1 + 2 + 256 = 260 bytes, the same layout as a normal write with an image
  // of zeros.
  for (int s = 1; s <= 63; ++s)
    EXPECT_EQ(writes[s - 1], QByteArray("\x11", 1) + char(s) + QByteArray(2 + 256, '\0')) << s;
  EXPECT_EQ(f.simImages(), QByteArray(16128, '\0'));
  // The clear is not given the buffer at all, so the images stay there although the device now
  // holds zeros.
  EXPECT_EQ(f.buffer.data(), vktsim::demoSlotImages());
  EXPECT_EQ(f.view.cellText(slotcol::kName, 4), "bleibt");
  EXPECT_EQ(f.view.byteCounts.last(), "16128  OK!");
}

TEST(ClearAllSlots, RefusalUsesItsOwnText) {
  SlotFixture f;
  f.prompter.answers = {true};
  // The first zero image is accepted and the second refused, hence two commands. The box differs
  // from the "Error on saving!" that writeAllSlots shows for the same reply.
  f.configure([](vktsim::MemorySim& m) { m.terminalAt = 2; });
  EXPECT_FALSE(clearAllSlots(*f.session, f.view).ok());
  EXPECT_EQ(f.prompter.shown, QStringList{"Fehler beim Speichern!"});
  EXPECT_EQ(f.commandsWith(0x11).size(), 2);
}

TEST(SlotTransfers, NothingStartsWithoutTheLink) {
  SlotFixture f;
  f.session->setWlan(false);
  f.fillBuffer(vktsim::demoSlotImages());
  // The buffer is complete and the question would be answered yes, so the missing link is the one
  // reason left for each transfer to fail.
  f.prompter.answers = {true};
  EXPECT_FALSE(readAllSlots(*f.session, f.buffer, f.view).ok());
  EXPECT_FALSE(writeAllSlots(*f.session, f.buffer, f.view).ok());
  EXPECT_FALSE(clearAllSlots(*f.session, f.view).ok());
  EXPECT_TRUE(f.sim.commands().isEmpty());
  // The transfers must give up before they touch the view or the prompter: no status line and no
  // message box.
  EXPECT_TRUE(f.view.statusLines.isEmpty());
  EXPECT_TRUE(f.prompter.shown.isEmpty());
}

}  // namespace

namespace {

TEST(SlotFaultOption, ParsesKindAndRequest) {
  // The same object takes all four options, which also shows that each kind sets its own field and
  // leaves the earlier ones alone.
  vktsim::MemorySim m;
  EXPECT_TRUE(vktsim::applySlotFault(m, "silent:5"));
  EXPECT_TRUE(vktsim::applySlotFault(m, "terminal:63"));
  EXPECT_TRUE(vktsim::applySlotFault(m, "size:1"));
  EXPECT_TRUE(vktsim::applySlotFault(m, "number:9"));
  // The extra parentheses are needed: without them the preprocessor would split the macro
  // arguments at the commas inside the braces.
  EXPECT_EQ((std::array<int, 4>{m.silentAt, m.terminalAt, m.wrongSizeAt, m.badNumberAt}),
            (std::array<int, 4>{5, 63, 1, 9}));
  // Accepted request numbers run from 1 to 63, so 0 and 64 fail just outside. The others lack a
  // number, have one that does not parse, name an unknown kind or carry a part too many.
  for (const char* bad : {"silent", "silent:0", "silent:64", "silent:x", "loud:3", "silent:3:4", ""})
    EXPECT_FALSE(vktsim::applySlotFault(m, bad)) << bad;
}

}  // namespace
