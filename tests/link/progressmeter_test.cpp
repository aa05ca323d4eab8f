#include <gtest/gtest.h>

#include <QLocale>

#include "common/progressmeter.h"

using vkt::ProgressMeter;

namespace {

// A meter on a clock the test moves by hand, with numbers written the C way.
struct MeterFixture : ::testing::Test {
  qint64 now = 1000;
  ProgressMeter meter{[this] { return now; }};
  void SetUp() override { QLocale::setDefault(QLocale::c()); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
  // `units` done after `ms` more milliseconds.
  void at(qint64 ms, qint64 units) {
    now += ms;
    meter.update(units);
  }
};

}  // namespace

TEST_F(MeterFixture, SteadyTransferGivesRateAndTimeLeft) {
  meter.start(1000, 256);  // 1000 blocks of 256 bytes
  EXPECT_EQ(meter.text(), QString()) << "nothing known at the start";
  at(100, 10);
  EXPECT_FALSE(meter.bytesPerSecond()) << "a first block says little";
  for (int i = 2; i <= 20; ++i) at(100, i * 10);  // 100 blocks a second
  ASSERT_TRUE(meter.bytesPerSecond());
  EXPECT_DOUBLE_EQ(*meter.bytesPerSecond(), 25600.0);
  EXPECT_EQ(meter.secondsLeft(), 8);
  EXPECT_EQ(meter.percent(), 20);
  EXPECT_EQ(meter.text(), QStringLiteral("25.6 kB/s  8 s left"));
}

TEST_F(MeterFixture, UnknownTotalGivesTheRateOnly) {
  meter.start(0);
  for (int i = 1; i <= 10; ++i) at(100, i * 1000);
  EXPECT_EQ(meter.rateText(), QStringLiteral("10.0 kB/s"));
  EXPECT_FALSE(meter.secondsLeft());
  EXPECT_EQ(meter.percent(), 0);
  meter.setTotal(20000);  // a header told the length
  EXPECT_EQ(meter.secondsLeft(), 1);
}

// The rate follows the last few seconds: a slow start (an erase phase) fades out, a stall slows it down.
TEST_F(MeterFixture, RateForgetsTheSlowStartAndSeesAStall) {
  meter.start(100000);
  at(10000, 1);                                        // ten seconds for the first unit
  for (int i = 1; i <= 60; ++i) at(100, 1 + i * 100);  // then 1000 units a second
  EXPECT_NEAR(*meter.bytesPerSecond(), 1000.0, 1.0);
  now += 6000;  // nothing for six seconds
  EXPECT_LT(*meter.bytesPerSecond(), 500.0);
  EXPECT_GT(*meter.secondsLeft(), 188) << "94 s at the rate before the stall";
}

TEST_F(MeterFixture, FallingCountStartsTheRateAfresh) {
  meter.start(100);
  for (int i = 1; i <= 10; ++i) at(100, i * 10);
  ASSERT_TRUE(meter.bytesPerSecond());
  at(100, 0);  // a second phase on the same bar
  EXPECT_FALSE(meter.bytesPerSecond());
  EXPECT_EQ(meter.done(), 0);
}

TEST(ProgressMeterTexts, RatesAndTimes) {
  QLocale::setDefault(QLocale::c());
  const std::pair<double, const char*> rates[] = {{0, "0 B/s"},         {999.4, "999 B/s"},   {1000, "1.0 kB/s"},
                                                  {99949, "99.9 kB/s"}, {250000, "250 kB/s"}, {1.2e6, "1.2 MB/s"},
                                                  {2.5e8, "250 MB/s"}};
  for (const auto& [rate, text] : rates) EXPECT_EQ(vkt::byteRateText(rate), QString::fromLatin1(text)) << rate;
  const std::pair<qint64, const char*> times[] = {
      {-3, "0 s left"},         {3, "3 s left"},           {59, "59 s left"},        {60, "1 min 00 s left"},
      {125, "2 min 05 s left"}, {3600, "1 h 00 min left"}, {4830, "1 h 20 min left"}};
  for (const auto& [seconds, text] : times) EXPECT_EQ(vkt::timeLeftText(seconds), QString::fromLatin1(text)) << seconds;
  QLocale::setDefault(QLocale::German);
  EXPECT_EQ(vkt::byteRateText(1.2e6), QStringLiteral("1,2 MB/s"));
  QLocale::setDefault(QLocale::system());
}
