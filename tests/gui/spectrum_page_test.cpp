/*
 * Clicks through the spectrum page of a window connected to the emulator while that page's tab
 * stays hidden. One window serves the whole test, so each step starts from the state the previous
 * one left. The level and audio steps act on the page's own controls, and the grip step sends word
 * records from the simulator and waits for the widget to move.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "window_fixture.h"

using namespace vkttest;

namespace {

class ThreeDevices : public vkt::AudioDeviceSource {
 public:
  QStringList outputDeviceNames() const override { return {"Lautsprecher", "Kopfhörer", "HDMI"}; }
};

TEST(SpectrumPage, LevelButtonsAudioListAndGripMove) {
  EmulatedWindow e;
  ASSERT_TRUE(e.probed);
  vktsim::Simulator& sim = e.sim;
  vkt::MainWindow& w = *e.window;
  auto& p = *child<vkt::SpectrumPage>(&w, "spectrumPage");
  auto* tabs = child<QTabWidget>(&w, "pageTabs");
  EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(&p)));
  EXPECT_EQ(tabs->tabText(tabs->indexOf(&p)), "VKT17E");
  auto* levelEdit = child<QLineEdit>(&p, "levelEdit");
  auto* levelUp = child<QPushButton>(&p, "levelUpButton");
  auto* audioDeviceBox = child<QComboBox>(&p, "audioDeviceBox");
  auto* gripShape = child<QWidget>(&p, "gripShape");

  EXPECT_EQ(levelEdit->text(), "*.*");
  levelUp->click();
  EXPECT_EQ(levelEdit->text(), "1");
  // Twenty more clicks from 1 would give 21, so 16 shows that the level stops at its upper end.
  for (int i = 0; i < 20; ++i) levelUp->click();
  EXPECT_EQ(levelEdit->text(), "16");
  child<QPushButton>(&p, "levelDownButton")->click();
  EXPECT_EQ(levelEdit->text(), "15");

  EXPECT_EQ(audioDeviceBox->count(), 1);
  EXPECT_EQ(audioDeviceBox->currentText(), "keine Audio-Device");
  p.setAudioDeviceSource(std::make_unique<ThreeDevices>());
  child<QPushButton>(&p, "audioButton")->click();
  // The three names follow the "kein Audio-Device" entry at index 0, and the last of them becomes
  // current.
  EXPECT_EQ(audioDeviceBox->count(), 4);
  EXPECT_EQ(audioDeviceBox->itemText(0), "kein Audio-Device");
  EXPECT_EQ(audioDeviceBox->currentText(), "HDMI");
  EXPECT_FALSE(child<QPushButton>(&p, "endButton")->isEnabled());

  // Grip moves come through the Recorder dispatch while the Recorder page is shown.
  const QPoint start = gripShape->pos();
  showPage(w, "recorderPage");
  sim.sendPayload(vktsim::wordRecord(0x00030002));
  sim.sendPayload(vktsim::wordRecord(0x00000002));
  ASSERT_TRUE(spinUntil([&] { return gripShape->x() == start.x() + 3; }));
  // Waits a little longer, so that a further move from the second word would show in the final
  // position.
  QTest::qWait(20);
  EXPECT_EQ(gripShape->pos(), start + QPoint(3, 0));
}

}  // namespace
