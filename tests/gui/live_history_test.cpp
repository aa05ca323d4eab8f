// The live screen, the History and the drops in the real window against the emulator. The live screen runs
// inside its switch's handler, as every operation does: what a person does meanwhile comes from timers that run
// inside it.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "../signal/wav_fixtures.h"
#include "app/historypane.h"
#include "window_fixture.h"

using namespace vkttest;

namespace {

vktsim::DisplayLog displayLog(vktsim::Simulator& sim) {
  vktsim::DisplayLog log;
  sim.withDevice([&](vktsim::SimDevice& d) { log = d.display.log; });
  return log;
}

// Runs `act` once, inside whatever runs, as soon as `when` holds.
struct WhenThen {
  QTimer timer;
  bool done = false;
  WhenThen(std::function<bool()> when, std::function<void()> act) {
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [this, when, act] {
      if (done || !when()) return;
      done = true;
      act();
    });
    timer.start();
  }
};

const vkt::HistoryModel* history(vkt::MainWindow& w) {
  return qobject_cast<const vkt::HistoryModel*>(child<QTableView>(&w, "historyTable")->model());
}

void drop(QWidget* target, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent d(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &d);
}

}  // namespace

// Another page needs the link: the live screen stops there, and the page's operation runs at once on a clean link.
TEST(LiveScreenWindow, StopsForAnotherPageAndTheLinkIsClean) {
  EmulatedWindow ew;
  ASSERT_TRUE(ew.probed);
  vkt::MainWindow& w = *ew.window;
  ew.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.columnsAhead = 32; });
  showPage(w, "displayPage");
  auto* live = child<QPushButton>(&w, "liveButton");
  WhenThen leave([&] { return displayLog(ew.sim).scans >= 3; }, [&] { showPage(w, "recorderPage"); });
  live->click();  // returns when the live screen has ended
  EXPECT_TRUE(leave.done);
  EXPECT_FALSE(live->isChecked());
  EXPECT_TRUE(ew.prompter.shown.isEmpty()) << "stopped as asked: no box";
  const vkt::HistoryModel* h = history(w);
  ASSERT_GE(h->rowCount(), 1);
  const vkt::HistoryEntry& e = h->entry(h->rowCount() - 1);
  EXPECT_EQ(e.what, QStringLiteral("The live screen"));
  EXPECT_TRUE(e.result.message.startsWith(QStringLiteral("Stopped after "))) << e.result.message.toStdString();
  auto* loadList = child<QPushButton>(&w, "loadListButton");
  ASSERT_TRUE(loadList->isEnabled());
  loadList->click();
  EXPECT_EQ(ew.prompter.shown.last(), QStringLiteral("List loaded successfully!"));
}

// Cancel ends it after the column on its way, with the receiver's cancel byte; Record keeps every picture.
TEST(LiveScreenWindow, CancelStopsItAndRecordKeepsThePictures) {
  EmulatedWindow ew;
  ASSERT_TRUE(ew.probed);
  vkt::MainWindow& w = *ew.window;
  showPage(w, "displayPage");
  QTemporaryDir dir;
  int asked = 0;
  child<vkt::DisplayPage>(&w, "displayPage")->setRecordFolderChooser([&](const QString&) {
    ++asked;
    return dir.path();
  });
  auto* record = child<QPushButton>(&w, "recordButton");
  record->click();
  ASSERT_TRUE(record->isChecked());
  record->click();
  record->click();
  EXPECT_EQ(asked, 1) << "the folder is chosen once";
  ew.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.columnsAhead = 8; });
  int scansBefore = displayLog(ew.sim).scans;
  // In the middle of the third picture.
  WhenThen cancel([&] { return displayLog(ew.sim).scans >= scansBefore + 3 && displayLog(ew.sim).columnsSent > 100; },
                  [&] { child<QPushButton>(&w, "abortButton")->click(); });
  child<QPushButton>(&w, "liveButton")->click();
  EXPECT_TRUE(cancel.done);
  ASSERT_TRUE(spinUntil([&] { return displayLog(ew.sim).cancels == 1; }));
  const QStringList pictures = QDir(dir.path()).entryList(QDir::Files);
  EXPECT_EQ(pictures, (QStringList{"scan-0001.png", "scan-0002.png"})) << "the picture cut short is not kept";
  const vkt::HistoryEntry& e = history(w)->entry(history(w)->rowCount() - 1);
  EXPECT_EQ(e.result.message, QStringLiteral("Stopped after 2 pictures, 2 of them recorded."));
  EXPECT_EQ(QDir::cleanPath(e.file), QDir::cleanPath(dir.filePath(QStringLiteral("scan-0002.png"))));
  EXPECT_TRUE(child<QPushButton>(&w, "scanButton")->isEnabled());
  // The counter and the bar are those of the picture shown, not of the one cut short.
  EXPECT_EQ(child<QLabel>(&w, "scanColumnLabel")->text(), QString::number(child<QSpinBox>(&w, "widthField")->value()));
  EXPECT_EQ(child<QProgressBar>(&w, "scanProgressBar")->value(), 100);
}

// Closing asks nothing while only the live screen runs, and the receiver is told to stop first.
TEST(LiveScreenWindow, ClosingStopsItWithoutAQuestion) {
  EmulatedWindow ew;
  ASSERT_TRUE(ew.probed);
  vkt::MainWindow& w = *ew.window;
  ew.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.columnsAhead = 8; });
  showPage(w, "displayPage");
  WhenThen close([&] { return displayLog(ew.sim).scans >= 2 && displayLog(ew.sim).columnsSent > 50; },
                 [&] { w.close(); });
  child<QPushButton>(&w, "liveButton")->click();
  EXPECT_TRUE(close.done);
  EXPECT_TRUE(ew.prompter.asked.isEmpty());
  EXPECT_TRUE(w.closing());
  EXPECT_TRUE(spinUntil([&] { return displayLog(ew.sim).cancels == 1; }));
}

