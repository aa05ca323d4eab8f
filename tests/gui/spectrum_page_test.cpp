/*
 * Steps the level field, refills the audio box from a substitute device source and moves the grip
 * with simulated records. All of it runs on one emulated window. Each part therefore sees the
 * state the one before it left.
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
  auto& p = *w.spectrumPage;
  EXPECT_FALSE(w.pageTabs->isTabVisible(w.pageTabs->indexOf(&p)));
  EXPECT_EQ(w.pageTabs->tabText(w.pageTabs->indexOf(&p)), "VKT17E");

  EXPECT_EQ(p.levelEdit->text(), "*.*");
  p.levelUp();
  EXPECT_EQ(p.levelEdit->text(), "1");
  // Twenty-one steps up in all, yet the level stops at 16.
  for (int i = 0; i < 20; ++i) p.levelUp();
  EXPECT_EQ(p.levelEdit->text(), "16");
  p.levelDown();
  EXPECT_EQ(p.levelEdit->text(), "15");

  EXPECT_EQ(p.audioDeviceBox->count(), 1);
  EXPECT_EQ(p.audioDeviceBox->currentText(), "keine Audio-Device");
  p.setAudioDeviceSource(std::make_unique<ThreeDevices>());
  p.listAudioDevices();
  // Three names plus the no-device entry at index 0; the last name ends up selected.
  EXPECT_EQ(p.audioDeviceBox->count(), 4);
  EXPECT_EQ(p.audioDeviceBox->itemText(0), "kein Audio-Device");
  EXPECT_EQ(p.audioDeviceBox->currentText(), "HDMI");
  EXPECT_FALSE(p.endButton->isEnabled());

  // Grip moves come through the Recorder dispatch while the Recorder page is shown.
  const QPoint start = p.gripShape->pos();
  w.pageTabs->setCurrentWidget(w.recorderPage);
  sim.sendPayload(vktsim::wordRecord(0x00030002));
  sim.sendPayload(vktsim::wordRecord(0x00000002));
  // The first word's upper half is 3 and x grows by 3; the wait after it would expose a late extra
  // move.
  ASSERT_TRUE(spinUntil([&] { return p.gripShape->x() == start.x() + 3; }));
  QTest::qWait(20);
  EXPECT_EQ(p.gripShape->pos(), start + QPoint(3, 0));
}

}  // namespace
