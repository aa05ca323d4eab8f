#include <gtest/gtest.h>

#include <QTest>

#include "app/mainwindow.h"
#include "scripted_prompter.h"

using namespace vkttest;

namespace {

class ThreeDevices : public vkt::AudioDeviceSource {
 public:
  QStringList outputDeviceNames() const override { return {"Lautsprecher", "Kopfhörer", "HDMI"}; }
};

TEST(SpectrumPage, LevelButtonsAudioListAndGripMove) {
  vktsim::Simulator sim;
  vkt::LinkSettings settings;
  settings.host = QStringLiteral("127.0.0.1");
  settings.port = sim.start(0);
  ScriptedPrompter prompter;
  vkt::TFMain w(settings, &prompter);
  w.show();
  ASSERT_TRUE(spinUntil([&] { return w.CB_WLAN->isChecked(); }));
  auto& p = *w.TS_VKT33;
  EXPECT_FALSE(w.PC_main->isTabVisible(w.PC_main->indexOf(&p)));
  EXPECT_EQ(w.PC_main->tabText(w.PC_main->indexOf(&p)), "VKT17E");

  EXPECT_EQ(p.E_Ebene->text(), "*.*");
  p.B_PLusClick();
  EXPECT_EQ(p.E_Ebene->text(), "1");
  for (int i = 0; i < 20; ++i) p.B_PLusClick();
  EXPECT_EQ(p.E_Ebene->text(), "16");
  p.B_MinusClick();
  EXPECT_EQ(p.E_Ebene->text(), "15");

  EXPECT_EQ(p.CB_Audio->count(), 1);
  EXPECT_EQ(p.CB_Audio->currentText(), "keine Audio-Device");
  p.setAudioDeviceSource(std::make_unique<ThreeDevices>());
  p.B_AudioClick();
  EXPECT_EQ(p.CB_Audio->count(), 4);
  EXPECT_EQ(p.CB_Audio->itemText(0), "kein Audio-Device");
  EXPECT_EQ(p.CB_Audio->currentText(), "HDMI");
  EXPECT_FALSE(p.B_End->isEnabled());

  // Grip moves come through the Recorder dispatch while the Recorder page is shown.
  const QPoint start = p.S_Grip->pos();
  w.PC_main->setCurrentWidget(w.TS_Recorder);
  sim.sendPayload(vktsim::wordRecord(0x00030002));
  sim.sendPayload(vktsim::wordRecord(0x00000002));
  ASSERT_TRUE(spinUntil([&] { return p.S_Grip->x() == start.x() + 3; }));
  QTest::qWait(20);
  EXPECT_EQ(p.S_Grip->pos(), start + QPoint(3, 0));
}

}  // namespace
