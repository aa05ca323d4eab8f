// Spectrograms: a complex tone lands in the column its frequency gives, right of centre for +f and
// mirrored when the channels are swapped, at its true level whatever the transform length; rows for
// short and long files; tick labels; the picture and its PNG; the emulator's demo recordings show
// their carriers where they are generated; a SigMF pair gives the WAV's spectrogram.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <numeric>

#include <QFile>
#include <QTemporaryDir>

#include "encoder.h"
#include "signal/plotimage.h"
#include "signal/sigmf.h"
#include "signal/spectrogrampoint.h"
#include "signal/signalinput.h"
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

// A tone on a bin's frequency is painted centred where the frequency axis puts that frequency, at every
// transform length: from half a bin below it to half a bin above (at FFT 16 a bin is 32 pixels wide).
TEST(Spectrogram, BinsArePaintedCentredOnTheirFrequency) {
  for (const int fft : {16, 1024}) {
    for (const int bin : {fft / 4, -fft / 8}) {
      SCOPED_TRACE(testing::Message() << "FFT " << fft << ", bin " << bin);
      const auto s = spectrogramOf(wavtest::makeWav(0x00, wavtest::tone(double(bin) / fft, 20000, 0.5)), fft);
      ASSERT_TRUE(s);
      const double f = double(bin) / fft * s->sampleRate;
      const vkt::PlotImage img =
          vkt::renderSpectrogram(*s, {QStringLiteral("tone"), std::nullopt, vkt::DbRange{-60, 0}});
      const vkt::PlotArea a = vkt::spectrogramPlotArea(*s);
      // The tone's pixels: the run of the brightest colour across the middle row of the plot.
      const int y = a.top + a.height / 2;
      const vkt::Rgb8 peak = vkt::spectrogramColour((s->at(s->rows / 2, s->columnOf(f)) + 60) / 60);
      int first = -1, last = -1;
      for (int x = a.left; x < a.left + a.width; ++x)
        if (img.pixel(x, y) == peak) {
          if (first < 0) first = x;
          last = x;
        }
      ASSERT_GE(first, 0);
      EXPECT_EQ(last - first + 1, a.width / s->columns) << "one column";
      EXPECT_NEAR((first + last + 1) / 2.0, vkt::spectrogramPlotX(*s, f), 0.5) << "centred on the axis's " << f;
      // The axis's edges are half a bin beyond the outermost bins' frequencies.
      EXPECT_EQ(vkt::spectrogramPlotX(*s, -double(s->sampleRate) / 2 - s->binHz() / 2), a.left);
    }
  }
}

// What the README says of levels between bins: half a bin off, the Hann window reads a tone 1.42 dB low.
TEST(Spectrogram, HalfABinOffAToneReadsTheWindowsScallopingLow) {
  const auto s = spectrogramOf(wavtest::makeWav(0x00, wavtest::tone(100.5 / 1024, 40000, 0.5)), 1024);
  ASSERT_TRUE(s);
  const double f = 100.5 / 1024 * s->sampleRate;
  const float strongest =
      std::max(s->at(0, s->columnOf(f - s->binHz() / 2)), s->at(0, s->columnOf(f + s->binHz() / 2)));
  EXPECT_NEAR(strongest, 20 * std::log10(0.5) - 1.42, 0.1);
}

TEST(Spectrogram, RowsForShortAndLongFilesAndWideTransforms) {
  // Shorter than one transform: one row, zero padded.
  auto s = spectrogramOf(wavtest::makeWav(0x40, wavtest::tone(0.25, 300)), 1024);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rows, 1);
  EXPECT_TRUE(s->padded);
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
  // Too few frames to say anything.
  EXPECT_FALSE(spectrogramOf(wavtest::makeWav(0x40, wavtest::tone(0.25, 15)), 16, 480, &error));
  EXPECT_TRUE(error.contains(QLatin1String("15 frames"))) << error.toStdString();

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

