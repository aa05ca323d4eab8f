#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <thread>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/mainwindow.h"
#include "common/i18n.h"
#include "common/settings.h"
#include "common/timing.h"
#include "ports.h"
#include "recorder/decoder.h"
#include "recorder/recorderupload.h"
#include "test_files.h"
#include "window_fixture.h"

using namespace vkttest;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A window with no receiver behind it, shown and active.
struct IdleWindow {
  ScriptedPrompter prompter;
  vkt::MainWindow w{vkt::loopbackSettings(closedPort()), &prompter};
  IdleWindow() {
    w.show();
    w.activateWindow();
    (void)QTest::qWaitForWindowActive(&w);
  }
};

}  // namespace

// Every way of moving between pages by keyboard or mouse visits the three visible pages only, in their order,
// from wherever the keyboard focus is.
TEST(WindowUse, PageKeysAndWheelCycleThroughTheVisiblePagesOnly) {
  ScopedTimeScale fast(0.05);
  IdleWindow iw;
  vkt::MainWindow& w = iw.w;
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  QWidget* const update = child<vkt::UpdatePage>(&w, "updatePage");
  QWidget* const display = child<vkt::DisplayPage>(&w, "displayPage");
  QWidget* const recorder = child<vkt::RecorderPage>(&w, "recorderPage");
  const QStringList forward{QStringLiteral("displayPage"),  QStringLiteral("recorderPage"),
                            QStringLiteral("updatePage"),   QStringLiteral("displayPage"),
                            QStringLiteral("recorderPage"), QStringLiteral("updatePage")};
  const QStringList backward{QStringLiteral("recorderPage"), QStringLiteral("displayPage"),
                             QStringLiteral("updatePage"), QStringLiteral("recorderPage"),
                             QStringLiteral("displayPage"),  QStringLiteral("updatePage")};

  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QStringList expected;
  };
  const Case cases[] = {
      {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, forward},
      {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, backward},
      {"Ctrl+PgDown", Qt::Key_PageDown, Qt::ControlModifier, forward},
      {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, backward},
  };
  // Focus on the tab widget itself, and on a control inside the page (a list, which has keys of its own).
  for (const bool focusInPage : {false, true}) {
    for (const Case& c : cases) {
      tabs->setCurrentWidget(update);
      QStringList seen;
      for (int i = 0; i < forward.size(); ++i) {
        QWidget* target = tabs;
        if (focusInPage) {
          // A control of the page shown: what a person has focused when they press the keys.
          auto* page = tabs->currentWidget();
          target = page == recorder ? child<QWidget>(&w, "recordingTable")
                   : page == update ? child<QWidget>(&w, "applicationList")
                                    : child<QWidget>(&w, "xField");
        }
        target->setFocus();
        QTest::keyClick(target, c.key, c.mods);
        seen << tabs->currentWidget()->objectName();
      }
      EXPECT_EQ(seen, c.expected) << c.name << (focusInPage ? " from a page's control" : " on the tabs");
    }
  }

  // The tab bar: arrow keys and the mouse wheel.
  QTabBar* bar = tabs->tabBar();
  tabs->setCurrentWidget(recorder);
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Left);
  EXPECT_EQ(tabs->currentWidget(), display);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(tabs->currentWidget(), recorder);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(tabs->currentWidget(), recorder) << "the last page shown stays at the right end";
  for (QWidget* start : {update, display, recorder}) {
    for (const int delta : {120, -120}) {
      tabs->setCurrentWidget(start);
      QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(bar, &wheel);
      QWidget* now = tabs->currentWidget();
      EXPECT_TRUE(now == update || now == display || now == recorder)
          << "wheel " << delta << " from " << start->objectName().toStdString() << " reached "
          << now->objectName().toStdString();
    }
  }

  // Even a direct choice of a hidden page by index, as any other path would make it, does not show it.
  tabs->setCurrentWidget(display);
  tabs->setCurrentIndex(tabs->indexOf(child<vkt::MemoryPage>(&w, "memoryPage")));
  EXPECT_EQ(tabs->currentWidget(), display);
  tabs->setCurrentIndex(tabs->indexOf(child<vkt::SpectrumPage>(&w, "spectrumPage")));
  EXPECT_EQ(tabs->currentWidget(), display);
  EXPECT_FALSE(w.session().router().recorderPageShown());
}

// "To Clipboard" puts a copy of the picture there: a later scan does not change it, and it outlives the window.
TEST(WindowUse, ClipboardKeepsItsPictureAfterAScanAndAfterTheWindow) {
  auto e = std::make_unique<EmulatedWindow>();
  ASSERT_TRUE(e->probed);
  vkt::MainWindow& w = *e->window;
  showPage(w, "displayPage");
  vkt::DisplayPage& page = *child<vkt::DisplayPage>(&w, "displayPage");
  QClipboard* clipboard = QGuiApplication::clipboard();

  const QImage before = w.displayImage().image().copy();  // black
  QTest::mouseClick(child<QPushButton>(&page, "clipboardButton"), Qt::LeftButton);
  QTest::mouseClick(child<QPushButton>(&page, "scanButton"), Qt::LeftButton);  // returns when the scan has ended
  ASSERT_EQ(e->prompter.shown, QStringList{QStringLiteral("All data received!")});
  const QImage scanned = w.displayImage().image().copy();
  ASSERT_NE(scanned, before) << "the scan drew into the picture";
  EXPECT_EQ(clipboard->image().convertToFormat(before.format()), before) << "the copy is not the live picture";

  QTest::mouseClick(child<QPushButton>(&page, "clipboardButton"), Qt::LeftButton);
  page.setColourChooser([](const QColor&) -> std::optional<QColor> { return QColor(Qt::red); });
  QTest::mouseClick(child<vkt::ColourSwatch>(&page, "frameSwatch"), Qt::LeftButton);  // fills the picture in red
  EXPECT_EQ(clipboard->image().convertToFormat(scanned.format()), scanned);

  e.reset();  // the picture's memory is gone
  EXPECT_EQ(clipboard->image().convertToFormat(scanned.format()), scanned);
  clipboard->clear();
}

