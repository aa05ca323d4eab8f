#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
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
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/mainwindow.h"
#include "test_files.h"
#include "window_fixture.h"

using namespace vkttest;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

quint16 closedPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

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
  QWidget* const update = w.updatePage;
  QWidget* const display = w.displayPage;
  QWidget* const recorder = w.recorderPage;
  const QStringList forward{QStringLiteral("displayPage"), QStringLiteral("recorderPage"), QStringLiteral("updatePage"),
                            QStringLiteral("displayPage"), QStringLiteral("recorderPage"), QStringLiteral("updatePage")};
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
      w.pageTabs->setCurrentWidget(update);
      QStringList seen;
      for (int i = 0; i < forward.size(); ++i) {
        QWidget* target = w.pageTabs;
        if (focusInPage) {
          // A control of the page shown: what a person has focused when they press the keys.
          auto* page = w.pageTabs->currentWidget();
          target = page == recorder ? static_cast<QWidget*>(w.recorderPage->recordingTable)
                   : page == update ? static_cast<QWidget*>(w.updatePage->applicationList)
                                    : static_cast<QWidget*>(w.displayPage->xField);
        }
        target->setFocus();
        QTest::keyClick(target, c.key, c.mods);
        seen << w.pageTabs->currentWidget()->objectName();
      }
      EXPECT_EQ(seen, c.expected) << c.name << (focusInPage ? " from a page's control" : " on the tabs");
    }
  }

  // The tab bar: arrow keys and the mouse wheel.
  QTabBar* bar = w.pageTabs->tabBar();
  w.pageTabs->setCurrentWidget(recorder);
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Left);
  EXPECT_EQ(w.pageTabs->currentWidget(), display);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(w.pageTabs->currentWidget(), recorder);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(w.pageTabs->currentWidget(), recorder) << "the last page shown stays at the right end";
  for (QWidget* start : {update, display, recorder}) {
    for (const int delta : {120, -120}) {
      w.pageTabs->setCurrentWidget(start);
      QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(bar, &wheel);
      QWidget* now = w.pageTabs->currentWidget();
      EXPECT_TRUE(now == update || now == display || now == recorder)
          << "wheel " << delta << " from " << start->objectName().toStdString() << " reached "
          << now->objectName().toStdString();
    }
  }

  // Even a direct choice of a hidden page by index, as any other path would make it, does not show it.
  w.pageTabs->setCurrentWidget(display);
  w.pageTabs->setCurrentIndex(w.pageTabs->indexOf(w.memoryPage));
  EXPECT_EQ(w.pageTabs->currentWidget(), display);
  w.pageTabs->setCurrentIndex(w.pageTabs->indexOf(w.spectrumPage));
  EXPECT_EQ(w.pageTabs->currentWidget(), display);
  EXPECT_FALSE(w.session().recorderShown());
}