TEST(Spectrogram, ToneKeepsItsLevelWhateverTheTransformLength) {
  // A complex tone at -12 dBFS, an eighth of the rate above the centre (a whole bin for every length).
  const double level = std::pow(10.0, -12.0 / 20.0);
  struct Case {
    std::size_t frames;
    int fft;
  };
  const Case cases[] = {
      {930, 256},      // several windows, the last one ending at the last frame
      {930, 1024},     // shorter than one transform: windowed on its own length, padded
      {930, 65536},    // far shorter, and the bins grouped into columns
      {3 * 1024 + 500, 1024},
      {200000, 65536},  // bins grouped into columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, FFT " << c.fft);
    const auto s = spectrogramOf(wavtest::makeWav(0x00, wavtest::tone(0.125, c.frames, level)), c.fft);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->padded, c.frames < std::size_t(c.fft));
    const int col = s->columnOf(0.125 * s->sampleRate);
    for (int r = 0; r < s->rows; ++r) {
      ASSERT_EQ(peakColumn(*s, r), col) << "row " << r;
      EXPECT_NEAR(s->at(r, col), -12.0, 0.05) << "row " << r;
      // No skirts: a quarter of the band away the tone has left nothing.
      EXPECT_LT(s->at(r, col - s->columns / 4), -12.0 - 80) << "row " << r;
    }
  }
}

TEST(Spectrogram, FrequencyLabelsShowEveryTickExactly) {
  struct Case {
    std::uint32_t rate;
    std::optional<std::int64_t> centre;
    const char* centreLabel;
    double unit;
  };
  const Case cases[] = {
      {2048000, 7055000, "7.055", 1e6},       // a step of 0.2 MHz: the centre still needs three decimals
      {81920, 7055000, "7.055", 1e6},
      {40960, 145500000, "145.500", 1e6},
      {327680, 433920000, "433.92", 1e6},
      {40960, 7055123, "7.055123", 1e6},
      {163840, 500000, "500", 1e3},
      {40960, std::nullopt, "0", 1e3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " around " << c.centre.value_or(0));
    vkt::Spectrogram s;
    s.sampleRate = c.rate;
    s.columns = 1024;
    const QStringList labels = vkt::frequencyTickLabels(s, c.centre, 1024);
    ASSERT_GE(labels.size(), 3) << labels.join(QLatin1Char(' ')).toStdString();
    ASSERT_EQ(labels.size() % 2, 1);  // symmetric about the centre
    EXPECT_EQ(labels[labels.size() / 2], QLatin1String(c.centreLabel)) << labels.join(QLatin1Char(' ')).toStdString();
    // Every label is its tick's frequency: whole steps from the centre, read back from the text alone.
    const double base = double(c.centre.value_or(0));
    const double step = (labels[1].toDouble() - labels[0].toDouble()) * c.unit;
    for (int i = 0; i < labels.size(); ++i) {
      const double tick = base + (i - labels.size() / 2) * step;
      EXPECT_NEAR(labels[i].toDouble() * c.unit, tick, 1e-6 * c.unit) << labels[i].toStdString();
      EXPECT_LE(std::abs(tick - base), c.rate / 2.0 + 1e-6);
    }
  }
}

