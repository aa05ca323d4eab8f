/*
 * Runs vkt::LiveScreen against the emulator over a loopback link and checks how its repeated scans
 * end and what they leave behind: the picture shown, the files, the cancel byte and a free
 * session. Each test builds a Live, steers it from callbacks that fire inside run(), and looks at
 * the result once run() has returned. onPicture acts between two pictures and the view's onColumn
 * in the middle of one, so the place of the stop() call decides which way of ending is tested.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include "display/displayimage.h"
#include "display/livescreen.h"
#include "display_compare.h"
#include "scan_support.h"
#include "scripted_prompter.h"

using namespace vkttest;
using vkt::LiveScreen;
using vkt::ScanArea;

namespace {

const ScanArea kFull{0, 0, 800, 480};

// A live screen on the emulator, with the options a page gives it.
struct Live {
  // Declared before live, which is built from a reference to its session and is destroyed before
  // it.
  Connected c;
  vkt::DisplayImage shown;
  LiveScreen live{*c.session, shown};
  RecordingScanView view{kFull.w};
  LiveScreen::Options options;
  std::function<void(int)> onPicture;  // after each picture shown, with its number
  int pauseMs = 0;

  Live() {
    options.area = [] { return kFull; };
    // Read through this at the time of the call, so a test can set pauseMs and onPicture after
    // construction. A Live must stay where it was built.
    options.pauseMs = [this] { return pauseMs; };
    options.pictureShown = [this] {
      if (onPicture) onPicture(live.pictures());
    };
  }
  QByteArray screen() {
    QByteArray s;
    c.sim.withDevice([&](vktsim::SimDevice& d) { s = d.display.config.screen; });
    return s;
  }
  int differing(const QByteArray& screen) { return differingPixels(shown.image(), screen, 800, 0, 0, 800, 480); }
  int cancels() {
    int n = 0;
    c.sim.withDevice([&](vktsim::SimDevice& d) { n = d.display.log.cancels; });
    return n;
  }
};

}  // namespace

TEST(LiveScreen, RepeatsUntilStoppedBetweenPictures) {
  Live l;
  l.onPicture = [&](int n) {
    // Called between pictures 3 and 4, when no scan is open, so there is nothing to cancel.
    if (n == 3) l.live.stop();
  };
  const vkt::Result r = l.live.run(l.view, l.options);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.message, QStringLiteral("Stopped after 3 pictures."));
  EXPECT_EQ(l.live.pictures(), 3);
  EXPECT_EQ(l.differing(l.screen()), 0);
  EXPECT_EQ(l.cancels(), 0) << "no scan was in flight";
  EXPECT_FALSE(l.live.running());
  EXPECT_FALSE(l.c.session->router().claimed());
}

// Stopped in the middle of a picture: the receiver gets the cancel byte, the half-drawn picture is not shown,
// and the link is clean for the next scan.
TEST(LiveScreen, StopInFlightCancelsAndShowsOnlyCompletePictures) {
  Live l;
  l.c.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.columnsAhead = 64; });
  QByteArray first;
  l.onPicture = [&](int n) {
    if (n != 1) return;
    // Taken before the fill below, so it holds what picture 1 was scanned from.
    first = l.screen();
    // The receiver's screen changes: a half-drawn second picture would show white columns.
    l.c.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.screen.fill(char(0xFF)); });
  };
  l.view.onColumn = [&](int k) {
    // pictures() still says 1 while the second picture is being drawn; column 100 of 800 is well
    // inside it.
    if (l.live.pictures() == 1 && k == 100) l.live.stop();
  };
  const vkt::Result r = l.live.run(l.view, l.options);
  EXPECT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_EQ(l.live.pictures(), 1);
  EXPECT_EQ(l.differing(first), 0);
  // The cancel byte reaches the emulator some time after run() returns, so the log has to be
  // waited for.
  ASSERT_TRUE(spinUntil([&] { return l.cancels() == 1; }));
  vkt::DisplayImage image;
  RecordingScanView next(kFull.w);
  EXPECT_TRUE(vkt::runDisplayScan(*l.c.session, image, kFull, next).ok());
}

TEST(LiveScreen, PauseEndsAtOnceOnStop) {
  Live l;
  l.pauseMs = 600000;
  // The timer event is handled only after this callback has returned to the event loop, so stop()
  // meets the pause and not the end of the picture.
  l.onPicture = [&](int) { QTimer::singleShot(0, l.c.session.get(), [&] { l.live.stop(); }); };
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(l.live.run(l.view, l.options).ok());
  EXPECT_EQ(l.live.pictures(), 1);
  // One minute against a pause of ten: generous for a slow machine, yet out of reach if the pause
  // were waited out.
  EXPECT_LT(t.elapsed(), 60000);
}

// Recording keeps every picture as a numbered PNG with its time, after the numbers already in the folder.
TEST(LiveScreen, RecordsNumberedPicturesAfterThoseThere) {
  Live l;
  QTemporaryDir dir;
  QFile earlier(dir.filePath(QStringLiteral("scan-0007.png")));
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();
  // Made once scan-0007.png is there, so the numbers go on from 7: 8 and 9 for the two pictures.
  vkt::PictureSeries series = vkt::PictureSeries::inFolder(dir.path());
  l.options.record = [&] { return &series; };
  l.onPicture = [&](int n) {
    if (n == 2) l.live.stop();
  };
  const vkt::Result r = l.live.run(l.view, l.options);
  EXPECT_EQ(r.message, QStringLiteral("Stopped after 2 pictures, 2 of them recorded."));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"scan-0007.png", "scan-0008.png", "scan-0009.png"}));
  EXPECT_EQ(l.live.lastFile(), dir.filePath(QStringLiteral("scan-0009.png")));
  const QImage saved(l.live.lastFile(), "PNG");
  EXPECT_EQ(differingPixels(saved.convertToFormat(QImage::Format_RGB888), l.screen(), 800, 0, 0, 800, 480), 0);
  EXPECT_FALSE(saved.text(QStringLiteral("Creation Time")).isEmpty());
}

TEST(LiveScreen, AFailureEndsItWithItsText) {
  const ScopedTimeScale fast(0.05);
  Live l;
  // Picture 1 is complete by now; the scan for picture 2 gets no answer and times out, so the
  // count stays at 1.
  l.onPicture = [&](int) { l.c.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.answerScan = false; }); };
  const vkt::Result r = l.live.run(l.view, l.options);
  EXPECT_EQ(r.outcome, vkt::Outcome::Timeout);
  EXPECT_EQ(r.message, QStringLiteral("Timeout: Device doesn't respond!"));
  EXPECT_EQ(l.live.pictures(), 1);

  // A picture that cannot be written ends it too, and says where.
  Live w;
  // The folder does not exist, so the first file, number 1, cannot be written.
  vkt::PictureSeries nowhere = vkt::PictureSeries::inFolder(QStringLiteral("/nonexistent-folder-for-vkt"));
  w.options.record = [&] { return &nowhere; };
  const vkt::Result f = w.live.run(w.view, w.options);
  EXPECT_EQ(f.outcome, vkt::Outcome::FileError);
  EXPECT_TRUE(f.message.contains(QStringLiteral("scan-0001.png"))) << f.message.toStdString();
  EXPECT_EQ(w.live.recorded(), 0);
}