// "To Clipboard" puts a copy of the picture there: a later scan does not change it, and it outlives the window.
TEST(WindowUse, ClipboardKeepsItsPictureAfterAScanAndAfterTheWindow) {
  auto e = std::make_unique<EmulatedWindow>();
  ASSERT_TRUE(e->probed);
  vkt::MainWindow& w = *e->window;
  w.pageTabs->setCurrentWidget(w.displayPage);
  vkt::DisplayPage& page = *w.displayPage;
  QClipboard* clipboard = QGuiApplication::clipboard();

  const QImage before = w.displayImage().image().copy();  // black
  QTest::mouseClick(page.clipboardButton, Qt::LeftButton);
  QTest::mouseClick(page.scanButton, Qt::LeftButton);  // returns when the scan has ended
  ASSERT_EQ(e->prompter.shown, QStringList{QStringLiteral("All data received!")});
  const QImage scanned = w.displayImage().image().copy();
  ASSERT_NE(scanned, before) << "the scan drew into the picture";
  EXPECT_EQ(clipboard->image().convertToFormat(before.format()), before) << "the copy is not the live picture";

  QTest::mouseClick(page.clipboardButton, Qt::LeftButton);
  page.chooseColour = [](const QColor&) -> std::optional<QColor> { return QColor(Qt::red); };
  QTest::mouseClick(page.frameSwatch, Qt::LeftButton);  // fills the picture in red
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
  QObject::connect(w.updatePage, &vkt::UpdatePage::activityChanged, w.updatePage, started);
  QObject::connect(w.displayPage, &vkt::DisplayPage::activityChanged, w.displayPage, started);
  QObject::connect(w.memoryPage, &vkt::MemoryPage::activityChanged, w.memoryPage, started);
  QObject::connect(w.recorderPage, &vkt::RecorderPage::activityChanged, w.recorderPage, started);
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

std::function<void(vkt::MainWindow&, const QString&)> chooseImage(QRadioButton* vkt::UpdatePage::*button,
                                                              const char* name) {
  return [button, name](vkt::MainWindow& w, const QString& folder) {
    const QString path = QDir(folder).filePath(QLatin1String(name));
    writeFile(path, QByteArray(3000, 'i'));
    (w.updatePage->*button)->click();
    w.openDialog.setChooser([path](const vkt::OpenDialog&) { return path; });
    w.openAction->trigger();
  };
}

const Operation kOperations[] = {
    {"software update", QStringLiteral("A receiver software update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage(&vkt::UpdatePage::pocketRadio, "VKTSW_0912.KWF"),
     [](vkt::MainWindow& w, int) { w.updatePage->startButton->click(); }},
    {"LAN driver update", QStringLiteral("A LAN driver update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage(&vkt::UpdatePage::lanRadio, "LANDRV03.BIN"),
     [](vkt::MainWindow& w, int) { w.updatePage->startButton->click(); }},
    {"firmware update", QStringLiteral("A firmware update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage(&vkt::UpdatePage::tqmRadio, "tqmhbx.bin"),
     [](vkt::MainWindow& w, int) { w.updatePage->startButton->click(); }},
    {"upload", QStringLiteral("A file upload (Upload File) is running.") + kRunning,
     QStringLiteral("File transfer finished successfully!"),
     [](vkt::MainWindow& w, const QString& folder) {
       const QString hex = QDir(folder).filePath(QStringLiteral("UP.HEX"));
       writeFile(hex, QByteArray(64 * 1024, 'u'));
       w.pageTabs->setCurrentWidget(w.recorderPage);
       w.recorderPage->setTargetFolder(folder);
       ASSERT_TRUE(spinUntil([&] { return w.recorderPage->selectFile(hex); }));
     },
     [](vkt::MainWindow& w, int) { w.recorderPage->uploadButton->click(); }},
    {"download", QStringLiteral("A recording copy (Copy File) is running.") + kRunning,
     QStringLiteral("File loaded successfully!"),
     [](vkt::MainWindow& w, const QString& folder) {
       w.pageTabs->setCurrentWidget(w.recorderPage);
       w.recorderPage->setTargetFolder(folder);
       w.recorderPage->loadListButton->click();
     },
     [](vkt::MainWindow& w, int run) {
       w.recorderPage->recordingTable->setCurrentCell(run, 0);
       w.recorderPage->copyButton->click();
     }},
    {"scan", QStringLiteral("A display scan is running.") + kRunning, QStringLiteral("All data received!"),
     [](vkt::MainWindow& w, const QString&) { w.pageTabs->setCurrentWidget(w.displayPage); },
     [](vkt::MainWindow& w, int) { w.displayPage->scanButton->click(); }},
    {"slot transfer", QStringLiteral("A memory slot transfer is running.") + kRunning,
     QStringLiteral("Read from VKT33!"), [](vkt::MainWindow&, const QString&) {},
     [](vkt::MainWindow& w, int) { w.memoryPage->readSlots(); }},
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
      w.quitAction->trigger();
      QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    });
    op.start(w, 0);
    EXPECT_EQ(prompter.asked, (QStringList{op.question, op.question, op.question}));
    EXPECT_TRUE(w.isVisible());
    // The operation ran to its end: its closing box, or for the slots (which show none) the status line.
    const QString end = prompter.shown.isEmpty() ? w.memoryPage->slotFileList->item(0)->text() : prompter.shown.first();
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
  iw.w.quitAction->trigger();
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
    vkt::RecorderPage& rec = *w.recorderPage;
    QTemporaryDir dir;
    const QString earlier = dir.filePath(QStringLiteral("File1_40960Spls_145500000Hz.WAV"));
    const QString hex = dir.filePath(QStringLiteral("UP.HEX"));
    QPushButton* cancel = std::string_view(c.name) == "scan" ? w.displayPage->abortButton : rec.cancelButton;
    std::function<bool()> halfWay;
    std::function<void()> start;
    if (std::string_view(c.name) == "scan") {
      w.pageTabs->setCurrentWidget(w.displayPage);
      e.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.silentAfterColumns = 5; });
      halfWay = [&] {
        int sent = 0;
        e.sim.withDevice([&](vktsim::SimDevice& d) { sent = d.display.log.columnsSent; });
        return sent == 5;
      };
      start = [&] { w.displayPage->scanButton->click(); };
    } else {
      w.pageTabs->setCurrentWidget(&rec);
      rec.setTargetFolder(dir.path());
      EXPECT_FALSE(rec.cancelButton->isEnabled()) << "nothing to cancel";
      if (std::string_view(c.name) == "copy") {
        writeFile(earlier, "an earlier copy");
        rec.loadListButton->click();
        rec.recordingTable->setCurrentCell(0, 0);
        e.prompter.answers = {true};  // overwrite
        vktsim::LinkFaults stall;
        stall.stallAfterBytes = 3 * 4104;  // the header and a few blocks, then nothing
        e.sim.setFaults(stall);
        halfWay = [&] { return rec.recorder().receivedPages() > 0; };
        start = [&] { rec.copyButton->click(); };
      } else {
        writeFile(hex, QByteArray(64 * 1024, 'u'));
        ASSERT_TRUE(spinUntil([&] { return rec.selectFile(hex); }));
        vktsim::LinkFaults stall;
        stall.stallAfterBytes = 3 * 8;  // three acknowledges, then nothing
        e.sim.setFaults(stall);
        halfWay = [&] {
          int blocks = 0;
          e.sim.withDevice([&](vktsim::SimDevice& d) { blocks = int(d.recorder.upload.offsets.size()); });
          return blocks > 0;
        };
        start = [&] { rec.uploadButton->click(); };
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
    EXPECT_TRUE(w.pageTabs->isEnabled() && w.pageTabs->tabBar()->isEnabled() && w.updatePage->isEnabled());
    EXPECT_TRUE(rec.loadListButton->isEnabled() && rec.copyButton->isEnabled() && rec.uploadButton->isEnabled() &&
                rec.fileList->isEnabled() && rec.recordingTable->isEnabled());
    if (std::string_view(c.name) == "copy") {
      QFile f(earlier);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), QByteArray("an earlier copy"));
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(earlier).fileName()})
          << "no temporary file is left";
    }
  }
}