namespace {

// Runs fn once, inside the first operation that starts in the window (at its first pass of events).
void whenAnOperationRuns(vkt::MainWindow& w, std::function<void()> fn) {
  auto once = std::make_shared<std::function<void()>>(std::move(fn));
  auto started = [once](vkt::Activity, bool running) {
    if (!running || !*once) return;
    QTimer::singleShot(0, [f = std::exchange(*once, nullptr)] { f(); });
  };
  auto* update = child<vkt::UpdatePage>(&w, "updatePage");
  auto* display = child<vkt::DisplayPage>(&w, "displayPage");
  auto* memory = child<vkt::MemoryPage>(&w, "memoryPage");
  auto* recorder = child<vkt::RecorderPage>(&w, "recorderPage");
  QObject::connect(update, &vkt::UpdatePage::activityChanged, update, started);
  QObject::connect(display, &vkt::DisplayPage::activityChanged, display, started);
  QObject::connect(memory, &vkt::MemoryPage::activityChanged, memory, started);
  QObject::connect(recorder, &vkt::RecorderPage::activityChanged, recorder, started);
}

// An operation as a person starts it in the window: what to prepare, and the click (which returns when the
// operation has ended). run is given a number: each run copies another recording.
struct Operation {
  const char* name;
  QString question;
  QString success;  // its closing box when it runs to its end (the memory page's status line for the slots)
  std::function<void(vkt::MainWindow&, const QString& folder)> prepare;
  std::function<void(vkt::MainWindow&, int run)> start;
};

const QString kRunning = QStringLiteral("\n\nClose the application and stop it?");
const QString kRisky =
    QStringLiteral(" Stopping it now can leave the receiver unusable.\n\nClose the application anyway?");

std::function<void(vkt::MainWindow&, const QString&)> chooseImage(const char* radio, const char* name) {
  return [radio, name](vkt::MainWindow& w, const QString& folder) {
    const QString path = QDir(folder).filePath(QLatin1String(name));
    writeFile(path, QByteArray(3000, 'i'));
    child<QRadioButton>(&w, radio)->click();
    w.openDialog().setChooser([path](const vkt::OpenDialog&) { return path; });
    child<QAction>(&w, "openAction")->trigger();
  };
}

const Operation kOperations[] = {
    {"software update", QStringLiteral("A receiver software update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage("pocketRadio", "VKTSW_0912.KWF"),
     [](vkt::MainWindow& w, int) { child<QPushButton>(&w, "startButton")->click(); }},
    {"LAN driver update", QStringLiteral("A LAN driver update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage("lanRadio", "LANDRV03.BIN"),
     [](vkt::MainWindow& w, int) { child<QPushButton>(&w, "startButton")->click(); }},
    {"firmware update", QStringLiteral("A firmware update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage("tqmRadio", "tqmhbx.bin"),
     [](vkt::MainWindow& w, int) { child<QPushButton>(&w, "startButton")->click(); }},
    {"upload", QStringLiteral("A file upload (Upload File) is running.") + kRunning,
     QStringLiteral("File transfer finished successfully!"),
     [](vkt::MainWindow& w, const QString& folder) {
       const QString hex = QDir(folder).filePath(QStringLiteral("UP.HEX"));
       writeFile(hex, QByteArray(64 * 1024, 'u'));
       showPage(w, "recorderPage");
       child<vkt::RecorderPage>(&w, "recorderPage")->setTargetFolder(folder);
       ASSERT_TRUE(spinUntil([&] { return selectListed(child<QListView>(&w, "fileList"), hex); }));
     },
     [](vkt::MainWindow& w, int) { child<QPushButton>(&w, "uploadButton")->click(); }},
    {"download", QStringLiteral("A recording copy (Copy File) is running.") + kRunning,
     QStringLiteral("File loaded successfully!"),
     [](vkt::MainWindow& w, const QString& folder) {
       showPage(w, "recorderPage");
       child<vkt::RecorderPage>(&w, "recorderPage")->setTargetFolder(folder);
       child<QPushButton>(&w, "loadListButton")->click();
     },
     [](vkt::MainWindow& w, int run) {
       child<QTableWidget>(&w, "recordingTable")->setCurrentCell(run, 0);
       child<QPushButton>(&w, "copyButton")->click();
     }},
    {"scan", QStringLiteral("A display scan is running.") + kRunning, QStringLiteral("All data received!"),
     [](vkt::MainWindow& w, const QString&) { showPage(w, "displayPage"); },
     [](vkt::MainWindow& w, int) { child<QPushButton>(&w, "scanButton")->click(); }},
    {"slot transfer", QStringLiteral("A memory slot transfer is running.") + kRunning,
     QStringLiteral("Read from VKT33!"), [](vkt::MainWindow&, const QString&) {},
     [](vkt::MainWindow& w, int) { child<QPushButton>(&w, "readButton")->click(); }},
};

}  // namespace

// While an operation runs, the close button, File > Close and Ctrl+Q each ask first, naming it; No lets it run
// to its end, Yes closes the window and the operation ends with it. (The window's own boxes make No the default.)
TEST(WindowUse, ClosingWhileAnOperationRunsAsksFirst) {
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    EmulatedWindow e;
    ASSERT_TRUE(e.probed);
    vkt::MainWindow& w = *e.window;
    ScriptedPrompter& prompter = e.prompter;
    e.sim.withDevice([](vktsim::SimDevice& d) { d.update.progressReplies = 2; });
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTemporaryDir dir;
    op.prepare(w, dir.path());
    if (HasFatalFailure()) return;

    // Every way of closing, answered No.
    prompter.shown.clear();
    prompter.answers = {false, false, false};
    whenAnOperationRuns(w, [&] {
      EXPECT_FALSE(w.running().isEmpty());
      w.close();
      child<QAction>(&w, "quitAction")->trigger();
      QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    });
    op.start(w, 0);
    EXPECT_EQ(prompter.asked, (QStringList{op.question, op.question, op.question}));
    EXPECT_TRUE(w.isVisible());
    // The operation ran to its end: its closing box, or for the slots (which show none) the status line.
    const QString end =
        prompter.shown.isEmpty() ? child<QListWidget>(&w, "slotFileList")->item(0)->text() : prompter.shown.first();
    EXPECT_EQ(end, op.success);
    EXPECT_TRUE(w.running().isEmpty());

    // Yes: the window closes and the operation ends with it.
    prompter.asked.clear();
    prompter.answers = {true};
    whenAnOperationRuns(w, [&] { w.close(); });
    op.start(w, 1);
    EXPECT_EQ(prompter.asked, QStringList{op.question});
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.closing());
    EXPECT_TRUE(w.running().isEmpty());
  }
}

// While any operation runs, File > Open, File > Save (menu and keys) and Find WLAN Connection wait: an update's File
// field keeps naming the file being sent. They are back once the operation has ended.
TEST(WindowUse, TheFileMenuWaitsWhileAnOperationRuns) {
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    EmulatedWindow e;
    ASSERT_TRUE(e.probed);
    vkt::MainWindow& w = *e.window;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTemporaryDir dir;
    op.prepare(w, dir.path());
    if (HasFatalFailure()) return;
    auto fileField = [&] {
      QStringList lines;
      for (int i = 0; i < child<QListWidget>(&w, "applicationList")->count(); ++i)
        lines << child<QListWidget>(&w, "applicationList")->item(i)->text();
      return lines;
    };
    const QStringList file = fileField();
    int opened = 0;
    w.openDialog().setChooser([&](const vkt::OpenDialog&) {
      ++opened;
      return dir.filePath(QStringLiteral("OTHER.KWF"));
    });
    bool looked = false;
    whenAnOperationRuns(w, [&] {
      looked = true;
      EXPECT_FALSE(child<QAction>(&w, "openAction")->isEnabled());
      EXPECT_FALSE(child<QAction>(&w, "saveAction")->isEnabled());
      EXPECT_FALSE(child<QAction>(&w, "findConnectionAction")->isEnabled());
      QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
      QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    });
    op.start(w, 0);
    EXPECT_TRUE(looked);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(fileField(), file);
    EXPECT_TRUE(child<QAction>(&w, "openAction")->isEnabled() && child<QAction>(&w, "saveAction")->isEnabled() &&
                child<QAction>(&w, "findConnectionAction")->isEnabled());
  }
}

