/*
 * Checks the text that announces an update, using one 1000-byte file and two targets. The label
 * stays empty until both a file and a target are chosen, and it changes with the target.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "window_fixture.h"

using namespace vkttest;

// Before Start the page says what Start would send: the target, the file's size and the packets; nothing goes to
// the receiver for it.
TEST(UpdatePlan, ThePageShowsWhatStartWouldSend) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vkt::MainWindow& w = *e.window;
  auto* page = child<QWidget>(&w, "updatePage");
  auto* plan = child<QLabel>(page, "planLabel");
  auto* lan = child<QRadioButton>(page, "lanRadio");
  auto* pocket = child<QRadioButton>(page, "pocketRadio");
  ASSERT_TRUE(plan && lan && pocket);
  EXPECT_TRUE(plan->text().isEmpty());

  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("ABCDEFGH13.KWF")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(1000, 'x'));
  f.close();
  w.openDialog().setChooser([&](const vkt::OpenDialog&) { return f.fileName(); });
  // Drops what the probe sent, so that the last check sees only commands sent from here on.
  e.sim.clearReceived();
  child<QAction>(&w, "openAction")->trigger();
  EXPECT_TRUE(plan->text().isEmpty()) << "no target yet";
  pocket->click();
  EXPECT_EQ(plan->text(), QStringLiteral("Start sends: VKT Software, 1000 bytes in 7 packets"));
  lan->click();
  // The same file now needs 4 packets instead of 7, and its .KWF name does not hold the plan back.
  EXPECT_EQ(plan->text(), QStringLiteral("Start sends: LAN Driver, 1000 bytes in 4 packets"));
  // The condition is never true, so this waits the full 50 ms for a stray command.
  spinUntil([] { return false; }, 50);
  EXPECT_TRUE(e.sim.commands().isEmpty());
}