// While an upload runs only Cancel can be used: the other controls of the page and the other pages wait.
TEST(WindowUse, AnUploadLeavesOnlyCancelUsable) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  vkt::RecorderPage& rec = *w.recorderPage;
  QTemporaryDir dir;
  const QString hex = dir.filePath(QStringLiteral("UP.HEX"));
  writeFile(hex, QByteArray(4096, 'u'));
  w.pageTabs->setCurrentWidget(&rec);
  rec.setTargetFolder(dir.path());
  ASSERT_TRUE(spinUntil([&] { return rec.selectFile(hex); }));
  QStringList usable;
  whenAnOperationRuns(w, [&] {
    for (QWidget* c : rec.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isEnabled() && !c->objectName().isEmpty()) usable << c->objectName();
    EXPECT_FALSE(w.pageTabs->tabBar()->isEnabled());
    EXPECT_FALSE(w.displayPage->isEnabled());
  });
  rec.uploadButton->click();
  EXPECT_EQ(usable, QStringList{QStringLiteral("cancelButton")});
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  EXPECT_TRUE(rec.decodeCheck->isEnabled() && rec.folderTree->isEnabled() && w.pageTabs->tabBar()->isEnabled());
  EXPECT_FALSE(rec.cancelButton->isEnabled());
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
  w.show();
  ASSERT_TRUE(spinUntil([&] { return !w.connectHint->isHidden(); }));
  EXPECT_TRUE(w.connectHint->toolTip().contains(QStringLiteral("127.0.0.1, port %1").arg(port)));
  EXPECT_TRUE(w.connectHint->text().contains(QStringLiteral("Interface > Find WLAN Connection")));
  EXPECT_TRUE(w.versionEdit->text().isEmpty());

  vktsim::Simulator sim;
  ASSERT_EQ(sim.start(port), port);
  w.findConnectionAction->trigger();
  EXPECT_TRUE(w.wlanCheck->isChecked());
  EXPECT_TRUE(w.connectHint->isHidden());
  EXPECT_TRUE(spinUntil([&] { return w.versionEdit->text() == QStringLiteral("LAN V03; VKT0001 V012"); }));
  EXPECT_TRUE(prompter.shown.isEmpty());
}