// The close question names each running operation once, however often it was reported; and a Scan click that
// waits while a scan finishes (its button is back before its closing box) starts no second scan inside it.
TEST(WindowUse, TheCloseQuestionNamesEachOperationOnce) {
  {
    IdleWindow iw;
    vkt::MainWindow& w = iw.w;
    Q_EMIT child<vkt::DisplayPage>(&w, "displayPage")->activityChanged(vkt::Activity::Scan, true);
    Q_EMIT child<vkt::DisplayPage>(&w, "displayPage")->activityChanged(vkt::Activity::Scan, true);
    Q_EMIT child<vkt::RecorderPage>(&w, "recorderPage")->activityChanged(vkt::Activity::Download, true);
    const QString both = w.closeQuestion();
    EXPECT_EQ(both.count(QStringLiteral("display scan")), 1) << both.toStdString();
    EXPECT_EQ(both.count(QStringLiteral("recording copy (Copy File)")), 1) << both.toStdString();
    EXPECT_TRUE(both.endsWith(QStringLiteral(" are running.") + kRunning)) << both.toStdString();
    Q_EMIT child<vkt::DisplayPage>(&w, "displayPage")->activityChanged(vkt::Activity::Scan, false);
    Q_EMIT child<vkt::RecorderPage>(&w, "recorderPage")->activityChanged(vkt::Activity::Download, false);
    EXPECT_EQ(w.closeQuestion(), QStringLiteral("A display scan is running.") + kRunning);
    Q_EMIT child<vkt::DisplayPage>(&w, "displayPage")->activityChanged(vkt::Activity::Scan, false);
    EXPECT_TRUE(w.closeQuestion().isEmpty());
  }
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  showPage(w, "displayPage");
  qsizetype most = 0;
  bool enabledWhileRunning = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    most = std::max(most, w.running().size());
    if (w.running().isEmpty() || !child<QPushButton>(&w, "scanButton")->isEnabled()) return;
    enabledWhileRunning = true;
    child<QPushButton>(&w, "scanButton")->click();
    most = std::max(most, w.running().size());
  });
  look.start(0);
  child<QPushButton>(&w, "scanButton")->click();
  look.stop();
  EXPECT_FALSE(enabledWhileRunning) << "Scan stays off until the scan, its closing box included, has ended";
  EXPECT_TRUE(child<QPushButton>(&w, "scanButton")->isEnabled());
  EXPECT_EQ(most, 1);
  int scans = 0;
  e.sim.withDevice([&](vktsim::SimDevice& d) { scans = d.display.log.scans; });
  EXPECT_EQ(scans, 1);
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("All data received!")});
}

// Tab leaves the recording list for the next control instead of walking its rows, and Copy File copies the
// recording chosen with the arrow keys.
TEST(WindowUse, TabLeavesTheRecordingList) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  vkt::RecorderPage& rec = *child<vkt::RecorderPage>(&w, "recorderPage");
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  child<QTabWidget>(&w, "pageTabs")->setCurrentWidget(&rec);
  child<QPushButton>(&rec, "loadListButton")->click();
  ASSERT_GT(child<QTableWidget>(&rec, "recordingTable")->rowCount(), 3);
  child<QTableWidget>(&rec, "recordingTable")->setFocus();
  child<QTableWidget>(&rec, "recordingTable")->setCurrentCell(0, 0);
  QTest::keyClick(child<QTableWidget>(&rec, "recordingTable"), Qt::Key_Down);
  ASSERT_EQ(child<QTableWidget>(&rec, "recordingTable")->currentRow(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), child<QTableWidget>(&rec, "recordingTable"));
  EXPECT_EQ(child<QTableWidget>(&rec, "recordingTable")->currentRow(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), child<QTableWidget>(&rec, "recordingTable"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_NE(QApplication::focusWidget(), child<QTableWidget>(&rec, "recordingTable"));
  EXPECT_EQ(child<QTableWidget>(&rec, "recordingTable")->currentRow(), 1);
}

// An idle window closes as always: the close button asks nothing, File > Close (and Ctrl+Q) asks the plain question.
TEST(WindowUse, AnIdleWindowClosesAsAlways) {
  {
    IdleWindow iw;
    iw.w.close();
    EXPECT_TRUE(iw.prompter.asked.isEmpty());
    EXPECT_FALSE(iw.w.isVisible());
  }
  IdleWindow iw;
  iw.prompter.answers = {false, true};
  QTest::keyClick(&iw.w, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(iw.w.isVisible());
  child<QAction>(&iw.w, "quitAction")->trigger();
  EXPECT_EQ(iw.prompter.asked,
            (QStringList{QStringLiteral("Close application?"), QStringLiteral("Close application?")}));
  EXPECT_FALSE(iw.w.isVisible());
}

// Cancel stops Copy File and Upload File on the Recorder page, and a scan on the Display Copy page, half-way
// (the emulator stops answering, so nothing else could end them): each says it was cancelled, a copy keeps the
// earlier file and leaves no temporary file, and the page is usable again.
TEST(WindowUse, CancelStopsACopyAnUploadAndAScanHalfWay) {
  struct Case {
    const char* name;
    QString message;
  };
  const Case cases[] = {
      {"copy", QStringLiteral("Copy cancelled: nothing was saved, an earlier file is kept.")},
      {"upload", QStringLiteral("Upload cancelled: the receiver did not get the whole file.")},
      {"scan", QStringLiteral("Scan cancelled.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatedWindow e;
    ASSERT_TRUE(e.probed);
    vkt::MainWindow& w = *e.window;
    auto* tabs = child<QTabWidget>(&w, "pageTabs");
    vkt::RecorderPage& rec = *child<vkt::RecorderPage>(&w, "recorderPage");
    QTemporaryDir dir;
    const QString earlier = dir.filePath(QStringLiteral("File1_40960Spls_145500000Hz.WAV"));
    const QString hex = dir.filePath(QStringLiteral("UP.HEX"));
    QPushButton* cancel = std::string_view(c.name) == "scan" ? child<QPushButton>(&w, "abortButton")
                                                             : child<QPushButton>(&rec, "cancelButton");
    std::function<bool()> halfWay;
    std::function<void()> start;
    if (std::string_view(c.name) == "scan") {
      showPage(w, "displayPage");
      e.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.silentAfterColumns = 5; });
      halfWay = [&] {
        int sent = 0;
        e.sim.withDevice([&](vktsim::SimDevice& d) { sent = d.display.log.columnsSent; });
        return sent == 5;
      };
      start = [&] { child<QPushButton>(&w, "scanButton")->click(); };
    } else {
      tabs->setCurrentWidget(&rec);
      rec.setTargetFolder(dir.path());
      EXPECT_FALSE(child<QPushButton>(&rec, "cancelButton")->isEnabled()) << "nothing to cancel";
      if (std::string_view(c.name) == "copy") {
        writeFile(earlier, "an earlier copy");
        child<QPushButton>(&rec, "loadListButton")->click();
        child<QTableWidget>(&rec, "recordingTable")->setCurrentCell(0, 0);
        e.prompter.answers = {true};  // overwrite
        vktsim::LinkFaults stall;
        stall.stallAfterBytes = 3 * 4104;  // the header and a few blocks, then nothing
        e.sim.setFaults(stall);
        halfWay = [&] { return rec.recorder().receivedPages() > 0; };
        start = [&] { child<QPushButton>(&rec, "copyButton")->click(); };
      } else {
        writeFile(hex, QByteArray(64 * 1024, 'u'));
        ASSERT_TRUE(spinUntil([&] { return selectListed(child<QListView>(&rec, "fileList"), hex); }));
        vktsim::LinkFaults stall;
        stall.stallAfterBytes = 3 * 8;  // three acknowledges, then nothing
        e.sim.setFaults(stall);
        halfWay = [&] {
          int blocks = 0;
          e.sim.withDevice([&](vktsim::SimDevice& d) { blocks = int(d.recorder.upload.offsets.size()); });
          return blocks > 0;
        };
        start = [&] { child<QPushButton>(&rec, "uploadButton")->click(); };
      }
    }
    e.prompter.shown.clear();
    // The operation moves on only in its own waits: a timer looks in on it there, and presses Cancel once it
    // is half-way.
    bool reached = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (w.running().isEmpty() || !halfWay()) return;
      look.stop();
      reached = true;
      EXPECT_TRUE(cancel->isEnabled() && cancel->isVisible());
      QTest::mouseClick(cancel, Qt::LeftButton);
    });
    look.start(5);
    start();
    look.stop();
    EXPECT_TRUE(reached) << "the operation was half-way when Cancel was pressed";
    EXPECT_EQ(e.prompter.shown, QStringList{c.message});
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_TRUE(tabs->isEnabled() && tabs->tabBar()->isEnabled() &&
                child<vkt::UpdatePage>(&w, "updatePage")->isEnabled());
    EXPECT_TRUE(
        child<QPushButton>(&rec, "loadListButton")->isEnabled() &&
        child<QPushButton>(&rec, "copyButton")->isEnabled() && child<QPushButton>(&rec, "uploadButton")->isEnabled() &&
        child<QListView>(&rec, "fileList")->isEnabled() && child<QTableWidget>(&rec, "recordingTable")->isEnabled());
    if (std::string_view(c.name) == "copy") {
      EXPECT_EQ(child<QProgressBar>(&rec, "copyProgress")->value(), 0) << "nothing was copied";
      QFile f(earlier);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), QByteArray("an earlier copy"));
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(earlier).fileName()})
          << "no temporary file is left";
    }
  }
}

