/*
 * Checks three small pieces of logic with neither a window nor audio hardware: stepping a level
 * held as text, building the audio device list, and moving the grip. The device list and the grip
 * code reach outside through interfaces, so a fixed list of names and a sink that records
 * distances take their place here.
 */
#include <gtest/gtest.h>

#include "link/framing.h"
#include "spectrum/grip.h"
#include "spectrum/spectrum.h"

using namespace vkt;

namespace {

TEST(Level, MinusAndPlusStayWithinOneToSixteen) {
  // Text that is no number gives 1 both ways, as do 0 and -7; 99 comes down to 16 both ways.
  const struct {
    QString from, minus, plus;
  } rows[] = {
      {"5", "4", "6"},   {"1", "1", "2"}, {"16", "15", "16"}, {"2", "1", "3"},  {"15", "14", "16"},
      {"*.*", "1", "1"}, {"", "1", "1"},  {"0", "1", "1"},    {"-7", "1", "1"}, {"99", "16", "16"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(levelAfterMinus(r.from), r.minus) << r.from.toStdString();
    EXPECT_EQ(levelAfterPlus(r.from), r.plus) << r.from.toStdString();
  }
}

class FakeDevices : public AudioDeviceSource {
 public:
  explicit FakeDevices(QStringList n) : names(std::move(n)) {}
  QStringList outputDeviceNames() const override { return names; }
  QStringList names;
};

TEST(AudioDevices, ListStartsWithNoDeviceAndSelectsTheLast) {
  const AudioChoice three = listAudioDevices(FakeDevices({"Speakers", "Headphones", "HDMI Output"}));
  EXPECT_EQ(three.items, QStringList({"kein Audio-Device", "Speakers", "Headphones", "HDMI Output"}));
  // An index into items, where the placeholder holds 0: three devices give 3, no device gives 0.
  EXPECT_EQ(three.selected, 3);
  const AudioChoice none = listAudioDevices(FakeDevices({}));
  EXPECT_EQ(none.items, QStringList({"kein Audio-Device"}));
  EXPECT_EQ(none.selected, 0);
}

struct RecordingSink : GripSink {
  void moveGripBy(std::uint16_t d) override { moves.push_back(d); }
  std::vector<std::uint16_t> moves;
};

TEST(GripMove, HighHalfIsTheDistance) {
  RecordingSink sink;
  // 0x00030002 moves by 3 and 0xFFFF0002 by 65535, so the half is unsigned; 4 bytes are consumed
  // even when nothing moves.
  for (std::uint32_t word : {0x00030002u, 0x00000002u, 0xFFFF0002u}) {
    QByteArray rec;
    appendLe32(rec, word);
    EXPECT_EQ(handleGripMove(reinterpret_cast<const unsigned char*>(rec.constData()), &sink), 4u);
  }
  EXPECT_EQ(sink.moves, (std::vector<std::uint16_t>{3, 65535})) << "a zero distance moves nothing";
  QByteArray rec;
  appendLe32(rec, 0x00050002u);
  EXPECT_EQ(handleGripMove(reinterpret_cast<const unsigned char*>(rec.constData()), nullptr), 4u);

  EXPECT_EQ(gripLeftAfterMove(880, 3), 883);
  int left = 0;
  // The plain sum would be 6,553,500,000, beyond a 32-bit int.
  for (int i = 0; i < 100000; ++i) left = gripLeftAfterMove(left, 65535);
  EXPECT_GT(left, 0) << "many moves never wrap into negative positions";
}

}  // namespace