// "Find WLAN Connection" on the Recorder page: the versions come back although that page takes the records
// for itself, and the page works as before afterwards.
TEST(WindowUse, FindConnectionOnTheRecorderPageShowsTheVersions) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  w.pageTabs->setCurrentWidget(w.recorderPage);
  const int before = syncRequests(e.sim);
  w.findConnectionAction->trigger();
  EXPECT_TRUE(w.versionEdit->text().isEmpty()) << "emptied while it looks for the link";
  ASSERT_TRUE(spinUntil([&] { return !w.versionEdit->text().isEmpty(); }));
  EXPECT_EQ(w.versionEdit->text(), QStringLiteral("LAN V03; VKT0001 V012"));
  EXPECT_EQ(syncRequests(e.sim), before + 1);
  ASSERT_TRUE(spinUntil([&] { return w.session().recorderShown(); }));
  EXPECT_TRUE(w.recorderPage->loadListButton->isEnabled());
  w.recorderPage->loadListButton->click();
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("List loaded successfully!")});
}

// The link drops during a scan and comes back by itself: the probe waits for the scan's end (its request would
// cut into the scan), then runs.
TEST(WindowUse, AReconnectionDuringAScanProbesAfterTheScan) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  w.pageTabs->setCurrentWidget(w.displayPage);
  e.sim.withDevice([](vktsim::SimDevice& d) { d.display.config.silentAfterColumns = 5; });
  const int before = syncRequests(e.sim);

  // Steps taken inside the scan's wait: drop the link once the scan stalls; once it is back (and the probe
  // had its time to fall due), count the probes and cancel.
  int step = 0;
  int duringScan = -1;
  QTimer look;
  QElapsedTimer back;
  QObject::connect(&look, &QTimer::timeout, [&] {
    int sent = 0;
    e.sim.withDevice([&](vktsim::SimDevice& d) { sent = d.display.log.columnsSent; });
    if (step == 0 && sent == 5) {
      e.sim.dropConnection();
      step = 1;
    } else if (step == 1 && e.sim.connectionCount() == 2 && w.wlanCheck->isChecked()) {
      back.start();
      step = 2;
    } else if (step == 2 && back.elapsed() > 300) {
      duringScan = syncRequests(e.sim);
      look.stop();
      w.displayPage->abortButton->click();
    }
  });
  look.start(5);
  w.displayPage->scanButton->click();
  look.stop();
  EXPECT_EQ(duringScan, before) << "no probe while the scan ran";
  EXPECT_EQ(e.prompter.shown, QStringList{QStringLiteral("Scan cancelled.")});
  EXPECT_TRUE(spinUntil([&] { return syncRequests(e.sim) == before + 1; }));
  EXPECT_EQ(w.versionEdit->text(), QStringLiteral("LAN V03; VKT0001 V012"));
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
  e.sim.withDevice([](vktsim::SimDevice& d) {
    d.status.softwareVersion = 0x8000;
    d.status.ident = 0xFFFF;
    d.status.lanVersion = 0xFF;
  });
  w.updatePage->syncButton->click();
  ASSERT_TRUE(spinUntil([&] { return w.versionEdit->text() == QStringLiteral("LAN VFF; VKTFFFF VFFFF8000"); }));
  // The room the line edit gives its text: its contents less its text margins and its own 2 pixels a side.
  QLineEdit* box = w.versionEdit;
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
  for (QWidget* page : {static_cast<QWidget*>(w.updatePage), static_cast<QWidget*>(w.displayPage),
                        static_cast<QWidget*>(w.recorderPage)}) {
    w.pageTabs->setCurrentWidget(page);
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
  auto* view = w.displayPage->findChild<QScrollArea*>(QStringLiteral("scanScroll"));
  ASSERT_NE(view, nullptr);
  w.pageTabs->setCurrentWidget(w.displayPage);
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

// What a person set up is there again in the next run: the window's place and size, the Recorder's target
// folder, the Display Copy area with its preset and the frame colour, and the folder each dialog was last used
// in. (The settings of a test run go to a folder of its own.)
TEST(WindowUse, RemembersItsPlaceTheFoldersTheAreaAndTheFrameColour) {
  ScopedTimeScale fast(0.05);
  const QString settingsDir = qEnvironmentVariable("VKT_TEST_SETTINGS");
  ASSERT_FALSE(settingsDir.isEmpty());
  QSettings(QStringLiteral("vktlink"), QStringLiteral("vktlink")).clear();
  EXPECT_TRUE(QSettings(QStringLiteral("vktlink"), QStringLiteral("vktlink")).fileName().startsWith(settingsDir));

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
    EXPECT_EQ(w.displayPage->areaFields().area(), vkt::ScanArea{});
    EXPECT_EQ(w.displayImage().frameColour(), QColor(Qt::black));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.setGeometry(QRect(QPoint(40, 50), w.minimumSizeHint() + QSize(30, 20)));
    QCoreApplication::processEvents();
    geometry = w.geometry();

    w.recorderPage->setTargetFolder(in("target"));
    QTest::mouseClick(w.displayPage->dvgaRadio, Qt::LeftButton);
    w.displayPage->yField->setValue(40);
    w.displayPage->chooseColour = [](const QColor&) -> std::optional<QColor> { return QColor(0x20, 0x30, 0x40); };
    QTest::mouseClick(w.displayPage->frameSwatch, Qt::LeftButton);
    writeFile(in("images/LANDRV03.BIN"), "x");
    w.openDialog.setChooser([&](const vkt::OpenDialog&) { return in("images/LANDRV03.BIN"); });
    w.openAction->trigger();  // on the Update Software page
    w.displayPage->chooseSaveFile = [&] { return in("bitmaps/screen.BMP"); };
    w.pageTabs->setCurrentWidget(w.displayPage);
    w.saveAction->trigger();
    w.memoryPage->chooseSaveFile = [&] { return in("slots/all.Mem"); };
    w.memoryPage->saveSlotFile();
    w.close();
  }
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
  w.restoreSettings();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.geometry(), geometry);
  EXPECT_EQ(w.recorderPage->targetFolder(), QDir(in("target")).absolutePath());
  EXPECT_TRUE(w.displayPage->dvgaRadio->isChecked());
  EXPECT_EQ(w.displayPage->areaFields().preset(), vkt::AreaPreset::DiagramVga);
  EXPECT_EQ((QList<int>{w.displayPage->xField->value(), w.displayPage->yField->value(), w.displayPage->widthField->value(),
                        w.displayPage->heightField->value()}),
            (QList<int>{0, 40, 520, 387}));
  EXPECT_EQ(w.displayPage->scanImage->size(), QSize(530, 397));
  EXPECT_EQ(w.displayPage->frameSwatch->colour(), QColor(0x20, 0x30, 0x40));
  EXPECT_EQ(w.displayImage().image().pixelColor(400, 200), QColor(0x20, 0x30, 0x40)) << "the picture in it";
  EXPECT_EQ(w.openDialog.folder(), QDir(in("images")).absolutePath());
  EXPECT_TRUE(w.openDialog.fileName().isEmpty()) << "the folder only, not the file";
  EXPECT_EQ(w.displayPage->bitmapFolder, QDir(in("bitmaps")).absolutePath());
  EXPECT_EQ(w.memoryPage->slotFolder, QDir(in("slots")).absolutePath());
  w.close();
  QSettings(QStringLiteral("vktlink"), QStringLiteral("vktlink")).clear();
}