// The receiver stops answering half-way through an upload but still waits for the rest of the file, taking
// every byte that follows for file data. Cancel ends the upload with a new connection, after which Load List,
// a scan and the versions work as before.
TEST(WindowUse, ACancelledUploadLeavesTheLinkUsable) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  vkt::RecorderPage& rec = *child<vkt::RecorderPage>(&w, "recorderPage");
  QTemporaryDir dir;
  const QString hex = dir.filePath(QStringLiteral("UP.HEX"));
  writeFile(hex, QByteArray(64 * 1024, 'u'));
  child<QTabWidget>(&w, "pageTabs")->setCurrentWidget(&rec);
  rec.setTargetFolder(dir.path());
  ASSERT_TRUE(spinUntil([&] { return selectListed(child<QListView>(&rec, "fileList"), hex); }));
  e.sim.withDevice([](vktsim::SimDevice& d) {
    d.recorder.faults.uploadReplyIndex = 2;
    d.recorder.faults.uploadReplyWord = -1;
  });
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    int replies = 0;
    e.sim.withDevice([&](vktsim::SimDevice& d) { replies = d.recorder.upload.replies; });
    if (replies <= 2 || !child<QPushButton>(&rec, "cancelButton")->isEnabled()) return;
    look.stop();
    QTest::mouseClick(child<QPushButton>(&rec, "cancelButton"), Qt::LeftButton);
  });
  look.start(5);
  child<QPushButton>(&rec, "uploadButton")->click();
  look.stop();
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("Upload cancelled: the receiver did not get the whole file.")});
  EXPECT_EQ(e.sim.connectionCount(), 2);
  EXPECT_TRUE(child<QCheckBox>(&w, "wlanCheck")->isChecked());

  e.prompter.shown.clear();
  child<QPushButton>(&rec, "loadListButton")->click();
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("List loaded successfully!")});
  EXPECT_EQ(child<QTableWidget>(&rec, "recordingTable")->item(0, 0)->text(),
            QStringLiteral("00001 A  0:12:01 145,500,000"));
  ASSERT_TRUE(spinUntil(
      [&] { return child<QLineEdit>(&w, "versionEdit")->text() == QStringLiteral("LAN V03; VKT0001 V012"); }));
  showPage(w, "displayPage");
  e.prompter.shown.clear();
  child<QPushButton>(&w, "scanButton")->click();
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("All data received!")});
}

// A receiver caught inside an upload that some earlier client left (it swallows every command): "Find WLAN
// Connection" makes the connection afresh, and the versions and the list come back.
TEST(WindowUse, FindConnectionBringsBackAReceiverThatSwallowsCommands) {
  ScopedTimeScale fast(kTimeoutScale);  // the list request before waits out the reply timer
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  // The upload request as it arrives from a client, and the acknowledge the receiver sends.
  e.sim.withDevice([](vktsim::SimDevice& d) {
    const QByteArray request = vkt::uploadRequest(64 * 1024);
    d.receive(request.constData(), request.size());
  });
  showPage(w, "recorderPage");
  child<QPushButton>(&w, "loadListButton")->click();
  ASSERT_NE(e.prompter.shown.value(0), QStringLiteral("List loaded successfully!")) << "the receiver is caught";

  e.prompter.shown.clear();
  child<QAction>(&w, "findConnectionAction")->trigger();
  EXPECT_TRUE(child<QCheckBox>(&w, "wlanCheck")->isChecked());
  ASSERT_TRUE(spinUntil(
      [&] { return child<QLineEdit>(&w, "versionEdit")->text() == QStringLiteral("LAN V03; VKT0001 V012"); }));
  ASSERT_TRUE(spinUntil([&] { return child<QPushButton>(&w, "loadListButton")->isEnabled(); }));
  child<QPushButton>(&w, "loadListButton")->click();
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("List loaded successfully!")});
}

// What the window shows belongs to what is there now: the spectrogram to the folder shown, the Compression Rate to
// a copy (not to an upload), a finished upload fills the bar, and the versions go with the link.
TEST(WindowUse, NothingStaleStaysShown) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  vkt::RecorderPage& rec = *child<vkt::RecorderPage>(&w, "recorderPage");
  QTemporaryDir dir, other;
  child<QTabWidget>(&w, "pageTabs")->setCurrentWidget(&rec);
  rec.setTargetFolder(dir.path());
  child<QPushButton>(&rec, "loadListButton")->click();
  child<QTableWidget>(&rec, "recordingTable")->setCurrentCell(1, 0);
  child<QPushButton>(&rec, "copyButton")->click();
  ASSERT_EQ(e.prompter.shown.value(1), QStringLiteral("File loaded successfully!"));
  ASSERT_TRUE(spinUntil([&] { return !child<QLabel>(&rec, "spectrogramView")->pixmap().isNull(); }));
  // The picture keeps the box's height (a wide spectrogram once left it a strip).
  QCoreApplication::processEvents();
  EXPECT_GE(child<QLabel>(&rec, "spectrogramView")->height(),
            child<QLabel>(&rec, "spectrogramView")->minimumSizeHint().height());
  const QString rate = child<QLabel>(&rec, "compressionLabel")->text();
  EXPECT_NE(rate, QStringLiteral("Compression Rate:"));

  rec.setTargetFolder(other.path());
  EXPECT_TRUE(child<QLabel>(&rec, "spectrogramView")->pixmap().isNull());
  EXPECT_TRUE(child<QLabel>(&rec, "spectrogramCaption")->text().isEmpty());
  EXPECT_EQ(child<QLabel>(&rec, "spectrogramView")->text(),
            QStringLiteral("Choose a WAV file to see its spectrogram."));

  const QString hex = other.filePath(QStringLiteral("UP.HEX"));
  writeFile(hex, QByteArray(2000, 'u'));
  ASSERT_TRUE(spinUntil([&] { return selectListed(child<QListView>(&rec, "fileList"), hex); }));
  QString rateWhileUploading;
  whenAnOperationRuns(w, [&] { rateWhileUploading = child<QLabel>(&rec, "compressionLabel")->text(); });
  child<QPushButton>(&rec, "uploadButton")->click();
  EXPECT_EQ(e.prompter.shown.last(), QStringLiteral("File transfer finished successfully!"));
  EXPECT_EQ(rateWhileUploading, QStringLiteral("Compression Rate:"));
  EXPECT_EQ(child<QProgressBar>(&rec, "copyProgress")->value(), 100);

  // The link drops and comes back by itself: the versions go with it and come back with the probe.
  QStringList versions;
  QObject listening;  // goes before `versions`
  QObject::connect(&w.session(), &vkt::Session::versionTextChanged, &listening,
                   [&](const QString& text) { versions << text; });
  e.sim.dropConnection();
  EXPECT_TRUE(spinUntil([&] { return versions.size() >= 2 && !versions.last().isEmpty(); }));
  EXPECT_EQ(versions.value(0), QString());
  EXPECT_EQ(child<QLineEdit>(&w, "versionEdit")->text(), QStringLiteral("LAN V03; VKT0001 V012"));
}

