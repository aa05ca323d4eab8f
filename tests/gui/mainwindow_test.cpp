#include <gtest/gtest.h>

#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <future>

#include "app/mainwindow.h"
#include "ports.h"
#include "run_process.h"
#include "window_fixture.h"

using namespace vkttest;

namespace {

QStringList visibleTabs(QTabWidget* tabs) {
  QStringList out;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) out << tabs->tabText(i);
  return out;
}

}  // namespace

TEST(MainWindow, StartsWithoutReceiverQuietlyAndUnlinked) {
  ScopedTimeScale fast(0.05);
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  w.show();
  EXPECT_TRUE(w.isVisible()) << "the window shows before the first connection attempt ends";
  ASSERT_TRUE(spinUntil([&] { return !w.link().isRunning(); }));
  QCoreApplication::processEvents();

  EXPECT_EQ(w.windowTitle(), QStringLiteral("WLAN Interface to VKT 30/31"));
  EXPECT_EQ(child<QCheckBox>(&w, "wlanCheck")->text(), QStringLiteral("WLAN Access to Device:"));
  EXPECT_FALSE(child<QCheckBox>(&w, "wlanCheck")->isChecked());
  EXPECT_FALSE(child<QGroupBox>(&w, "statusGroup")->isEnabled()) << "the user cannot operate wlanCheck";
  EXPECT_TRUE(child<QLineEdit>(&w, "versionEdit")->text().isEmpty());
  EXPECT_FALSE(w.link().isRunning());
  EXPECT_EQ(visibleTabs(tabs), (QStringList{QStringLiteral("Update Software"), QStringLiteral("Display Copy"),
                                            QStringLiteral("Recorder")}));
  EXPECT_EQ(tabs->currentWidget(), child<vkt::UpdatePage>(&w, "updatePage"));
  const QImage& img = w.displayImage().image();
  EXPECT_EQ(img.size(), QSize(810, 490));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(809, 489), QColor(Qt::black));
  EXPECT_TRUE(prompter.shown.isEmpty());

  // "Find WLAN Connection" with the receiver still away: no box, timer text left for the next operation.
  child<QAction>(&w, "findConnectionAction")->trigger();
  EXPECT_FALSE(child<QCheckBox>(&w, "wlanCheck")->isChecked());
  EXPECT_EQ(w.session().exchangeState(), vkt::ExchangeState::TimedOut);
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST(MainWindow, ConnectsProbesAndShowsTheVersion) {
  ScopedTimeScale fast(0.2);
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vktsim::Simulator& sim = e.sim;
  ScriptedPrompter& prompter = e.prompter;
  vkt::MainWindow& w = *e.window;
  EXPECT_EQ(child<QLineEdit>(&w, "versionEdit")->text(), QStringLiteral("LAN V03; VKT0001 V012"));
  EXPECT_TRUE(child<QCheckBox>(&w, "wlanCheck")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(&w, "configurationCheck")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(&w, "bootCheck")->isChecked());
  EXPECT_TRUE(child<QGroupBox>(&w, "updateGroup")->isEnabled());
  EXPECT_EQ(sim.received(), QByteArray("\x55\x12", 2));

  // "Synchronize" again against a factory image.
  sim.withDevice([](vktsim::SimDevice& d) { d.status.syncReply = 90; });
  QTest::mouseClick(child<QPushButton>(&w, "syncButton"), Qt::LeftButton);
  EXPECT_TRUE(child<QCheckBox>(&w, "bootCheck")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(&w, "configurationCheck")->isChecked());
  ASSERT_TRUE(spinUntil([&] { return sim.received().size() == 4; }));

  // The receiver drops the link: wlanCheck follows the notifications, and the probe runs again once the link is
  // back, so the versions are read anew.
  sim.dropConnection();
  ASSERT_TRUE(spinUntil([&] { return sim.connectionCount() == 2 && child<QCheckBox>(&w, "wlanCheck")->isChecked(); }));
  ASSERT_TRUE(spinUntil([&] { return sim.received().size() == 6; }));
  EXPECT_EQ(sim.received(), QByteArray("\x55\x12\x55\x12\x55\x12", 6));
  // Emptied when the link dropped; the versions' reply is on its way.
  EXPECT_TRUE(spinUntil(
      [&] { return child<QLineEdit>(&w, "versionEdit")->text() == QStringLiteral("LAN V03; VKT0001 V012"); }));
  EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST(MainWindow, CloseAsksAndLeavesTheRecorderPage) {
  ScopedTimeScale fast(0.2);
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vktsim::Simulator& sim = e.sim;
  ScriptedPrompter& prompter = e.prompter;
  vkt::MainWindow& w = *e.window;

  prompter.answers = {false};
  child<QAction>(&w, "quitAction")->trigger();
  EXPECT_EQ(prompter.asked, QStringList{QStringLiteral("Close application?")});
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.link().isConnected());

  showPage(w, "recorderPage");
  EXPECT_TRUE(w.session().router().recorderPageShown());
  prompter.answers = {true};
  child<QAction>(&w, "quitAction")->trigger();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(child<QTabWidget>(&w, "pageTabs")->currentWidget(), child<vkt::UpdatePage>(&w, "updatePage"));
  ASSERT_TRUE(spinUntil([&] { return !sim.clientConnected(); }));
}