namespace {

// Answers the questions asked without waiting only when the test says so.
struct LaterPrompter : ScriptedPrompter {
  QList<std::function<void(bool)>> pending;
  void ask(const QString& text, std::function<void(bool)> answered) override {
    asked << text;
    pending << std::move(answered);
  }
};

}  // namespace

// The close question does not hold the operation: an update runs to its end while the question waits for its
// answer (a box that held it would let the receiver's reply time run out half-way through the image). Yes
// afterwards closes the window.
TEST(WindowUse, AnUpdateRunsOnWhileTheCloseQuestionWaits) {
  vktsim::Simulator sim;
  LaterPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(sim.start(0)), &prompter);
  w.show();
  ASSERT_TRUE(spinUntil([&] { return !w.versionEdit->text().isEmpty(); }));
  sim.withDevice([](vktsim::SimDevice& d) { d.update.progressReplies = 2; });
  QTemporaryDir dir;
  chooseImage(&vkt::UpdatePage::lanRadio, "LANDRV03.BIN")(w, dir.path());

  whenAnOperationRuns(w, [&] {
    w.close();
    w.quitAction->trigger();  // the question is open already: not asked twice
  });
  w.updatePage->startButton->click();  // returns when the update has ended
  EXPECT_EQ(prompter.asked, QStringList{QStringLiteral("A LAN driver update is running.") + kRisky});
  EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
  vktsim::UpdateLog log;
  sim.withDevice([&](vktsim::SimDevice& d) { log = d.updateLog; });
  EXPECT_TRUE(log.complete);
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(prompter.pending.size(), 1);
  prompter.pending.takeFirst()(true);
  EXPECT_FALSE(w.isVisible());
}