// While an upload runs only Cancel can be used: the other controls of the page and the other pages wait.
TEST(WindowUse, AnUploadLeavesOnlyCancelUsable) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  vkt::RecorderPage& rec = *child<vkt::RecorderPage>(&w, "recorderPage");
  QTemporaryDir dir;
  const QString hex = dir.filePath(QStringLiteral("UP.HEX"));
  writeFile(hex, QByteArray(4096, 'u'));
  tabs->setCurrentWidget(&rec);
  rec.setTargetFolder(dir.path());
  ASSERT_TRUE(spinUntil([&] { return selectListed(child<QListView>(&rec, "fileList"), hex); }));
  QStringList usable;
  whenAnOperationRuns(w, [&] {
    for (QWidget* c : rec.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isEnabled() && !c->objectName().isEmpty()) usable << c->objectName();
    EXPECT_FALSE(tabs->tabBar()->isEnabled());
    EXPECT_FALSE(child<vkt::DisplayPage>(&w, "displayPage")->isEnabled());
  });
  child<QPushButton>(&rec, "uploadButton")->click();
  EXPECT_EQ(usable, QStringList{QStringLiteral("cancelButton")});
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  EXPECT_TRUE(child<QCheckBox>(&rec, "decodeCheck")->isEnabled() && child<QTreeView>(&rec, "folderTree")->isEnabled() &&
              tabs->tabBar()->isEnabled());
  EXPECT_FALSE(child<QPushButton>(&rec, "cancelButton")->isEnabled());
}

namespace {

int syncRequests(vktsim::Simulator& sim) { return int(sim.commands().count(QByteArray(1, '\x55'))); }

}  // namespace

// With no receiver at start the status strip says how to connect; once "Find WLAN Connection" finds it, the hint
// goes and the versions come.
TEST(WindowUse, NoReceiverAtStartTheStripSaysHowToConnect) {
  const quint16 port = closedPort();
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(port), &prompter);
  auto* version = child<QLineEdit>(&w, "versionEdit");
  auto* hint = child<QLabel>(&w, "connectHint");
  w.show();
  ASSERT_TRUE(spinUntil([&] { return !hint->isHidden(); }));
  EXPECT_TRUE(hint->toolTip().contains(QStringLiteral("127.0.0.1, port %1").arg(port)));
  EXPECT_TRUE(hint->text().contains(QStringLiteral("Interface > Find WLAN Connection")));
  EXPECT_TRUE(version->text().isEmpty());

  vktsim::Simulator sim;
  ASSERT_EQ(sim.start(port), port);
  child<QAction>(&w, "findConnectionAction")->trigger();
  EXPECT_TRUE(child<QCheckBox>(&w, "wlanCheck")->isChecked());
  EXPECT_TRUE(hint->isHidden());
  EXPECT_TRUE(spinUntil([&] { return version->text() == QStringLiteral("LAN V03; VKT0001 V012"); }));
  EXPECT_TRUE(prompter.shown.isEmpty());
}

// "Find WLAN Connection" on the Recorder page: the versions come back although that page takes the records
// for itself, and the page works as before afterwards.
TEST(WindowUse, FindConnectionOnTheRecorderPageShowsTheVersions) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  auto* version = child<QLineEdit>(&w, "versionEdit");
  showPage(w, "recorderPage");
  const int before = syncRequests(e.sim);
  child<QAction>(&w, "findConnectionAction")->trigger();
  EXPECT_TRUE(version->text().isEmpty()) << "emptied while it looks for the link";
  ASSERT_TRUE(spinUntil([&] { return !version->text().isEmpty(); }));
  EXPECT_EQ(version->text(), QStringLiteral("LAN V03; VKT0001 V012"));
  EXPECT_EQ(syncRequests(e.sim), before + 1);
  ASSERT_TRUE(spinUntil([&] { return child<QPushButton>(&w, "loadListButton")->isEnabled(); }))
      << "the probe has ended";
  EXPECT_TRUE(child<QPushButton>(&w, "loadListButton")->isEnabled());
  child<QPushButton>(&w, "loadListButton")->click();
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("List loaded successfully!")});
}

// The link drops during a scan: the scan ends as soon as the link says so, with the window's own text for a
// scan that got no answer (not 6 s later when the reply timer runs out); the link comes back by itself and the
// probe follows, bringing the versions back.
TEST(WindowUse, AScanEndsWhenTheLinkDropsAndTheProbeFollowsTheReconnection) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  showPage(w, "displayPage");
  e.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.silentAfterColumns = 5; });
  const int before = syncRequests(e.sim);

  QElapsedTimer sinceDrop;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    int sent = 0;
    e.sim.withDevice([&](vktsim::SimDevice& d) { sent = d.display.log.columnsSent; });
    if (sent == 5 && !sinceDrop.isValid()) {
      sinceDrop.start();
      e.sim.dropConnection();
      look.stop();
    }
  });
  look.start(5);
  child<QPushButton>(&w, "scanButton")->click();  // returns when the scan has ended
  look.stop();
  ASSERT_TRUE(sinceDrop.isValid());
  EXPECT_LT(sinceDrop.elapsed(), vkt::timing::kReplyTimeoutMs / 2) << "ended by the link, not by the timer";
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("Device doesn't respond!")});
  EXPECT_TRUE(spinUntil([&] { return syncRequests(e.sim) == before + 1; }));
  EXPECT_TRUE(spinUntil(
      [&] { return child<QLineEdit>(&w, "versionEdit")->text() == QStringLiteral("LAN V03; VKT0001 V012"); }));
}

