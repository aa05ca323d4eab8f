/*
 * Runs vkt::DisplayScan against the emulator and checks both ends: the view and the picture here,
 * the bytes and the log there. Most tests do a whole scan with run() or runDisplayScan(); the
 * others put the session into the waiting state themselves and call handleScanFrame() and
 * acknowledge() by hand, which fixes the order of frames and passes. A column frame is a 16-bit
 * little-endian index and one pixel byte per row, so its length E is the height plus 2; a frame of
 * four bytes is the status word. Each column drawn is answered with one zero byte in the next
 * acknowledge pass.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>
#include <numeric>

#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "display/displayscan.h"
#include "display_compare.h"
#include "link/framing.h"
#include "scan_support.h"
#include "scripted_prompter.h"

using namespace vkttest;
using vkt::ScanArea;

namespace {

// A copy of the emulator's screen: one byte per pixel, row by row, with width as the length of a
// row.
struct Screen {
  QByteArray pixels;
  int width = 0;
};

Screen simScreen(vktsim::Simulator& sim) {
  Screen s;
  sim.withDevice([&](vktsim::SimDevice& d) {
    // An empty screen is filled in the device itself, so that the emulator and the comparison use
    // the same pixels. Left empty, it would compare as pixel 0 everywhere.
    if (d.display.config.screen.isEmpty()) d.display.config.screen = vktsim::demoScreen(d.display.config.screenWidth);
    s.pixels = d.display.config.screen;
    s.width = d.display.config.screenWidth;
  });
  return s;
}

// Returns a fresh copy on each call, so a spinUntil() condition that calls it sees the log grow.
vktsim::DisplayLog simLog(vktsim::Simulator& sim) {
  vktsim::DisplayLog log;
  sim.withDevice([&](vktsim::SimDevice& d) { log = d.display.log; });
  return log;
}

// Compares the picture from (5, 5) with the screen from (a.x, a.y). For an area at y = 93 on a
// screen 800 wide, the first byte compared is 93 * 800 = 74400.
int differingPixels(const QImage& img, const Screen& s, const ScanArea& a) {
  return vkttest::differingPixels(img, s.pixels, s.width, a.x, a.y, a.w, a.h);
}

}  // namespace

TEST(DisplayScan, FullWvgaScanCopiesTheScreenAndSavesIt) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 800, 480};
  RecordingScanView view(area.w);
  // Built by hand instead of through runDisplayScan(), because acknowledgements() is read after
  // the run.
  vkt::DisplayScan scan(*c.session, image, area, view);
  const vkt::Result r = scan.run();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.message, QStringLiteral("All data received!"));
  EXPECT_TRUE(c.prompter.shown.isEmpty()) << "the scan shows no box of its own";
  EXPECT_EQ(view.counters.last(), 800);
  EXPECT_EQ(view.progress.last(), 100);
  // The picture is hidden while the columns come in and shown again at the end; the running flag
  // goes the other way.
  EXPECT_EQ(view.shown, (QList<bool>{false, true}));
  EXPECT_EQ(view.running, (QList<bool>{true, false}));
  EXPECT_FALSE(c.session->router().claimed()) << "the scan has let go of the records";
  EXPECT_FALSE(c.session->replyTimer().isActive());
  // One continue byte per column, the last one included.
  ASSERT_TRUE(spinUntil([&] { return simLog(c.sim).continueBytes == 800; }));
  EXPECT_TRUE(simLog(c.sim).complete);
  const auto& acks = scan.acknowledgements();
  // Each entry is the number of bytes sent in one pass. How columns fall into passes depends on
  // timing, so only the sum is fixed.
  EXPECT_EQ(std::accumulate(acks.begin(), acks.end(), 0), 800);
  EXPECT_EQ(acks.front(), 0);  // the first pass only restarts the reply timer

  const Screen screen = simScreen(c.sim);
  EXPECT_EQ(differingPixels(image.image(), screen, area), 0);

  // The saved file shows the same picture, border included.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screen.BMP"));
  ASSERT_TRUE(vkt::saveBmpFile(image, path));
  const QImage saved = QImage(path, "BMP").convertToFormat(QImage::Format_RGB888);
  // The area plus a border of 5 pixels on each side: 800 + 10 by 480 + 10.
  ASSERT_EQ(saved.size(), QSize(810, 490));
  EXPECT_EQ(differingPixels(saved, screen, area), 0);
  // This point and the next lie in the border, which covers columns 0 to 4 and 805 to 809, rows 0
  // to 4 and 485 to 489.
  EXPECT_EQ(saved.pixelColor(2, 2), QColor(Qt::black));
  EXPECT_EQ(saved.pixelColor(807, 487), QColor(Qt::black));
}

TEST(DisplayScan, VgaAreaInRedFrameLeavesThePictureBeyondTheControl) {
  Connected c;
  c.sim.withDevice([](vktsim::SimDevice& d) {
    d.display.config.screenWidth = 640;
    d.display.config.columnsAhead = 16;
  });
  vkt::DisplayImage image;
  image.image().fill(QColor(0, 0, 200));  // an earlier picture
  image.setFrameColour(Qt::red);
  // 640 + 10 by 480 + 10: the area with its border, which leaves columns 650 to 809 of the picture
  // alone.
  image.fillControl(650, 490);  // the frame colour choice with the Full VGA control
  const ScanArea area{0, 0, 640, 480};
  RecordingScanView view(area.w);
  ASSERT_TRUE(vkt::runDisplayScan(*c.session, image, area, view).ok());
  const Screen screen = simScreen(c.sim);
  EXPECT_EQ(differingPixels(image.image(), screen, area), 0);
  const QImage& img = image.image();
  // One point in each part of the border, with both outer corners; (645, 5) is the first column
  // right of the scanned area.
  for (QPoint p : {QPoint(0, 0), QPoint(4, 300), QPoint(645, 5), QPoint(649, 489), QPoint(300, 486)})
    EXPECT_EQ(img.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
  // Picture columns 650 to 809 keep their earlier pixels.
  EXPECT_EQ(img.pixelColor(650, 100), QColor(0, 0, 200));
  EXPECT_EQ(img.pixelColor(809, 489), QColor(0, 0, 200));
}

TEST(DisplayScan, DiagramAreaTakesItsRowsFromY) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{0, 93, 520, 387};
  RecordingScanView view(area.w);
  ASSERT_TRUE(vkt::runDisplayScan(*c.session, image, area, view).ok());
  // After the first byte come x, y, width and height, low byte first: 0, 93 = 0x005d, 520 = 0x0208
  // and 387 = 0x0183.
  EXPECT_EQ(simLog(c.sim).lastRequest.toHex(' '), QByteArray("08 00 00 5d 00 08 02 83 01 00"));
  EXPECT_EQ(differingPixels(image.image(), simScreen(c.sim), area), 0);
}

TEST(DisplayScan, TwoColumnsInOnePassAreAnsweredInOneWrite) {
  Connected c;
  // The receiver accepts and then stays quiet; the test hands the session two columns at once.
  c.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.silentAfterColumns = 0; });
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 4, 6};  // E = 8
  RecordingScanView view(area.w);
  vkt::DisplayScan scan(*c.session, image, area, view);
  // Builds a column frame of 2 + 6 = 8 bytes, the length this area's height asks for.
  auto column = [](int index, std::uint8_t pixel) {
    QByteArray p;
    vkt::appendLe16(p, std::uint16_t(index));
    p.append(6, char(pixel));
    return p;
  };
  bool posted = false;
  int zeros = 0;
  view.onColumn = [&](int k) {
    // The counter shows 0 twice before any column: once at the start and once for the status word.
    // Only the second time is the scan ready to take columns.
    if (k != 0 || ++zeros != 2 || posted) return;  // the status word: now queue two columns for one pass
    posted = true;
    // Both calls are queued before the event loop runs again, so both columns are handled before
    // the next acknowledge pass, which then has two to answer.
    for (int i = 0; i < 2; ++i)
      QMetaObject::invokeMethod(
          c.session.get(), [&, i] { c.session->dispatchFrame(column(i, 0x03)); }, Qt::QueuedConnection);
    // The area has four columns and only two ever come, so the test ends the wait itself.
    QTimer::singleShot(200, c.session.get(), [&] { vkt::cancelDisplayScan(*c.session); });
  };
  scan.run();
  EXPECT_EQ(view.counters, (QList<int>{0, 0, 1, 2}));
  ASSERT_GE(scan.acknowledgements().size(), 2u);
  // Entry 0 belongs to the pass after the status word, which sends nothing; entry 1 answers both
  // columns together.
  EXPECT_EQ(scan.acknowledgements()[1], 2);
  ASSERT_TRUE(spinUntil([&] { return simLog(c.sim).cancels == 1; }));
  const QByteArray got = c.sim.received();
  EXPECT_EQ(got.mid(10).toHex(' '), QByteArray("00 00 0a"));  // after the request: both bytes, then the cancel
  // Column 1, row 5 of the area: the last pixel of the second column, which shows that it was
  // drawn to its end.
  EXPECT_EQ(image.image().pixelColor(6, 10), QColor(Qt::red));
}

TEST(DisplayScan, OneColumnAreaIsCompleteWithAFullBar) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{10, 20, 1, 30};
  RecordingScanView view(area.w);
  ASSERT_TRUE(vkt::runDisplayScan(*c.session, image, area, view).ok());
  // Index 0 is the first column and the last one too, so the bar goes from empty to full in one
  // step.
  EXPECT_EQ(view.progress, (QList<int>{0, 100}));
  EXPECT_EQ(view.counters.last(), 1);
  EXPECT_EQ(differingPixels(image.image(), simScreen(c.sim), area), 0);
}

TEST(DisplayScan, AFallingColumnCounterSendsNoNegativeCount) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 10, 6};
  RecordingScanView view(area.w);
  vkt::DisplayScan scan(*c.session, image, area, view);
  auto column = [](int index) {
    QByteArray p;
    vkt::appendLe16(p, std::uint16_t(index));
    p.append(6, '\x1c');
    return p;
  };
  // There is no run() here, so the session gets by hand the state that handleScanFrame() expects
  // during a scan.
  c.session->setAwaitingReply(true);
  c.session->setExchangeState(vkt::ExchangeState::Waiting);
  // The temporary frame lives until the end of this statement, so the pointer is valid for the
  // whole call.
  scan.handleScanFrame(reinterpret_cast<const unsigned char*>(column(5).constData()), 8);
  scan.acknowledge();
  scan.handleScanFrame(reinterpret_cast<const unsigned char*>(column(2).constData()), 8);
  scan.acknowledge();
  // The counter shows the index plus one: 5 gives 6, then 2 gives 3. Counting the answers from
  // that difference would give 3 - 6 = -3.
  EXPECT_EQ(view.counters, (QList<int>{6, 3}));
  // One byte per column drawn, whatever the counter did.
  EXPECT_EQ(scan.acknowledgements(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(spinUntil([&] { return c.sim.received() == QByteArray(2, '\0'); }));
}

// One row of the table below: the fault set in the emulator before the scan, then the exchange
// state, outcome and message the scan must end with. The name becomes part of the test's name, so
// it must be unique and made of letters and digits.
struct FailureCase {
  const char* name;
  std::function<void(vktsim::DisplayConfig&)> fault;
  vkt::ExchangeState state;
  vkt::Outcome outcome;
  const char* message;
};

class ScanFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScanFailure, EndsWithItsMessageAndKeepsTheColumnsDrawn) {
  // Shortens the reply time-out, which the rows with a silent receiver wait out in full.
  ScopedTimeScale fast(0.05);
  const FailureCase& fc = GetParam();
  Connected c;
  c.sim.withDevice([&](vktsim::SimDevice& d) { fc.fault(d.display.config); });
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 800, 480};
  RecordingScanView view(area.w);
  const vkt::Result r = vkt::runDisplayScan(*c.session, image, area, view);
  // The state is checked beside the message because several rows share one text: a refusal and a
  // broken frame read the same to the user.
  EXPECT_EQ(c.session->exchangeState(), fc.state) << vkt::exchangeStateName(c.session->exchangeState());
  EXPECT_EQ(r.outcome, fc.outcome) << vkt::outcomeName(r.outcome);
  EXPECT_EQ(r.message, QString::fromUtf8(fc.message));
  EXPECT_TRUE(c.prompter.shown.isEmpty()) << "the scan shows no box of its own";
  EXPECT_FALSE(c.session->router().claimed()) << "the scan has let go of the records";
  EXPECT_FALSE(c.session->awaitingReply());
  // Even after a failure the view must end as not running and with the picture visible, so that
  // the columns already drawn can be seen.
  EXPECT_EQ(view.running.last(), false);
  EXPECT_EQ(view.shown.last(), true);
  // The link stays usable: a later scan works.
  c.sim.withDevice([](vktsim::SimDevice& d) { d.display.config = {}; });
  c.prompter.shown.clear();
  // The second scan is meant to succeed, so it gets real time. The two scales are undone in
  // reverse order: first back to 0.05, then to the value before the test.
  ScopedTimeScale normal(1.0);
  RecordingScanView small(20);
  EXPECT_TRUE(vkt::runDisplayScan(*c.session, image, {0, 0, 20, 10}, small).ok());
}

// The rows cover three ways to fail. A status word other than 0 is still a reply, so the state is
// Replied; a wrong length or an index outside the width breaks the exchange; silence, before or
// after the acceptance, lets the reply timer run out.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScanFailure,
    ::testing::Values(FailureCase{"Refused", [](auto& d) { d.statusWord = 3; }, vkt::ExchangeState::Replied,
                                  vkt::Outcome::Refused, "Device doesn't respond!"},
                      FailureCase{"WrongLength", [](auto& d) { d.wrongLengthAtColumn = 7; }, vkt::ExchangeState::Broken,
                                  vkt::Outcome::Failed, "Device doesn't respond!"},
                      FailureCase{"IndexBeyondWidth", [](auto& d) { d.badIndexAtColumn = 0; },
                                  vkt::ExchangeState::Broken, vkt::Outcome::Failed, "Device doesn't respond!"},
                      FailureCase{"SilentAfterAccepting", [](auto& d) { d.silentAfterColumns = 20; },
                                  vkt::ExchangeState::TimedOut, vkt::Outcome::Timeout,
                                  "Timeout: Device doesn't respond!"},
                      FailureCase{"NoAnswer", [](auto& d) { d.answerScan = false; }, vkt::ExchangeState::TimedOut,
                                  vkt::Outcome::Timeout, "Timeout: Device doesn't respond!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayScan, SilenceKeepsTheColumnsDrawnSoFar) {
  ScopedTimeScale fast(0.05);
  Connected c;
  c.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.silentAfterColumns = 20; });
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 800, 480};
  RecordingScanView view(area.w);
  vkt::runDisplayScan(*c.session, image, area, view);
  EXPECT_EQ(view.counters.last(), 20);
  // Only the 20 columns that arrived are compared, though the scan asked for 800.
  EXPECT_EQ(differingPixels(image.image(), simScreen(c.sim), {0, 0, 20, 480}), 0);
}

TEST(DisplayScan, WithoutTheLinkTheControlIsFilledAndNothingSent) {
  Connected c;
  // Takes the link away from the session while the emulator keeps running, so anything sent by
  // mistake could still be seen there.
  c.session->setWlan(false);
  vkt::DisplayImage image;
  image.image().fill(Qt::white);
  image.setFrameColour(Qt::green);
  RecordingScanView view(100);
  EXPECT_EQ(vkt::runDisplayScan(*c.session, image, {0, 0, 100, 50}, view).message,
            QStringLiteral("No connection available!"));
  // The control is 100 + 10 by 50 + 10 pixels, so (109, 59) is its last pixel and the next two
  // points lie just outside it, to the right and below.
  EXPECT_EQ(image.image().pixelColor(109, 59), QColor(Qt::green));
  EXPECT_EQ(image.image().pixelColor(110, 59), QColor(Qt::white));
  EXPECT_EQ(image.image().pixelColor(109, 60), QColor(Qt::white));
  // The view was not told of a start, so it needs no matching end.
  EXPECT_TRUE(view.running.isEmpty());
  // Gives anything still queued a chance to go out before the check that nothing was received.
  QCoreApplication::processEvents();
  EXPECT_TRUE(c.sim.received().isEmpty());
}

TEST(DisplayScan, CancelStopsTheReceiverAndEndsTheWait) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 800, 480};
  RecordingScanView view(area.w);
  view.onColumn = [&](int k) {
    // Put off to the event loop, so the cancel arrives between frames, as a click would, and not
    // inside the handling of column 10.
    if (k == 10) QTimer::singleShot(0, c.session.get(), [&] { vkt::cancelDisplayScan(*c.session); });
  };
  const vkt::Result r = vkt::runDisplayScan(*c.session, image, area, view);
  EXPECT_EQ(r.outcome, vkt::Outcome::Cancelled);
  // The user's own click is not blamed on the receiver.
  EXPECT_EQ(r.message, QStringLiteral("Scan cancelled."));
  ASSERT_TRUE(spinUntil([&] { return simLog(c.sim).cancels == 1; }));
  // The receiver really stopped early; a cancel that only ended the wait on this side would let it
  // go on sending.
  EXPECT_LT(simLog(c.sim).columnsSent, 800);
  EXPECT_FALSE(c.session->router().claimed()) << "the scan has let go of the records";
}

// A scan stopped by Cancel or by a broken column while the receiver has columns in flight: the next scan,
// started at once, gets its own columns and completes.
TEST(DisplayScan, AnEarlyEndLeavesTheLinkCleanForTheNextScan) {
  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "broken");
    Connected c;
    // Lets the emulator send well ahead of the answers, so that columns are still on their way
    // when the first scan ends.
    c.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.columnsAhead = 64; });
    vkt::DisplayImage image;
    const ScanArea area{0, 0, 800, 480};
    RecordingScanView first(area.w);
    // Both endings happen inside the handling of a column, with later ones possibly received
    // already.
    first.onColumn = [&](int k) {
      if (k != 10) return;
      if (cancel)
        vkt::cancelDisplayScan(*c.session);
      else
        first.width = 5;  // the next column lies past the field's width: broken
    };
    EXPECT_EQ(vkt::runDisplayScan(*c.session, image, area, first).outcome,
              cancel ? vkt::Outcome::Cancelled : vkt::Outcome::Failed);
    // Started with no wait in between: a column left over from the first scan would be taken for
    // one of this scan's and upset its count or its end.
    RecordingScanView second(area.w);
    const vkt::Result r = vkt::runDisplayScan(*c.session, image, area, second);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.message, QStringLiteral("All data received!"));
    EXPECT_EQ(second.counters.last(), 800);
  }
}

TEST(DisplayScan, AFrameAfterSomethingElseEndedTheWaitIsNotReadAsAColumn) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 800, 480};
  RecordingScanView view(area.w);
  vkt::DisplayScan scan(*c.session, image, area, view);
  // The wait is opened by hand and ended again by the next line, before any frame comes.
  c.session->setAwaitingReply(true);
  c.session->setReply(8);  // as if a reply had ended the wait meanwhile
  const unsigned char frame[8] = {0, 0, 1, 2, 3, 4, 5, 6};
  scan.handleScanFrame(frame, sizeof frame);
  EXPECT_EQ(c.session->exchangeState(), vkt::ExchangeState::Broken);
  EXPECT_EQ(scan.columnsDrawn(), 0);
}

TEST(DisplayScan, SmallHeightColumnsAreTakenAsStatusWords) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 10, 2};  // E = 4
  RecordingScanView view(area.w);
  vkt::DisplayScan scan(*c.session, image, area, view);
  c.session->setAwaitingReply(true);
  c.session->setExchangeState(vkt::ExchangeState::Waiting);
  // With a height of 2 a column is as long as a status word, four bytes, and the status word wins.
  // Index 0 then reads as "accepted" and the wait goes on; index 1 reads as the reply code 1 and
  // ends it.
  const unsigned char index0[4] = {0, 0, 9, 9}, index1[4] = {1, 0, 9, 9};
  scan.handleScanFrame(index0, 4);
  EXPECT_TRUE(c.session->awaitingReply());
  // The 0 comes from the accepted status word; a drawn column 0 would have shown 1.
  EXPECT_EQ(view.counters, QList<int>{0});
  scan.handleScanFrame(index1, 4);
  EXPECT_FALSE(c.session->awaitingReply()) << "the status word ended the scan";
  EXPECT_EQ(c.session->exchangeState(), vkt::ExchangeState::Replied);
  EXPECT_EQ(c.session->replyCode(), 1);
}

TEST(DisplayScan, ReplyTimerIntervalsFollowTheExchange) {
  Connected c;
  vkt::DisplayImage image;
  const ScanArea area{0, 0, 2, 6};  // E = 8
  RecordingScanView view(area.w);
  vkt::DisplayScan scan(*c.session, image, area, view);
  auto& s = *c.session;
  s.setAwaitingReply(true);
  s.setExchangeState(vkt::ExchangeState::Waiting);
  // A stopped timer gives -1, which no real interval equals, so one comparison checks both that it
  // runs and for how long.
  auto interval = [&] { return s.replyTimer().isActive() ? s.replyTimer().interval() : -1; };
  const unsigned char accepted[4] = {0, 0, 0, 0};
  scan.handleScanFrame(accepted, 4);
  // Three waits follow each other: 9000 ms after the acceptance, 6000 ms after an acknowledge pass
  // and 5000 ms after a column. They are compared through scaledMs(), so the test holds at
  // whatever time scale it runs.
  EXPECT_EQ(interval(), vkt::timing::scaledMs(9000));
  scan.acknowledge();  // the first pass: nothing to send, the timer restarts with 6000 ms
  EXPECT_EQ(interval(), vkt::timing::scaledMs(6000));
  // The indexes 0 and 1 are the whole width of 2, so the second frame completes the picture.
  const unsigned char first[8] = {0, 0, 3, 3, 3, 3, 3, 3}, last[8] = {1, 0, 3, 3, 3, 3, 3, 3};
  scan.handleScanFrame(first, 8);
  EXPECT_EQ(interval(), vkt::timing::scaledMs(5000));
  scan.acknowledge();
  EXPECT_EQ(interval(), vkt::timing::scaledMs(6000));
  scan.handleScanFrame(last, 8);
  // The last column stops the timer at once, without waiting for its acknowledge pass, as no
  // further frame is due.
  EXPECT_EQ(interval(), -1);
  // With two columns the bar is already full after the first, and the second must not push it
  // beyond 100.
  EXPECT_EQ(view.progress, (QList<int>{100, 100}));
  // The first pixel of column 0, then the last pixel of column 1; (7, 5) is the first column past
  // the area and belongs to the border.
  EXPECT_EQ(image.image().pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(image.image().pixelColor(6, 10), QColor(Qt::red));
  EXPECT_EQ(image.image().pixelColor(7, 5), QColor(Qt::black));
}
