#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/mainwindow.h"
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
  vkt::TFMain w{vkt::loopbackSettings(closedPort()), &prompter};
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
  vkt::TFMain& w = iw.w;
  QWidget* const update = w.TS_Download;
  QWidget* const display = w.TS_Dispcpy;
  QWidget* const recorder = w.TS_Recorder;
  const QStringList forward{QStringLiteral("TS_Dispcpy"), QStringLiteral("TS_Recorder"), QStringLiteral("TS_Download"),
                            QStringLiteral("TS_Dispcpy"), QStringLiteral("TS_Recorder"), QStringLiteral("TS_Download")};
  const QStringList backward{QStringLiteral("TS_Recorder"), QStringLiteral("TS_Dispcpy"),
                             QStringLiteral("TS_Download"), QStringLiteral("TS_Recorder"),
                             QStringLiteral("TS_Dispcpy"),  QStringLiteral("TS_Download")};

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
      w.PC_main->setCurrentWidget(update);
      QStringList seen;
      for (int i = 0; i < forward.size(); ++i) {
        QWidget* target = w.PC_main;
        if (focusInPage) {
          // A control of the page shown: what a person has focused when they press the keys.
          auto* page = w.PC_main->currentWidget();
          target = page == recorder ? static_cast<QWidget*>(w.TS_Recorder->SG_Files)
                   : page == update ? static_cast<QWidget*>(w.TS_Download->LB_Applikation)
                                    : static_cast<QWidget*>(w.TS_Dispcpy->SE_X);
        }
        target->setFocus();
        QTest::keyClick(target, c.key, c.mods);
        seen << w.PC_main->currentWidget()->objectName();
      }
      EXPECT_EQ(seen, c.expected) << c.name << (focusInPage ? " from a page's control" : " on the tabs");
    }
  }

  // The tab bar: arrow keys and the mouse wheel.
  QTabBar* bar = w.PC_main->tabBar();
  w.PC_main->setCurrentWidget(recorder);
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Left);
  EXPECT_EQ(w.PC_main->currentWidget(), display);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(w.PC_main->currentWidget(), recorder);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(w.PC_main->currentWidget(), recorder) << "the last page shown stays at the right end";
  for (QWidget* start : {update, display, recorder}) {
    for (const int delta : {120, -120}) {
      w.PC_main->setCurrentWidget(start);
      QWheelEvent wheel(QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(bar, &wheel);
      QWidget* now = w.PC_main->currentWidget();
      EXPECT_TRUE(now == update || now == display || now == recorder)
          << "wheel " << delta << " from " << start->objectName().toStdString() << " reached "
          << now->objectName().toStdString();
    }
  }

  // Even a direct choice of a hidden page by index, as any other path would make it, does not show it.
  w.PC_main->setCurrentWidget(display);
  w.PC_main->setCurrentIndex(w.PC_main->indexOf(w.TS_Speicher));
  EXPECT_EQ(w.PC_main->currentWidget(), display);
  w.PC_main->setCurrentIndex(w.PC_main->indexOf(w.TS_VKT33));
  EXPECT_EQ(w.PC_main->currentWidget(), display);
  EXPECT_FALSE(w.session().recorderShown());
}

// "To Clipboard" puts a copy of the picture there: a later scan does not change it, and it outlives the window.
TEST(WindowUse, ClipboardKeepsItsPictureAfterAScanAndAfterTheWindow) {
  auto e = std::make_unique<EmulatedWindow>();
  ASSERT_TRUE(e->probed);
  vkt::TFMain& w = *e->window;
  w.PC_main->setCurrentWidget(w.TS_Dispcpy);
  vkt::DisplayPage& page = *w.TS_Dispcpy;
  QClipboard* clipboard = QGuiApplication::clipboard();

  const QImage before = w.displayImage().image().copy();  // black
  QTest::mouseClick(page.B_Clip, Qt::LeftButton);
  QTest::mouseClick(page.B_Dispcpy, Qt::LeftButton);  // returns when the scan has ended
  ASSERT_EQ(e->prompter.shown, QStringList{QStringLiteral("All data received!")});
  const QImage scanned = w.displayImage().image().copy();
  ASSERT_NE(scanned, before) << "the scan drew into the picture";
  EXPECT_EQ(clipboard->image().convertToFormat(before.format()), before) << "the copy is not the live picture";

  QTest::mouseClick(page.B_Clip, Qt::LeftButton);
  page.chooseColour = [](const QColor&) -> std::optional<QColor> { return QColor(Qt::red); };
  QTest::mouseClick(page.S_Rahmen, Qt::LeftButton);  // fills the picture in red
  EXPECT_EQ(clipboard->image().convertToFormat(scanned.format()), scanned);

  e.reset();  // the picture's memory is gone
  EXPECT_EQ(clipboard->image().convertToFormat(scanned.format()), scanned);
  clipboard->clear();
}

namespace {

// Runs fn once, inside the first operation that starts in the window (at its first pass of events).
void whenAnOperationRuns(vkt::TFMain& w, std::function<void()> fn) {
  auto once = std::make_shared<std::function<void()>>(std::move(fn));
  auto started = [once](vkt::Activity, bool running) {
    if (!running || !*once) return;
    QTimer::singleShot(0, [f = std::exchange(*once, nullptr)] { f(); });
  };
  QObject::connect(w.TS_Download, &vkt::UpdatePage::activityChanged, w.TS_Download, started);
  QObject::connect(w.TS_Dispcpy, &vkt::DisplayPage::activityChanged, w.TS_Dispcpy, started);
  QObject::connect(w.TS_Speicher, &vkt::MemoryPage::activityChanged, w.TS_Speicher, started);
  QObject::connect(w.TS_Recorder, &vkt::RecorderPage::activityChanged, w.TS_Recorder, started);
}

void writeFile(const QString& path, const QByteArray& contents) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contents);
}