TEST(MainWindow, InfoDialogShowsAndCloses) {
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
  auto* info = child<QDialog>(&w, "infoDialog");
  QTimer::singleShot(0, info, [&] {
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Info"));
    child<QPushButton>(info, "okButton")->click();
  });
  child<QAction>(&w, "infoAction")->trigger();
  EXPECT_EQ(info->result(), QDialog::Accepted);
}

// Keys for the File menu, the program's icon, and a laid-out window: it opens with a client area of 1007 x 586
// where the screen has room (inside the screen where it has not), grows with the window, and at its smallest
// still shows every control of every visible page inside the page.
TEST(MainWindow, ShortcutsIconAndAWindowThatResizes) {
  ScriptedPrompter prompter;
  vkt::MainWindow w(vkt::loopbackSettings(closedPort()), &prompter);
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  EXPECT_EQ(child<QAction>(&w, "openAction")->shortcut(), QKeySequence(QKeySequence::Open));
  EXPECT_EQ(child<QAction>(&w, "saveAction")->shortcut(), QKeySequence(QKeySequence::Save));
  EXPECT_FALSE(child<QAction>(&w, "quitAction")->shortcut().isEmpty());
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_FALSE(w.windowIcon().pixmap(32, 32).isNull());

  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QRect screen = w.screen()->availableGeometry();
  const QSize room = screen.size() - vkt::MainWindow::kFrameAllowance;
  if (room.width() >= 1100 && room.height() >= 700) {
    EXPECT_GE(w.centralWidget()->width(), 1007);
    EXPECT_GE(w.centralWidget()->height(), 586);
    EXPECT_LE(w.width(), 1100) << "close to the opening size of 1007 x 586";
  } else {
    EXPECT_TRUE(screen.contains(w.frameGeometry()));
  }

  auto controlsInside = [&](QWidget* page) {
    tabs->setCurrentWidget(page);
    QCoreApplication::processEvents();
    const QRect inside = page->rect();
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!c->isVisible()) continue;
      EXPECT_TRUE(inside.contains(c->geometry()))
          << page->objectName().toStdString() << " cuts " << c->objectName().toStdString();
    }
  };
  const QSize big = w.size() + QSize(400, 300);
  w.resize(big);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.size(), big);
  EXPECT_GE(tabs->width(), big.width() - 40) << "the pages take the room";
  for (QWidget* page :
       {child<QWidget>(&w, "updatePage"), child<QWidget>(&w, "displayPage"), child<QWidget>(&w, "recorderPage")})
    controlsInside(page);
  EXPECT_GT(child<QTreeView>(&w, "folderTree")->height(), 600) << "the folder tree grows with the window";

  w.resize(w.minimumSizeHint());
  QCoreApplication::processEvents();
  for (QWidget* page :
       {child<QWidget>(&w, "updatePage"), child<QWidget>(&w, "displayPage"), child<QWidget>(&w, "recorderPage")})
    controlsInside(page);
}

// The opening size on a screen with room for it.
TEST(MainWindow, OpensAt1007x586OnALargeScreen) {
  bool ok = false;
  const QString out = runOnScreen(1920, 1080, 1, QStringLiteral("MainWindow.ShortcutsIconAndAWindowThatResizes"), &ok);
  EXPECT_TRUE(ok) << out.toStdString();
}

