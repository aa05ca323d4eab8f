/*
 * Feeds hand-written and random frames to a Session and checks which handler gets their records
 * and what reply, version text and messages result. Walk supplies the common setup: a session
 * already waiting for a reply, with counting handlers hooked into its router. A test first sets
 * the routing, through the page shown, a claim or expected versions, then dispatches a frame and
 * reads the counters and the session's state. A claim has to be held in a variable while the frame
 * is dispatched, because the route ends with its token.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <optional>

#include "link/framing.h"
#include "link/session.h"
#include "scripted_prompter.h"

using vkt::Session;
using vkttest::ScriptedPrompter;

namespace {

// The handlers capture this, so a Walk has to stay where it was constructed; a copy's hooks would
// still count into the original.
struct Walk {
  ScriptedPrompter prompter;
  Session s{nullptr, &prompter};
  int slotRecords = 0;
  QList<quint32> recorderWords;
  int scanFrames = 0;
  // Declared last and so destroyed first: the tokens are gone before the session whose router
  // issued them and before the counters the handlers write to.
  struct {
    vkt::HookToken<vkt::FrameRouter::SlotHandler> slot;
    vkt::HookToken<vkt::FrameRouter::RecorderHandler> recorder;
    vkt::HookToken<vkt::FrameRouter::ScanHandler> scan;
  } hooks;
  Walk() {
    hooks.slot = s.router().hookSlots([this](const unsigned char*) { ++slotRecords; });
    // A stand-in Recorder dispatch: every record is a 4-byte plain reply.
    hooks.recorder = s.router().hookRecorder([this](const unsigned char* p, std::size_t) {
      // Setting the reply for every record means the last one wins: the words 0x112, 0, 0x55 leave
      // 0x55 as the reply code.
      recorderWords << qFromLittleEndian<quint32>(p);
      s.setReply(int(qFromLittleEndian<quint32>(p)));
      return std::size_t(4);
    });
    // Counts frames, not records, and sets no reply, so an exchange whose frame went to the scan
    // handler is still waiting afterwards.
    hooks.scan = s.router().hookScan([this](const unsigned char*, std::size_t) { ++scanFrames; });
    // Starting from Waiting lets a test tell a frame that set no reply (-1 from replyOrWaiting)
    // from one that acknowledged with code 0.
    s.setExchangeState(vkt::ExchangeState::Waiting);
    s.setAwaitingReply(true);
  }
  // The hex is in wire order, low byte first: "55000000" is the word 0x55, and "02000500" is
  // 0x00050002.
  void frame(const char* hex) { s.dispatchFrame(QByteArray::fromHex(hex)); }
};

// The receiver's code when it replied, -1 while the exchange still waits, -2 for anything else.
int replyOrWaiting(const vkt::Session& s) {
  if (s.exchangeState() == vkt::ExchangeState::Waiting) return -1;
  // Progress, the state a slot record leaves, comes out as -2, so it can't pass for a reply code.
  return s.exchangeState() == vkt::ExchangeState::Replied ? s.replyCode() : -2;
}

}  // namespace

struct GenericCase {
  const char* name;
  const char* payloadHex;
  int reply;  // replyOrWaiting()
  // Stays true after an acknowledge, 0x55 or 0x5a, since more may follow; a terminal code clears
  // it.
  bool awaiting;
  const char* versionText;
};

class GenericDispatch : public ::testing::TestWithParam<GenericCase> {};

TEST_P(GenericDispatch, SetsReplyVariables) {
  const auto& c = GetParam();
  Walk w;
  w.frame(c.payloadHex);
  EXPECT_EQ(replyOrWaiting(w.s), c.reply);
  EXPECT_EQ(w.s.awaitingReply(), c.awaiting);
  EXPECT_EQ(w.s.versionText(), QString::fromLatin1(c.versionText));
  EXPECT_TRUE(w.prompter.shown.isEmpty());
}

// The code is the low byte of a little-endian word: 00ff1234 is still code 0. A skip of code 2
// takes four bytes, while c0 and a version (12) take eight, so each of those cut short ends the
// walk and leaves the reply as it was. In terminal_ends_frame the acknowledge after code 3 is not
// read, or the reply would be 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, GenericDispatch,
    ::testing::Values(
        GenericCase{"ack", "00000000", 0, true, ""}, GenericCase{"ack_ignores_upper_bits", "00ff1234", 0, true, ""},
        GenericCase{"software", "55000000", 85, true, ""}, GenericCase{"factory", "5a000000", 90, true, ""},
        GenericCase{"skips_only", "02000000c0000000ffffffff", -1, true, ""},
        GenericCase{"ack_skip_word_skip_pair", "0000000002000000c0000000aabbccdd", 0, true, ""},
        GenericCase{"software_then_version", "550000001203000001001200", 85, true, "LAN V03; VKT0001 V012"},
        GenericCase{"version_low_byte_only", "120100000100120000000000", 0, true, "LAN V01; VKT0001 V012"},
        GenericCase{"terminal_ends_frame", "0300000000000000", 3, false, ""},
        GenericCase{"terminal_refusal_6", "06000000550000001203000001001200", 6, false, ""},
        GenericCase{"unknown_code_is_terminal", "7f000000", 127, false, ""},
        GenericCase{"skip_pair_cut_short_ends_walk", "c0000000", -1, true, ""},
        GenericCase{"version_cut_short_ends_walk", "55000000120300000100", 85, true, ""},
        GenericCase{"trailing_bytes_ignored", "00000000aabbcc", 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct VersionCase {
  std::uint8_t lan;
  std::uint16_t ident;
  std::uint16_t software;
  const char* text;
};

class VersionText : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionText, Formats) {
  const auto& c = GetParam();
  // Builds the eight-byte record: code 0x12, the LAN byte, two zero bytes, then ident and
  // software, each as a little-endian 16-bit number.
  QByteArray r = QByteArray::fromHex("12");
  r.append(char(c.lan));
  r.append(2, '\0');
  vkt::appendLe16(r, c.ident);
  vkt::appendLe16(r, c.software);
  EXPECT_EQ(vkt::ReceiverVersions::fromRecord(reinterpret_cast<const unsigned char*>(r.constData())).text(),
            QString::fromLatin1(c.text));
}

// The software number is printed in hex with at least three digits and as a signed 16-bit value:
// 0x012 gives 012 and 0x7FFF gives 7FFF, but from 0x8000 on the sign extends to 32 bits and gives
// FFFF8000.
INSTANTIATE_TEST_SUITE_P(Table, VersionText,
                         ::testing::Values(VersionCase{0x03, 0x0001, 0x012, "LAN V03; VKT0001 V012"},
                                           VersionCase{0x0A, 0x0001, 0x0FF, "LAN V0A; VKT0001 V0FF"},
                                           VersionCase{0xFF, 0xABCD, 0x000, "LAN VFF; VKTABCD V000"},
                                           VersionCase{0x00, 0x0000, 0x1000, "LAN V00; VKT0000 V1000"},
                                           VersionCase{0x00, 0x0000, 0x7FFF, "LAN V00; VKT0000 V7FFF"},
                                           VersionCase{0x00, 0x0000, 0x8000, "LAN V00; VKT0000 VFFFF8000"},
                                           VersionCase{0x00, 0x0000, 0xFFFF, "LAN V00; VKT0000 VFFFFFFFF"}));

// At exactly 256 bytes the frame is one slot record. The 0x01 filler is not walked as further
// codes, and the state becomes Progress instead of Replied.
TEST(FrameWalk, SlotRecordOfTheRightSizeGoesToTheSlotHandler) {
  Walk w;
  QByteArray rec(256, '\x01');
  rec[0] = 0x10;
  w.s.dispatchFrame(rec);
  EXPECT_EQ(w.slotRecords, 1);
  EXPECT_EQ(w.s.exchangeState(), vkt::ExchangeState::Progress);
  EXPECT_TRUE(w.prompter.shown.isEmpty());
}

TEST(FrameWalk, SlotRecordOfAWrongSizeWarnsOnceAndWalksOn) {
  Walk w;
  QByteArray rec(260, '\0');  // the words after the code word are acknowledges
  rec[0] = 0x10;
  // A 0x55 at the third word, followed by acknowledges. The final reply of 0 shows the walk went
  // past both the bad slot record and this word, as each later acknowledge replaces the code.
  rec[8] = 0x55;
  w.s.dispatchFrame(rec);
  EXPECT_EQ(w.slotRecords, 0);
  EXPECT_EQ(w.prompter.shown, QStringList{QStringLiteral("Error on reading!")});
  EXPECT_EQ(replyOrWaiting(w.s), 0);
}

TEST(FrameWalk, RecorderPageTakesEveryRecordWhileNoOperationRuns) {
  Walk w;
  w.s.router().setRecorderPageShown(true);
  w.frame("120100000000000055000000");
  EXPECT_EQ(w.recorderWords, (QList<quint32>{0x112, 0, 0x55}));
  EXPECT_EQ(replyOrWaiting(w.s), 0x55);
  EXPECT_EQ(w.s.versionText(), QString()) << "a version reply on the Recorder page is a plain reply";
}

// Where a frame's records go: the running operation's route wins over the page shown.
struct RouteCase {
  const char* name;
  bool recorderPage;
  // Empty means that no operation runs, and the page shown alone decides.
  std::optional<vkt::FrameRouter::Route> claimed;
  int recorderWords, scanFrames, reply;
};

class FrameRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(FrameRoutes, ReachTheRunningOperation) {
  const auto& c = GetParam();
  Walk w;
  w.s.router().setRecorderPageShown(c.recorderPage);
  // Declared outside the if so that a claim lasts until the frame has been dispatched; without one
  // the token stays empty.
  vkt::HookToken<vkt::FrameRouter::RouteSlot> claim;
  if (c.claimed) claim = w.s.router().claim(*c.claimed);
  w.frame("55000000");
  EXPECT_EQ(w.recorderWords.size(), c.recorderWords);
  EXPECT_EQ(w.scanFrames, c.scanFrames);
  EXPECT_EQ(replyOrWaiting(w.s), c.reply);
}

using Route = vkt::FrameRouter::Route;
// The one word 0x55 sets the reply on the generic and the Recorder route alike, so only the
// counters tell these apart. A scan leaves the reply at -1.
INSTANTIATE_TEST_SUITE_P(Table, FrameRoutes,
                         ::testing::Values(RouteCase{"IdleOtherPage", false, std::nullopt, 0, 0, 0x55},
                                           RouteCase{"IdleRecorderPage", true, std::nullopt, 1, 0, 0x55},
                                           RouteCase{"GenericOnRecorderPage", true, Route::Generic, 0, 0, 0x55},
                                           RouteCase{"ScanOnRecorderPage", true, Route::Scan, 0, 1, -1},
                                           RouteCase{"ScanOtherPage", false, Route::Scan, 0, 1, -1},
                                           RouteCase{"RecorderOtherPage", false, Route::Recorder, 1, 0, 0x55}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameWalk, TheClaimEndsWithItsToken) {
  Walk w;
  w.s.router().setRecorderPageShown(true);
  {
    const auto claim = w.s.router().claim(Route::Scan);
    EXPECT_TRUE(w.s.router().claimed());
  }
  EXPECT_FALSE(w.s.router().claimed());
  // With the claim gone the page shown decides again, so the word reaches the Recorder handler.
  w.frame("55000000");
  EXPECT_EQ(w.recorderWords.size(), 1);
}

// An exception to the claim's precedence: a Generic claim keeps 0x55 from the Recorder handler,
// but a word with low byte 2 still gets there while the Recorder page is shown.
TEST(FrameWalk, AGripMoveOnTheRecorderPageMovesTheGripWhileAProbeOrCopyRuns) {
  for (const Route r : {Route::Generic, Route::Recorder}) {
    Walk w;
    w.s.router().setRecorderPageShown(true);
    const auto claim = w.s.router().claim(r);
    w.frame("02000500");
    EXPECT_EQ(w.recorderWords, QList<quint32>{0x00050002}) << int(r);
  }
}

// The grip move exception must not apply to a scan, or column 2 would be lost from the picture and
// land in the Recorder handler.
TEST(FrameWalk, AScanOnTheRecorderPageTakesColumnTwo) {
  Walk w;
  w.s.router().setRecorderPageShown(true);
  const auto claim = w.s.router().claim(Route::Scan);
  w.frame("0200aabbccddeeff");  // column 2: its number reads like a grip move
  EXPECT_EQ(w.scanFrames, 1);
  EXPECT_TRUE(w.recorderWords.isEmpty());
}

TEST(FrameWalk, VersionsAskedForAreTheVersionsOnTheRecorderPage) {
  Walk w;
  w.s.router().setRecorderPageShown(true);
  // Has to come before the frame: it lets one version record through to the version text, and that
  // record uses it up.
  w.s.router().expectVersions();
  w.frame("1203000001001200");
  EXPECT_EQ(w.s.versionText(), QStringLiteral("LAN V03; VKT0001 V012"));
  EXPECT_TRUE(w.recorderWords.isEmpty());
  EXPECT_FALSE(w.s.router().versionsExpected()) << "once";
  w.frame("1203000001001200");
  // The eight bytes count as two records, because the Recorder handler takes four at a time.
  EXPECT_EQ(w.recorderWords.size(), 2) << "a second one is the page's plain replies again";
}

// Seeded, so that a failure repeats; the fuzz target fuzz_framewalk walks arbitrary frames further.
TEST(FrameWalk, ArbitraryFramesReachTheHandlerOfTheirRouting) {
  // One session takes all the frames, so a route or state left behind by one frame would show in
  // the totals of later ones.
  Walk w;
  QRandomGenerator rng(20240613);
  qsizetype recorderWords = 0, scanFrames = 0;
  for (int i = 0; i < 20000; ++i) {
    // Lengths run from 1 to 599 bytes, so frames shorter than one word and frames with a cut-off
    // last word both occur.
    QByteArray f(int(rng.bounded(1, 600)), '\0');
    for (auto& b : f) b = char(rng.bounded(256));
    // Puts the slot code first in every seventh frame; as 7 and 3 share no factor, this falls on
    // all three routings in turn.
    if (i % 7 == 0) f[0] = 0x10;
    w.s.router().setRecorderPageShown(i % 3 == 1);
    vkt::HookToken<vkt::FrameRouter::RouteSlot> claim;
    // The token ends with each pass of the loop, so the next frame starts unclaimed.
    if (i % 3 == 2) claim = w.s.router().claim(Route::Scan);
    w.s.dispatchFrame(f);
    // Whole division drops the cut-off tail: 599 bytes count as 149 records.
    if (i % 3 == 1) recorderWords += f.size() / 4;  // every whole record, in four-byte steps
    if (i % 3 == 2) scanFrames += f.size() >= 4;    // the whole frame, once
  }
  EXPECT_EQ(w.recorderWords.size(), recorderWords);
  EXPECT_EQ(w.scanFrames, scanFrames);
  // The generic walk's only message is the one for a slot record of the wrong size.
  w.prompter.shown.removeAll(QStringLiteral("Error on reading!"));
  EXPECT_TRUE(w.prompter.shown.isEmpty()) << w.prompter.shown.join(QLatin1Char('|')).toStdString();
}
