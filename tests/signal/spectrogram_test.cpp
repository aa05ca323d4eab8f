// Spectrograms: a complex tone lands in the column its frequency gives, right of centre for +f and
// mirrored when the channels are swapped; rows for short and long files; the picture and its PNG;
// the emulator's demo recordings show their carriers where they are generated.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <numeric>

#include "encoder.h"
#include "signal/plotimage.h"
#include "signal/spectrogram.h"
#include "wav_fixtures.h"

namespace {

std::optional<vkt::Spectrogram> spectrogramOf(const QByteArray& wav, int fft, int maxRows = 480,
                                              QString* error = nullptr) {
  QByteArray copy = wav;
  QBuffer buf(&copy);
  buf.open(QIODevice::ReadOnly);
  vkt::SpectrogramOptions o;
  o.fftSize = fft;
  o.maxRows = maxRows;
  return vkt::computeSpectrogram(buf, o, error);
}

int peakColumn(const vkt::Spectrogram& s, int row) {
  const float* r = s.db.data() + std::size_t(row) * s.columns;
  return int(std::max_element(r, r + s.columns) - r);
}

// Mean power per column over all rows, in dB.
std::vector<double> meanColumns(const vkt::Spectrogram& s) {
  std::vector<double> m(std::size_t(s.columns), 0.0);
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) m[std::size_t(c)] += std::pow(10.0, s.at(r, c) / 10.0) / s.rows;
  for (double& v : m) v = 10 * std::log10(v);
  return m;
}

TEST(Spectrogram, ToneAtPlusFPeaksRightOfCentreAndSwappedLeft) {
  constexpr int kFft = 1024;
  constexpr int kBin = 100;  // f = 100 / 1024 of the rate
  for (const std::uint8_t flags : {std::uint8_t(0x00), std::uint8_t(0x40)}) {
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(testing::Message() << "flags " << int(flags) << " swap " << swap);
      const QByteArray wav = wavtest::makeWav(flags, wavtest::tone(double(kBin) / kFft, 40000, 0.5, swap));
      const auto s = spectrogramOf(wav, kFft);
      ASSERT_TRUE(s);
      EXPECT_EQ(s->columns, kFft);
      EXPECT_EQ(s->sampleRate, vkt::sampleRate(flags));
      const double f = double(kBin) / kFft * s->sampleRate;
      const int want = s->columnOf(swap ? -f : f);
      EXPECT_EQ(want, kFft / 2 + (swap ? -kBin : kBin));
      for (int r = 0; r < s->rows; ++r) ASSERT_EQ(peakColumn(*s, r), want) << "row " << r;
      // A half-scale tone reads -6 dB; far from it the window leaves nothing of it.
      EXPECT_NEAR(s->at(0, want), 20 * std::log10(0.5), 0.2);
      EXPECT_LT(s->at(0, kFft / 2 - (swap ? -kBin : kBin)), -90);
    }
  }
}