// The strip says what the link does after it lost a connection: it was lost and the link connects again, until
// it is back.
TEST(WindowUse, TheStripSaysALostConnectionIsBeingMadeAgain) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  auto* hint = child<QLabel>(&w, "connectHint");
  auto* wlan = child<QCheckBox>(&w, "wlanCheck");
  const quint16 port = w.link().settings().port;
  e.sim.stop();  // the connection ends, and new ones are refused
  ASSERT_TRUE(spinUntil([&] { return !wlan->isChecked(); }));
  EXPECT_FALSE(hint->isHidden());
  EXPECT_EQ(hint->text(), QStringLiteral("The connection to the receiver was lost. Connecting again…"));
  QTest::qWait(300);  // a few attempts
  EXPECT_EQ(hint->text(), QStringLiteral("The connection to the receiver was lost. Connecting again…"));
  ASSERT_EQ(e.sim.start(port), port);
  ASSERT_TRUE(spinUntil([&] { return wlan->isChecked(); }));
  EXPECT_TRUE(hint->isHidden());
  EXPECT_TRUE(e.prompter.shown.isEmpty());
}

// The versions box shows its longest text whole, in the font the desktop gives (a large one here): a software
// version from 0x8000 on has eight digits.
TEST(WindowUse, TheVersionsBoxFitsItsLongestText) {
  const QFont font = QApplication::font();
  QFont large = font;
  large.setPointSize(16);
  QApplication::setFont(large);
  struct Restore {
    QFont font;
    ~Restore() { QApplication::setFont(font); }
  } restore{font};
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  auto* version = child<QLineEdit>(&w, "versionEdit");
  e.sim.withDevice([](vktsim::SimDevice& d) {
    d.status.softwareVersion = 0x8000;
    d.status.ident = 0xFFFF;
    d.status.lanVersion = 0xFF;
  });
  child<QPushButton>(&w, "syncButton")->click();
  ASSERT_TRUE(spinUntil([&] { return version->text() == QStringLiteral("LAN VFF; VKTFFFF VFFFF8000"); }));
  // The room the line edit gives its text: its contents less its text margins and its own 2 pixels a side.
  QLineEdit* box = version;
  QStyleOptionFrame frame;
  frame.initFrom(box);
  frame.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box);
  const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &frame, box);
  const int room = contents.width() - box->textMargins().left() - box->textMargins().right() - 4;
  // The text and the cursor after it.
  EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 1, room);
}

// The window fits its screen with nothing cut off: it opens inside the screen, no smaller than its layout needs,
// and every control of every page lies inside its page. Run here on the test screen, and below on a 1280 x 800
// screen at a scale factor of 1.5.
TEST(WindowFit, TheWindowFitsItsScreen) {
  ScopedTimeScale fast(0.05);
  IdleWindow iw;
  vkt::MainWindow& w = iw.w;
  const QRect screen = w.screen()->availableGeometry();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(screen.contains(w.frameGeometry()))
      << "screen " << screen.width() << "x" << screen.height() << ", window " << w.frameGeometry().width() << "x"
      << w.frameGeometry().height() << ", at least " << w.minimumSizeHint().width() << "x"
      << w.minimumSizeHint().height();
  EXPECT_GE(w.width(), w.minimumSizeHint().width());
  EXPECT_GE(w.height(), w.minimumSizeHint().height());
  for (QWidget* page :
       {child<QWidget>(&w, "updatePage"), child<QWidget>(&w, "displayPage"), child<QWidget>(&w, "recorderPage")}) {
    child<QTabWidget>(&w, "pageTabs")->setCurrentWidget(page);
    QCoreApplication::processEvents();
    EXPECT_GE(page->width(), page->minimumSizeHint().width()) << page->objectName().toStdString();
    EXPECT_GE(page->height(), page->minimumSizeHint().height())
        << page->objectName().toStdString() << " needs " << page->minimumSizeHint().height();
    // What a scroll area shows may lie outside it; the scroll area itself may not.
    auto scrolled = [page](QWidget* c) {
      for (QWidget* p = c->parentWidget(); p && p != page; p = p->parentWidget())
        if (p->inherits("QAbstractScrollArea")) return true;
      return false;
    };
    for (QWidget* c : page->findChildren<QWidget*>()) {
      if (!c->isVisible() || scrolled(c)) continue;
      const QRect r(c->mapTo(page, QPoint(0, 0)), c->size());
      EXPECT_TRUE(page->rect().contains(r)) << page->objectName().toStdString() << " cuts "
                                            << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
  }
  // Where the picture has no room, it scrolls.
  auto* view = child<vkt::DisplayPage>(&w, "displayPage")->findChild<QScrollArea*>(QStringLiteral("scanScroll"));
  ASSERT_NE(view, nullptr);
  showPage(w, "displayPage");
  QCoreApplication::processEvents();
  if (view->width() < 810) {
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible());
  }
  if (view->height() < 490) {
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
  }
}

// The same on a 1280 x 800 screen at a scale factor of 1.5 (853 x 533 in the window's units): this test program
// again, on an offscreen screen of that size.
TEST(WindowFit, AScreenOf1280x800AtScale1_5) {
  bool ok = false;
  const QString out = runOnScreen(1280, 800, 1.5, QStringLiteral("WindowFit.TheWindowFitsItsScreen"), &ok);
  EXPECT_TRUE(ok) << out.toStdString();
}

// The Recorder's folder tree and file list stay wide enough to read a name ("bigh..." is not), in both languages:
// here on the test screen, and below on a 1280 x 800 screen at a scale factor of 1.5.
TEST(WindowFit, TheRecorderListsStayReadable) {
  ScopedTimeScale fast(0.05);
  for (vkt::i18n::Language language : {vkt::i18n::Language::English, vkt::i18n::Language::German}) {
    vkt::i18n::install(language);
    {
      IdleWindow iw;
      vkt::MainWindow& w = iw.w;
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      showPage(w, "recorderPage");
      QCoreApplication::processEvents();
      const vkt::RecorderPage& rec = *child<vkt::RecorderPage>(&w, "recorderPage");
      const bool stacked = child<QListView>(&rec, "fileList")->y() > child<QTreeView>(&rec, "folderTree")->y();
      SCOPED_TRACE(std::string(language == vkt::i18n::Language::German ? "German" : "English") + ", page " +
                   std::to_string(rec.width()) + " wide" + (stacked ? ", lists stacked" : ""));
      EXPECT_GE(child<QTreeView>(&rec, "folderTree")->width(), 170);
      EXPECT_GE(child<QListView>(&rec, "fileList")->width(), 170);
      EXPECT_GE(child<QListView>(&rec, "fileList")->height(), 80);
      EXPECT_GE(child<QTableWidget>(&rec, "recordingTable")->width(), 232);
    }
  }
  vkt::i18n::install(vkt::i18n::Language::Own);
}

// On a screen wide enough for the lists side by side, the spectrogram keeps its box.
TEST(WindowUse, NothingStaleStaysShownOnAWideScreen) {
  bool ok = false;
  const QString out = runOnScreen(1280, 800, 1, QStringLiteral("WindowUse.NothingStaleStaysShown"), &ok);
  EXPECT_TRUE(ok) << out.toStdString();
}