// The History: off by default and remembered; what was done with its time, result and file; a click on the file
// opens its folder (through the test's opener); the strip shows the last result.
TEST(HistoryWindow, ListsWhatWasDoneAndIsRemembered) {
  {
    EmulatedWindow ew;
    ASSERT_TRUE(ew.probed);
    vkt::MainWindow& w = *ew.window;
    w.restoreSettings();
    auto* pane = child<vkt::HistoryPane>(&w, "historyPane");
    auto* action = child<QAction>(&w, "historyAction");
    EXPECT_TRUE(pane->isHidden());
    EXPECT_FALSE(action->isChecked());
    action->trigger();
    EXPECT_FALSE(pane->isHidden());
    QStringList opened;
    pane->openFolder = [&](const QString& folder) { opened << folder; };

    showPage(w, "displayPage");
    child<QPushButton>(&w, "scanButton")->click();
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("screen.BMP"));
    child<vkt::DisplayPage>(&w, "displayPage")->setSaveFileChooser([&] { return bmp; });
    child<QAction>(&w, "saveAction")->trigger();
    child<QAction>(&w, "findConnectionAction")->trigger();

    const vkt::HistoryModel* h = history(w);
    ASSERT_EQ(h->rowCount(), 3);
    EXPECT_EQ(h->entry(0).what, QStringLiteral("A display scan"));
    EXPECT_EQ(h->entry(0).result.message, QStringLiteral("All data received!"));
    EXPECT_EQ(h->entry(1).what, QStringLiteral("Bitmap saved"));
    EXPECT_EQ(h->entry(1).file, bmp);
    EXPECT_EQ(h->entry(2).what, QStringLiteral("Find WLAN Connection"));
    EXPECT_TRUE(h->entry(2).result.ok());
    EXPECT_TRUE(child<vkt::StatusNote>(&w, "statusNote")->text().startsWith(QStringLiteral("Find WLAN Connection")));
    EXPECT_TRUE(child<vkt::StatusNote>(&w, "statusNote")->timing());

    auto* table = child<QTableView>(&w, "historyTable");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    table->scrollTo(h->index(1, vkt::HistoryModel::File));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(h->index(1, vkt::HistoryModel::File)).center());
    EXPECT_EQ(opened, QStringList{dir.path()});
    w.close();
  }
  EmulatedWindow again;
  again.window->restoreSettings();
  EXPECT_FALSE(child<vkt::HistoryPane>(again.window.get(), "historyPane")->isHidden()) << "remembered";
  EXPECT_EQ(history(*again.window)->rowCount(), 0) << "nothing of it kept on disk";
  child<QAction>(again.window.get(), "historyAction")->trigger();
  again.window->close();
}

// A .KWF or .BIN dropped on Update Software is chosen as Browse... chooses it; a WAV dropped on the Recorder page
// shows its spectrogram.
TEST(DropWindow, UpdateImageAndSpectrogram) {
  EmulatedWindow ew;
  ASSERT_TRUE(ew.probed);
  vkt::MainWindow& w = *ew.window;
  QTemporaryDir dir;
  const QString bin = dir.filePath(QStringLiteral("LANDRV.BIN"));
  ASSERT_TRUE(wavtest::writeFile(bin, QByteArray(5000, 'l')));
  const QString txt = dir.filePath(QStringLiteral("notes.txt"));
  ASSERT_TRUE(wavtest::writeFile(txt, "notes"));
  showPage(w, "updatePage");
  auto* page = child<QWidget>(&w, "updatePage");
  auto* list = child<QListWidget>(&w, "applicationList");
  drop(page, txt);
  EXPECT_EQ(list->count(), 0) << "not an update image";
  child<QRadioButton>(&w, "lanRadio")->click();
  drop(page, bin);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("LANDRV.BIN"));
  EXPECT_TRUE(child<QLabel>(&w, "planLabel")->text().startsWith(QStringLiteral("Start sends: ")));
  // Start takes it through the same checks as a file chosen with Browse...
  ew.sim.withDevice([](vktsim::SimDevice& d) { d.update.eraseMs = 0; });
  child<QPushButton>(&w, "startButton")->click();
  ASSERT_FALSE(ew.prompter.shown.isEmpty());
  EXPECT_EQ(history(w)->entry(history(w)->rowCount() - 1).file, bin);
  EXPECT_TRUE(history(w)->entry(history(w)->rowCount() - 1).result.ok())
      << history(w)->entry(history(w)->rowCount() - 1).result.message.toStdString();

  const QString wav = dir.filePath(QStringLiteral("tone.WAV"));
  ASSERT_TRUE(wavtest::writeFile(wav, wavtest::makeWav(0x40, wavtest::tone(0.1, 40000))));
  showPage(w, "recorderPage");
  auto* view = child<QLabel>(&w, "spectrogramView");
  drop(child<QWidget>(&w, "recorderPage"), wav);
  ASSERT_TRUE(spinUntil([&] { return !view->pixmap().isNull(); }, 20000));
  EXPECT_TRUE(child<QLabel>(&w, "spectrogramCaption")->text().contains(QStringLiteral("frequency across")));
}