TEST(Spectrogram, DbRangeText) {
  const auto r = vkt::parseDbRange(QStringLiteral("-100:-20"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->lo, -100);
  EXPECT_EQ(r->hi, -20);
  EXPECT_TRUE(vkt::parseDbRange(QStringLiteral("-60.5:0")));
  for (const char* bad : {"-20:-100", "-20", "a:b", "-20:-20", "1:2:3", "nan:0", ""})
    EXPECT_FALSE(vkt::parseDbRange(QLatin1String(bad))) << bad;
}

TEST(Spectrogram, SigmfPairGivesTheWavsSpectrogram) {
  QTemporaryDir dir;
  const QString wav = dir.filePath(QStringLiteral("File4_40960Spls_7055000Hz.WAV"));
  ASSERT_TRUE(wavtest::writeFile(wav, wavtest::demoWav(0x00, 6, false)));
  QString error;
  const auto fromWav = vkt::openSignalInput(wav, &error);
  ASSERT_TRUE(fromWav) << error.toStdString();
  QFile wavFile(fromWav->samplesPath);
  ASSERT_TRUE(wavFile.open(QIODevice::ReadOnly));
  const auto expected = vkt::computeSpectrogram(wavFile, fromWav->layout, {}, &error);
  ASSERT_TRUE(expected);
  for (const vkt::SigmfDatatype type :
       {vkt::SigmfDatatype::Cf32, vkt::SigmfDatatype::Ci32, vkt::SigmfDatatype::Ci16}) {
    SCOPED_TRACE(vkt::sigmfDatatypeName(type).toStdString());
    vkt::SigmfInfo info;
    info.datatype = type;
    ASSERT_TRUE(vkt::writeSigmf(wav, info).ok());
    const auto input = vkt::openSignalInput(vkt::sigmfMetaPath(wav), &error);
    ASSERT_TRUE(input) << error.toStdString();
    EXPECT_EQ(input->centreHz, 7055000);
    EXPECT_EQ(input->files, (QStringList{vkt::sigmfMetaPath(wav), vkt::sigmfDataPath(wav)}));
    QFile data(input->samplesPath);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const auto s = vkt::computeSpectrogram(data, input->layout, {}, &error);
    ASSERT_TRUE(s) << error.toStdString();
    EXPECT_EQ(s->sampleRate, expected->sampleRate);
    EXPECT_EQ(s->frames, expected->frames);
    ASSERT_EQ(s->db.size(), expected->db.size());
    // 24-bit samples are exact in cf32_le and ci32_le; ci16_le drops their low byte, which shows only
    // far down.
    for (std::size_t i = 0; i < s->db.size(); ++i) {
      if (type == vkt::SigmfDatatype::Ci16) {
        if (expected->db[i] > -80) {
          ASSERT_NEAR(s->db[i], expected->db[i], 0.5) << i;
        }
      } else {
        ASSERT_NEAR(s->db[i], expected->db[i], 1e-4) << i;
      }
    }
  }
}

}  // namespace

// The readout under the pointer: the middle of the column's frequencies and of the row's time, the level there.
TEST(SpectrogramPoint, MapsThePlotToFrequencyTimeAndLevel) {
  vkt::Spectrogram s;
  s.sampleRate = 4000;
  s.frames = 8000;  // 2 s
  s.columns = 4;    // -2000..-1000, -1000..0, 0..1000, 1000..2000 Hz
  s.rows = 2;
  s.db = {-10, -11, -12, -13, -20, -21, -22, -23};
  const auto left = vkt::spectrogramPointAt(s, 145500000, 0.0, 0.0);
  ASSERT_TRUE(left);
  EXPECT_DOUBLE_EQ(left->hz, 145500000 - 1500.0);
  EXPECT_DOUBLE_EQ(left->seconds, 0.5);
  EXPECT_FLOAT_EQ(left->db, -10);
  const auto right = vkt::spectrogramPointAt(s, std::nullopt, 0.99, 0.75);
  ASSERT_TRUE(right);
  EXPECT_DOUBLE_EQ(right->hz, 1500.0);
  EXPECT_DOUBLE_EQ(right->seconds, 1.5);
  EXPECT_FLOAT_EQ(right->db, -23);
  for (const auto& [x, y] : {std::pair{-0.01, 0.5}, std::pair{1.0, 0.5}, std::pair{0.5, 1.0}})
    EXPECT_FALSE(vkt::spectrogramPointAt(s, std::nullopt, x, y)) << x << "," << y;
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(vkt::spectrogramPointText(*left, true), QStringLiteral("145.4985 MHz  \u00b7  0.50 s  \u00b7  -10.0 dBFS"));
  EXPECT_EQ(vkt::spectrogramPointText(*right, false), QStringLiteral("+1.500 kHz  \u00b7  1.50 s  \u00b7  -23.0 dBFS"));
  QLocale::setDefault(QLocale::system());
}
