/*
 * Sends three images from the update page to the emulator and compares what arrives with what was
 * written to disk. Each case writes a file, picks a target, opens the file through a scripted
 * chooser and clicks Start. The prompter then holds the messages shown, and the simulator's update
 * log holds the received image. The closing checks build on the target and file that the last case
 * leaves selected.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

#include "window_fixture.h"

using namespace vkttest;

namespace {

// Byte i is (i * 31 + 7) % 256, so the data begins 7, 38, 69. As 31 is odd, no value comes twice
// within 256 bytes, and data shifted by less than that fails the comparison.
QByteArray pattern(int size) {
  QByteArray b(size, '\0');
  for (int i = 0; i < size; ++i) b[i] = char((i * 31 + 7) % 256);
  return b;
}

}  // namespace

// The real page against the emulator: target, File > Open through the shared dialog, Start, and the
// receiver gets each image whole.
TEST(UpdatePage, SendsEachKindOfImageFromThePage) {
  ScopedTimeScale fast(0.2);
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vktsim::Simulator& sim = e.sim;
  ScriptedPrompter& prompter = e.prompter;
  vkt::MainWindow& w = *e.window;
  sim.withDevice([](vktsim::SimDevice& d) { d.update.progressReplies = 2; });
  auto& page = *child<vkt::UpdatePage>(&w, "updatePage");
  auto* pocketRadio = child<QRadioButton>(&page, "pocketRadio");
  auto* lanRadio = child<QRadioButton>(&page, "lanRadio");
  auto* tqmRadio = child<QRadioButton>(&page, "tqmRadio");
  auto* applicationList = child<QListWidget>(&page, "applicationList");
  auto* startButton = child<QPushButton>(&page, "startButton");
  auto* syncButton = child<QPushButton>(&page, "syncButton");
  auto* openAction = child<QAction>(&w, "openAction");
  auto* tabBar = child<QTabWidget>(&w, "pageTabs")->tabBar();
  ASSERT_EQ(child<QLineEdit>(&w, "versionEdit")->text(), QStringLiteral("LAN V03; VKT0001 V012"));
  ASSERT_TRUE(child<QGroupBox>(&page, "updateGroup")->isEnabled());
  EXPECT_FALSE(pocketRadio->isChecked() || lanRadio->isChecked() || tqmRadio->isChecked());
  EXPECT_EQ(w.openDialog().defaultExt(), QStringLiteral("*.KWF"));

  QTemporaryDir dir;
  QString nextChoice;
  QStringList filtersSeen;
  // The lambda holds nextChoice by reference, so the value set just before openAction is triggered
  // is the one the dialog returns.
  w.openDialog().setChooser([&](const vkt::OpenDialog& d) {
    filtersSeen << d.filter();
    return nextChoice;
  });
  // Watch the controls while the transfer waits.
  bool sawDisabled = false;
  // Sets the flag only if both buttons and the tab bar are off at the same moment while a reply is
  // awaited.
  QObject::connect(&w.session(), &vkt::Session::stateChanged, &w, [&] {
    if (w.session().awaitingReply() && !startButton->isEnabled() && !syncButton->isEnabled() && !tabBar->isEnabled())
      sawDisabled = true;
  });

  // The pocket case has to stay last, because the checks after the loop expect its file and
  // target. The final byte count can exceed the file size: 1000 ends at 1024 and 700 at 768, the
  // next multiples of 256, while 3000 ends at 4305.
  struct Case {
    QRadioButton* button;
    QString name;
    int size;
    QString filter;
    QString finalBytes;
  } cases[] = {
      {lanRadio, QStringLiteral("LANDRV03.BIN"), 1000, QStringLiteral("LAN Driver *.Bin|*.Bin"),
       QStringLiteral("1024")},
      {tqmRadio, QStringLiteral("tqmhbx.bin"), 3000, QStringLiteral("TQM/HBX Firmware *.Bin|*.Bin"),
       QStringLiteral("4305")},
      {pocketRadio, QStringLiteral("VKTSW_0912.KWF"), 700, QStringLiteral("Duvuri Software *.Kwf|*.Kwf"),
       QStringLiteral("768")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const QByteArray contents = pattern(c.size);
    QFile f(dir.filePath(c.name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
    f.close();

    // The target comes before the dialog, since the filter checked below depends on it.
    c.button->click();
    nextChoice = f.fileName();
    openAction->trigger();
    EXPECT_EQ(filtersSeen.last(), c.filter);
    ASSERT_EQ(applicationList->count(), 1);
    EXPECT_EQ(applicationList->item(0)->text(), c.name);

    sawDisabled = false;
    prompter.shown.clear();
    // The click returns only when the transfer has ended, so the checks below need no waiting.
    startButton->click();
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("File transfer finished successfully!")});
    EXPECT_TRUE(prompter.asked.isEmpty());
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(startButton->isEnabled() && syncButton->isEnabled() && tabBar->isEnabled());
    EXPECT_EQ(child<QLabel>(&page, "bytesLabel")->text(), c.finalBytes);
    EXPECT_EQ(child<QProgressBar>(&page, "sentProgress")->value(), 100);
    vktsim::UpdateLog log;
    sim.withDevice([&](vktsim::SimDevice& d) { log = d.updateLog; });
    EXPECT_TRUE(log.complete);
    // The received image has the file's own length, even where the label counted more bytes.
    EXPECT_EQ(log.image, contents);
  }

  // Cancelling the dialog keeps the file; a mixed-case extension is refused before anything is sent.
  nextChoice.clear();
  openAction->trigger();
  EXPECT_EQ(applicationList->item(0)->text(), QStringLiteral("VKTSW_0912.KWF"));
  // Only the case of the extension differs from the name accepted before. The dialog still takes
  // the file, and the refusal comes at Start.
  QFile mixed(dir.filePath(QStringLiteral("VKTSW_0912.Kwf")));
  ASSERT_TRUE(mixed.open(QIODevice::WriteOnly));
  mixed.write(pattern(10));
  mixed.close();
  nextChoice = mixed.fileName();
  openAction->trigger();
  const int commandsBefore = int(sim.commands().size());
  prompter.shown.clear();
  startButton->click();
  EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("No  *.KWF File!")});
  // Lets queued events run first, so that a command sent late would still be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(sim.commands().size(), commandsBefore);
}