// An operation as a person starts it in the window: what to prepare, and the click (which returns when the
// operation has ended). run is given a number: each run copies another recording.
struct Operation {
  const char* name;
  QString question;
  QString success;  // its closing box when it runs to its end (the memory page's status line for the slots)
  std::function<void(vkt::TFMain&, const QString& folder)> prepare;
  std::function<void(vkt::TFMain&, int run)> start;
};

const QString kRunning = QStringLiteral("\n\nClose the application and stop it?");
const QString kRisky =
    QStringLiteral(" Stopping it now can leave the receiver unusable.\n\nClose the application anyway?");

std::function<void(vkt::TFMain&, const QString&)> chooseImage(QRadioButton* vkt::UpdatePage::*button,
                                                              const char* name) {
  return [button, name](vkt::TFMain& w, const QString& folder) {
    const QString path = QDir(folder).filePath(QLatin1String(name));
    writeFile(path, QByteArray(3000, 'i'));
    (w.TS_Download->*button)->click();
    w.OD_App.setChooser([path](const vkt::OpenDialog&) { return path; });
    w.MI_Oeffnen->trigger();
  };
}

const Operation kOperations[] = {
    {"software update", QStringLiteral("A receiver software update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage(&vkt::UpdatePage::RB_Pocket, "VKTSW_0912.KWF"),
     [](vkt::TFMain& w, int) { w.TS_Download->B_Start->click(); }},
    {"LAN driver update", QStringLiteral("A LAN driver update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage(&vkt::UpdatePage::RB_LAN, "LANDRV03.BIN"),
     [](vkt::TFMain& w, int) { w.TS_Download->B_Start->click(); }},
    {"firmware update", QStringLiteral("A firmware update is running.") + kRisky,
     QStringLiteral("File transfer finished successfully!"), chooseImage(&vkt::UpdatePage::RB_TQM, "tqmhbx.bin"),
     [](vkt::TFMain& w, int) { w.TS_Download->B_Start->click(); }},
    {"upload", QStringLiteral("A file upload (Upload File) is running.") + kRunning,
     QStringLiteral("File transfer finished successfully!"),
     [](vkt::TFMain& w, const QString& folder) {
       const QString hex = QDir(folder).filePath(QStringLiteral("UP.HEX"));
       writeFile(hex, QByteArray(64 * 1024, 'u'));
       w.PC_main->setCurrentWidget(w.TS_Recorder);
       w.TS_Recorder->setTargetFolder(folder);
       ASSERT_TRUE(spinUntil([&] { return w.TS_Recorder->selectFile(hex); }));
     },
     [](vkt::TFMain& w, int) { w.TS_Recorder->B_Upload->click(); }},
    {"download", QStringLiteral("A recording copy (Copy File) is running.") + kRunning,
     QStringLiteral("File loaded successfully!"),
     [](vkt::TFMain& w, const QString& folder) {
       w.PC_main->setCurrentWidget(w.TS_Recorder);
       w.TS_Recorder->setTargetFolder(folder);
       w.TS_Recorder->B_List->click();
     },
     [](vkt::TFMain& w, int run) {
       w.TS_Recorder->SG_Files->setCurrentCell(run, 0);
       w.TS_Recorder->B_Files->click();
     }},
    {"scan", QStringLiteral("A display scan is running.") + kRunning, QStringLiteral("All data received!"),
     [](vkt::TFMain& w, const QString&) { w.PC_main->setCurrentWidget(w.TS_Dispcpy); },
     [](vkt::TFMain& w, int) { w.TS_Dispcpy->B_Dispcpy->click(); }},
    {"slot transfer", QStringLiteral("A memory slot transfer is running.") + kRunning,
     QStringLiteral("Read from VKT33!"), [](vkt::TFMain&, const QString&) {},
     [](vkt::TFMain& w, int) { w.TS_Speicher->B_LadenClick(); }},
};

}  // namespace

// While an operation runs, the close button, File > Close and Ctrl+Q each ask first, naming it; No lets it run
// to its end, Yes closes the window and the operation ends with it. (The window's own boxes make No the default.)
TEST(WindowUse, ClosingWhileAnOperationRunsAsksFirst) {
  for (const Operation& op : kOperations) {
    SCOPED_TRACE(op.name);
    EmulatedWindow e;
    ASSERT_TRUE(e.probed);
    vkt::TFMain& w = *e.window;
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
      w.MI_Beenden->trigger();
      QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    });
    op.start(w, 0);
    EXPECT_EQ(prompter.asked, (QStringList{op.question, op.question, op.question}));
    EXPECT_TRUE(w.isVisible());
    // The operation ran to its end: its closing box, or for the slots (which show none) the status line.
    const QString end = prompter.shown.isEmpty() ? w.TS_Speicher->LB_Speicher->item(0)->text() : prompter.shown.first();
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
  iw.w.MI_Beenden->trigger();
  EXPECT_EQ(iw.prompter.asked,
            (QStringList{QStringLiteral("Close application?"), QStringLiteral("Close application?")}));
  EXPECT_FALSE(iw.w.isVisible());
}