// A spectrogram shown on the Recorder page never widens the window past its screen: its caption wraps, and the
// folder tree, the file list and Upload File stay on the screen, in both languages.
TEST(WindowFit, ASpectrogramKeepsTheWindowOnItsScreen) {
  ScopedTimeScale fast(0.05);
  QTemporaryDir dir;
  const QString wav = dir.filePath(QStringLiteral("File1_327680Spls_433920000Hz.WAV"));
  {
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    vkt::RecordingDecoder decoder(&f, nullptr, true, false);
    const QByteArray block(4096, '\x35');
    ASSERT_TRUE(decoder.header(0xC0, 64));
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(decoder.block(reinterpret_cast<const std::uint8_t*>(block.constData())));
    ASSERT_TRUE(decoder.finish());
  }
  for (vkt::i18n::Language language : {vkt::i18n::Language::English, vkt::i18n::Language::German}) {
    vkt::i18n::install(language);
    {
      IdleWindow iw;
      vkt::MainWindow& w = iw.w;
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      vkt::RecorderPage& rec = *child<vkt::RecorderPage>(&w, "recorderPage");
      showPage(w, "recorderPage");
      rec.setTargetFolder(dir.path());
      const int before = w.frameGeometry().width();
      ASSERT_TRUE(spinUntil([&] { return selectListed(child<QListView>(&rec, "fileList"), wav); }));
      ASSERT_TRUE(spinUntil([&] { return !child<QLabel>(&rec, "spectrogramView")->pixmap().isNull(); }));
      QCoreApplication::processEvents();
      const QRect screen = w.screen()->availableGeometry();
      SCOPED_TRACE(std::string(language == vkt::i18n::Language::German ? "German" : "English") + ", window " +
                   std::to_string(w.frameGeometry().width()) + " wide (" + std::to_string(before) + " before) on " +
                   std::to_string(screen.width()) + ", caption " +
                   child<QLabel>(&rec, "spectrogramCaption")->text().toStdString());
      EXPECT_FALSE(child<QLabel>(&rec, "spectrogramCaption")->text().isEmpty());
      // The picture never widens the window; where the window fitted its screen before, all of it stays there.
      EXPECT_LE(w.frameGeometry().width(), std::max(before, screen.width()));
      if (before > screen.width()) continue;  // the German window is wider than the test's 800 px screen anyway
      EXPECT_LE(w.minimumSizeHint().width(), screen.width());
      for (QWidget* c : {child<QWidget>(&rec, "folderTree"), child<QWidget>(&rec, "fileList"),
                         child<QWidget>(&rec, "uploadButton"), child<QWidget>(&rec, "spectrogramCaption")}) {
        const QRect r(c->mapToGlobal(QPoint(0, 0)), c->size());
        EXPECT_TRUE(screen.contains(r)) << c->objectName().toStdString();
      }
    }
  }
  vkt::i18n::install(vkt::i18n::Language::Own);
}

TEST(WindowFit, ASpectrogramKeepsTheWindowOnA1280x800ScreenAtScale1_5) {
  bool ok = false;
  const QString out =
      runOnScreen(1280, 800, 1.5, QStringLiteral("WindowFit.ASpectrogramKeepsTheWindowOnItsScreen"), &ok);
  EXPECT_TRUE(ok) << out.toStdString();
}

TEST(WindowFit, TheRecorderListsStayReadableAt1280x800Scale1_5) {
  bool ok = false;
  const QString out = runOnScreen(1280, 800, 1.5, QStringLiteral("WindowFit.TheRecorderListsStayReadable"), &ok);
  EXPECT_TRUE(ok) << out.toStdString();
}

// What a person set up is there again in the next run: the window's place and size, the Recorder's target
// folder, the Display Copy area with its preset and the frame colour, and the folder each dialog was last used
// in. (The settings of a test run go to a folder of its own.)
TEST(WindowUse, RemembersItsPlaceTheFoldersTheAreaAndTheFrameColour) {
  ScopedTimeScale fast(0.05);
  const QString settingsDir = qEnvironmentVariable("VKT_TEST_SETTINGS");
  ASSERT_FALSE(settingsDir.isEmpty());
  QSettings(vkt::settingsFilePath(), QSettings::IniFormat).clear();
  EXPECT_TRUE(vkt::settingsFilePath().startsWith(settingsDir));

  QTemporaryDir root;
  QDir(root.path()).mkpath(QStringLiteral("target"));
  QDir(root.path()).mkpath(QStringLiteral("images"));
  QDir(root.path()).mkpath(QStringLiteral("bitmaps"));
  QDir(root.path()).mkpath(QStringLiteral("slots"));
  auto in = [&](const char* name) { return QDir(root.path()).filePath(QLatin1String(name)); };
  QRect geometry;
  {
    ScriptedPrompter prompter;
    vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
    w.restoreSettings();  // nothing saved yet: as always
    EXPECT_EQ(child<vkt::DisplayPage>(&w, "displayPage")->areaFields().area(), vkt::ScanArea{});
    EXPECT_EQ(w.displayImage().frameColour(), QColor(Qt::black));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // A size that fits the test screen (800 wide), partly off its right edge: kept as it is.
    w.setGeometry(QRect(QPoint(40, 50), w.minimumSizeHint() + QSize(4, 20)));
    QCoreApplication::processEvents();
    geometry = w.geometry();

    child<vkt::RecorderPage>(&w, "recorderPage")->setTargetFolder(in("target"));
    QTest::mouseClick(child<QRadioButton>(&w, "dvgaRadio"), Qt::LeftButton);
    child<QSpinBox>(&w, "yField")->setValue(40);
    auto* display = child<vkt::DisplayPage>(&w, "displayPage");
    display->setColourChooser([](const QColor&) -> std::optional<QColor> { return QColor(0x20, 0x30, 0x40); });
    QTest::mouseClick(child<vkt::ColourSwatch>(&w, "frameSwatch"), Qt::LeftButton);
    writeFile(in("images/LANDRV03.BIN"), "x");
    w.openDialog().setChooser([&](const vkt::OpenDialog&) { return in("images/LANDRV03.BIN"); });
    child<QAction>(&w, "openAction")->trigger();  // on the Update Software page
    display->setSaveFileChooser([&] { return in("bitmaps/screen.BMP"); });
    showPage(w, "displayPage");
    child<QAction>(&w, "saveAction")->trigger();
    // Slots to save (an empty buffer is not saved): File > Open and File > Save on the Recorder page, from and
    // to another folder than the images'.
    writeFile(in("images/earlier.Mem"), QByteArray(16128, '\0'));
    showPage(w, "recorderPage");
    w.openDialog().setChooser([&](const vkt::OpenDialog&) { return in("images/earlier.Mem"); });
    child<QAction>(&w, "openAction")->trigger();
    ASSERT_EQ(child<QListWidget>(&w, "slotFileList")->item(0)->text(), QStringLiteral("earlier.Mem"));
    child<vkt::MemoryPage>(&w, "memoryPage")->setSaveFileChooser([&] { return in("slots/all.Mem"); });
    child<QAction>(&w, "saveAction")->trigger();
    EXPECT_TRUE(QFileInfo::exists(in("slots/all.Mem")));
    w.close();
  }
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
  w.restoreSettings();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.geometry(), geometry);
  EXPECT_EQ(child<vkt::RecorderPage>(&w, "recorderPage")->targetFolder(), QDir(in("target")).absolutePath());
  // The typed area is the preset's no longer: no preset is ticked, and the preset's limits hold.
  EXPECT_FALSE(child<QRadioButton>(&w, "dvgaRadio")->isChecked() || child<QRadioButton>(&w, "gwvgaRadio")->isChecked());
  EXPECT_EQ(child<vkt::DisplayPage>(&w, "displayPage")->areaFields().preset(), vkt::AreaPreset::DiagramVga);
  EXPECT_EQ((QList<int>{child<QSpinBox>(&w, "xField")->value(), child<QSpinBox>(&w, "yField")->value(),
                        child<QSpinBox>(&w, "widthField")->value(), child<QSpinBox>(&w, "heightField")->value()}),
            (QList<int>{0, 40, 520, 387}));
  EXPECT_EQ(child<QLabel>(&w, "scanImage")->size(), QSize(530, 397));
  EXPECT_EQ(child<vkt::ColourSwatch>(&w, "frameSwatch")->colour(), QColor(0x20, 0x30, 0x40));
  EXPECT_EQ(w.displayImage().image().pixelColor(400, 200), QColor(0x20, 0x30, 0x40)) << "the picture in it";
  EXPECT_EQ(w.openDialog().folder(), QDir(in("images")).absolutePath());
  EXPECT_TRUE(w.openDialog().fileName().isEmpty()) << "the folder only, not the file";
  EXPECT_EQ(child<vkt::DisplayPage>(&w, "displayPage")->bitmapFolder(), QDir(in("bitmaps")).absolutePath());
  EXPECT_EQ(child<vkt::MemoryPage>(&w, "memoryPage")->slotFolder(), QDir(in("slots")).absolutePath());
  w.close();
  QSettings(vkt::settingsFilePath(), QSettings::IniFormat).clear();
}