TEST(Spectrogram, RowsForShortAndLongFilesAndWideTransforms) {
  // Shorter than one transform: one row, zero padded.
  auto s = spectrogramOf(wavtest::makeWav(0x40, wavtest::tone(0.25, 300)), 1024);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rows, 1);
  EXPECT_EQ(peakColumn(*s, 0), 1024 / 2 + 256);
  // Longer than the rows at the transform length: averaged into maxRows rows.
  s = spectrogramOf(wavtest::makeWav(0x40, wavtest::tone(-0.125, 64 * 100 + 17)), 64, 50);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rows, 50);
  for (int r = 0; r < s->rows; ++r) ASSERT_EQ(peakColumn(*s, r), 32 - 8);
  // Transforms wider than the picture are averaged into its columns.
  s = spectrogramOf(wavtest::makeWav(0x40, wavtest::tone(0.25, 20000)), 4096);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->columns, vkt::SpectrogramOptions::kMaxColumns);
  EXPECT_EQ(peakColumn(*s, 0), s->columnOf(0.25 * s->sampleRate));

  QString error;
  EXPECT_FALSE(spectrogramOf(wavtest::makeWav(0x40, wavtest::tone(0.25, 2000)), 1000, 480, &error));
  EXPECT_TRUE(error.contains(QLatin1String("power of two")));
  EXPECT_FALSE(spectrogramOf(QByteArray("RIFF...."), 1024, 480, &error));

  // Progress can stop it.
  QByteArray wav = wavtest::makeWav(0x40, wavtest::tone(0.1, 100000));
  QBuffer buf(&wav);
  buf.open(QIODevice::ReadOnly);
  int calls = 0;
  EXPECT_FALSE(vkt::computeSpectrogram(buf, {}, &error, [&](qint64, qint64) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
}

TEST(Spectrogram, PictureAndPng) {
  const auto s = spectrogramOf(wavtest::makeWav(0x00, wavtest::tone(0.125, 30000)), 256);
  ASSERT_TRUE(s);
  const vkt::PlotImage img = vkt::renderSpectrogram(*s, {QStringLiteral("File1_40960Spls_145500000Hz.WAV"), 145500000});
  ASSERT_FALSE(img.isNull());
  EXPECT_GT(img.width(), 512);
  EXPECT_GT(img.height(), 256);
  // The PNG holds exactly these pixels.
  const QImage png = QImage::fromData(vkt::encodePng(img), "PNG");
  ASSERT_FALSE(png.isNull());
  ASSERT_EQ(png.size(), QSize(img.width(), img.height()));
  for (int y = 0; y < img.height(); y += 7)
    for (int x = 0; x < img.width(); x += 5) {
      const QRgb p = png.pixel(x, y);
      ASSERT_EQ((vkt::Rgb8{std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p))}), img.pixel(x, y))
          << x << "," << y;
    }
}

TEST(Spectrogram, DemoRecordingsShowTheirCarriersWhereGenerated) {
  for (const std::uint8_t flags : {std::uint8_t(0x04), std::uint8_t(0x41), std::uint8_t(0xC0)}) {
    for (const bool swap : {false, true}) {
      SCOPED_TRACE(testing::Message() << "flags " << int(flags) << " swap " << swap);
      const auto s = spectrogramOf(wavtest::demoWav(flags, 24, swap), 1024);
      ASSERT_TRUE(s);
      const std::vector<double> m = meanColumns(*s);
      std::vector<double> sorted = m;
      std::sort(sorted.begin(), sorted.end());
      const double floor = sorted[sorted.size() / 2];
      const double sign = swap ? -1 : 1;
      auto levelAt = [&](double offset) {
        // The strongest column within two of where the carrier should be.
        const int c = s->columnOf(sign * offset * s->sampleRate);
        return *std::max_element(m.begin() + std::max(0, c - 2), m.begin() + std::min(s->columns, c + 3));
      };
      const auto& plain = vktsim::kDemoCarriers[0];
      const auto& fm = vktsim::kDemoCarriers[1];
      const auto& weak = vktsim::kDemoCarriers[2];
      // The plain carrier is the strongest column of all, at its level.
      EXPECT_EQ(int(std::max_element(m.begin(), m.end()) - m.begin()),
                s->columnOf(sign * plain.offset * s->sampleRate));
      EXPECT_NEAR(levelAt(plain.offset), 20 * std::log10(plain.level), 1.0);
      // The weak one stands well clear of the floor, the mirrored positions do not.
      EXPECT_GT(levelAt(weak.offset), floor + 30);
      EXPECT_LT(levelAt(-weak.offset), floor + 6);
      EXPECT_LT(levelAt(-plain.offset), floor + 6);
      // The FM carrier spreads over its deviation: clearly above the floor across the band, nothing
      // beyond it.
      for (const double d : {-0.7, 0.0, 0.7}) EXPECT_GT(levelAt(fm.offset + d * fm.deviation), floor + 20) << d;
      EXPECT_LT(levelAt(fm.offset + 2.5 * fm.deviation), floor + 6);
    }
  }
}

}  // namespace
