#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTabBar>
#include <QTcpServer>
#include <QTest>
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