namespace {

// Answers the questions asked without waiting only when the test says so.
struct LaterPrompter : ScriptedPrompter {
  QList<std::function<void(bool)>> pending;
  void ask(const QString& text, std::function<void(bool)> answered) override {
    asked << text;
    pending << std::move(answered);
  }
  void withdrawQuestions() override {
    for (auto& answer : std::exchange(pending, {})) answer(false);
    ++withdrawn;
  }
  int withdrawn = 0;
};

}  // namespace

// The close question does not hold the operation: an update runs to its end while the question waits for its
// answer (a box that held it would let the receiver's reply time run out half-way through the image). Once the
// update has ended the question goes, and the idle window closes without one.
TEST(WindowUse, AnUpdateRunsOnWhileTheCloseQuestionWaits) {
  vktsim::Simulator sim;
  LaterPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(sim.start(0)), &prompter);
  w.show();
  ASSERT_TRUE(spinUntil([&] { return !child<QLineEdit>(&w, "versionEdit")->text().isEmpty(); }));
  sim.withDevice([](vktsim::SimDevice& d) { d.update.progressReplies = 2; });
  QTemporaryDir dir;
  chooseImage("lanRadio", "LANDRV03.BIN")(w, dir.path());

  whenAnOperationRuns(w, [&] {
    w.close();
    child<QAction>(&w, "quitAction")->trigger();  // the question is open already: not asked twice
  });
  child<QPushButton>(&w, "startButton")->click();  // returns when the update has ended
  EXPECT_EQ(prompter.asked, QStringList{QStringLiteral("A LAN driver update is running.") + kRisky});
  EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  vktsim::UpdateLog log;
  sim.withDevice([&](vktsim::SimDevice& d) { log = d.updateLog; });
  EXPECT_TRUE(log.complete);
  EXPECT_TRUE(w.isVisible());
  // The update has ended: the question about it went, and the window closes now without one.
  EXPECT_TRUE(prompter.pending.isEmpty());
  EXPECT_EQ(prompter.withdrawn, 1);
  w.close();
  EXPECT_EQ(prompter.asked.size(), 1);
  EXPECT_FALSE(w.isVisible());
}

namespace {

// A saved window place in the form the window itself writes, with any size and state in it.
QByteArray savedGeometry(const QRect& g, bool maximized = false, bool fullScreen = false) {
  QByteArray blob;
  QDataStream out(&blob, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_4_0);
  out << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << g << g << qint32(0) << quint8(maximized)
      << quint8(fullScreen) << qint32(QGuiApplication::primaryScreen()->geometry().width()) << g;
  return blob;
}

}  // namespace

// A settings file that does not fit this machine (edited by hand, damaged, or from a much larger screen) can
// neither stop the window nor make it unusable: an absurd size is cut to the screen and the window paints.
TEST(WindowUse, AnAbsurdSavedSizeIsCutToTheScreen) {
  ScopedTimeScale fast(0.05);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    QRect saved;
    bool maximized, fullScreen;
  } cases[] = {{QRect(0, 0, 16000000, 16000000), false, false},
               {QRect(-9000000, 9000000, 800, 500), false, false},
               {QRect(20, 30, 16000000, 400), false, false},
               // The states are only wishes: without a window manager the saved size is what would open.
               {QRect(0, 0, 99999, 99999), true, true},
               {QRect(0, 0, 99999, 99999), true, false},
               {QRect(-9000000, 0, 99999, 99999), false, true}};
  for (const auto& c : cases) {
    const QRect& saved = c.saved;
    SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4%5%6")
                     .arg(saved.x())
                     .arg(saved.y())
                     .arg(saved.width())
                     .arg(saved.height())
                     .arg(c.maximized ? QStringLiteral(" maximised") : QString())
                     .arg(c.fullScreen ? QStringLiteral(" full screen") : QString())
                     .toStdString());
    {
      QSettings s(vkt::settingsFilePath(), QSettings::IniFormat);
      s.clear();
      s.setValue(QStringLiteral("window/geometry"), savedGeometry(saved, c.maximized, c.fullScreen));
      s.setValue(QStringLiteral("displayCopy/preset"), 2);
      s.setValue(QStringLiteral("displayCopy/w"), 16000000);
      s.setValue(QStringLiteral("displayCopy/x"), -5);
    }
    ScriptedPrompter prompter;
    vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
    w.restoreSettings();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(screen.contains(w.geometry())) << "on the screen";
    EXPECT_TRUE(screen.contains(w.normalGeometry())) << "and so is the size it returns to";
    EXPECT_FALSE(w.grab().isNull()) << "and painted";
    const vkt::ScanArea a = child<vkt::DisplayPage>(&w, "displayPage")->areaFields().area();
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.x + a.w, 800);
    w.close();
  }
  QSettings(vkt::settingsFilePath(), QSettings::IniFormat).clear();
}

#ifndef Q_OS_WIN
// A settings file that is a pipe (or anything else that is not a plain file) is passed over: reading it would
// hold the window before it appears, and writing would feed the pipe. The window opens with its defaults.
TEST(WindowUse, ASettingsFileThatIsAPipeIsPassedOver) {
  ScopedTimeScale fast(0.05);
  const QString path = vkt::settingsFilePath();
  QFile::remove(path);
  QDir().mkpath(QFileInfo(path).path());
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  // Should anything open the pipe for reading, this lets it go on (and the test fail) instead of hanging.
  std::atomic<bool> done{false}, readerSeen{false};
  std::thread watchdog([&] {
    while (!done) {
      const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        readerSeen = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  {
    ScriptedPrompter prompter;
    vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
    w.restoreSettings();
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(child<vkt::DisplayPage>(&w, "displayPage")->areaFields().area(), vkt::ScanArea{});
    w.close();
  }
  done = true;
  watchdog.join();
  EXPECT_FALSE(readerSeen) << "the pipe was opened";
  EXPECT_FALSE(QFileInfo(path).isFile()) << "and is still a pipe, not written over";
  QFile::remove(path);
}
#endif