// --help and --version answer on a terminal without any display, as a package check or a headless machine runs them.
TEST(MainWindow, HelpAndVersionNeedNoDisplay) {
  for (const char* arg : {"--version", "--help"}) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VKTLINK_PATH), {QString::fromLatin1(arg)});
    ASSERT_TRUE(p.waitForFinished(20000)) << arg;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << arg;
    EXPECT_EQ(p.exitCode(), 0) << arg << p.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(
        out.contains(std::string_view(arg) == "--version" ? QStringLiteral(VKT_VERSION) : QStringLiteral("--demo")))
        << out.toStdString();
  }
}

// The pages hold hooks into the session and draw into the picture: the window takes them down first.
TEST(MainWindow, PagesGoBeforeTheSession) {
  ScopedTimeScale fast(0.05);
  ScriptedPrompter prompter;
  auto w = std::make_unique<vkt::MainWindow>(vkt::loopbackSettings(closedPort()), &prompter);
  QPointer<vkt::Session> session = &w->session();
  int pagesGone = 0;
  for (QWidget* page :
       std::initializer_list<QWidget*>{child<QWidget>(w.get(), "recorderPage"), child<QWidget>(w.get(), "memoryPage"),
                                       child<QWidget>(w.get(), "displayPage")})
    QObject::connect(page, &QObject::destroyed, [&] {
      EXPECT_FALSE(session.isNull());
      ++pagesGone;
    });
  w.reset();
  EXPECT_EQ(pagesGone, 3);
  EXPECT_TRUE(session.isNull());
}

// The window holds the receiver, which serves one program at a time, when vktctl asks for its status: the
// vktctl run completes or says that another program took the receiver (exit 1), the window gets the
// receiver back afterwards and probes it again, and neither side storms.
// `vktctl status` three times while the window is linked. A receiver serving one client: the run completes or
// says the window holds the receiver, and the window reconnects and probes again. One serving several: the run
// completes and the window keeps its connection.
static void vktctlStatusBesideTheWindow(bool severalClients) {
  ScopedTimeScale fast(0.2);
  EmulatedWindow e(severalClients);
  ASSERT_TRUE(e.probed);
  vktsim::Simulator& sim = e.sim;
  vkt::MainWindow& w = *e.window;
  const int before = sim.connectionCount();
  QStringList counts;
  for (int round = 0; round < 3; ++round) {
    const int roundStart = sim.connectionCount();
    if (!severalClients) w.session().setVersions(std::nullopt);
    auto run = std::async(std::launch::async, [&] { return runVktctl(sim.port(), {QStringLiteral("status")}); });
    ASSERT_TRUE(spinUntil([&] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000));
    const ProcessResult r = run.get();
    SCOPED_TRACE(r.err.toStdString());
    if (severalClients) {
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_FALSE(r.err.contains(QStringLiteral("another program"))) << "nothing took the receiver";
    } else if (r.exitCode != 0) {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(r.err.contains(QStringLiteral("another program (vktlink or a second vktctl)")));
    }
    ASSERT_TRUE(spinUntil(
        [&] {
          return child<QCheckBox>(&w, "wlanCheck")->isChecked() &&
                 !child<QLineEdit>(&w, "versionEdit")->text().isEmpty();
        },
        20000))
        << "the window is linked and has probed";
    EXPECT_EQ(child<QLineEdit>(&w, "versionEdit")->text(), QStringLiteral("LAN V03; VKT0001 V012"));
    counts << QStringLiteral("%1 (vktctl exit %2)").arg(sim.connectionCount() - roundStart).arg(r.exitCode);
  }
  if (severalClients) {
    EXPECT_EQ(sim.connectionCount() - before, 3) << "one connection for each run; the window kept its own";
  } else {
    EXPECT_LT(sim.connectionCount() - before, 50);
  }
  EXPECT_TRUE(e.prompter.shown.isEmpty()) << "the window tries again quietly";
  std::printf("[ counts ] window plus vktctl status, %s: connections per run (the window's included): %s\n",
              severalClients ? "emulator serving several clients" : "emulator serving one client",
              qPrintable(counts.join(QStringLiteral(", "))));
}

TEST(MainWindow, AVktctlRunBesideTheWindow) { vktctlStatusBesideTheWindow(false); }

TEST(MainWindow, AVktctlRunBesideTheWindowOnAReceiverServingSeveral) { vktctlStatusBesideTheWindow(true); }
