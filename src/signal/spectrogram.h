#pragma once

// Spectrograms of the decoded recordings: frequency across (the centre in the middle, half the sample
// rate either side; the left sample of each frame is the in-phase part, the right the quadrature
// part), time down, power as colour. Hann-windowed transforms (FFTW); the file (a WAV or SigMF data) is
// read in pieces, and a long one is averaged into the picture's rows, so any length takes the same
// little memory.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "signal/plotimage.h"
#include "signal/wavfile.h"

class QIODevice;

namespace vkt {

struct SpectrogramOptions {
  int fftSize = 1024;  // a power of two, kMinFft .. kMaxFft
  int maxRows = 480;   // time rows at most; a longer file is averaged into them
  static constexpr int kMinFft = 16;
  static constexpr int kMaxFft = 65536;
  // Columns at most: larger transforms show the strongest of their bins in each column.
  static constexpr int kMaxColumns = 1024;
  // Frames at least: fewer say nothing about a spectrum.
  static constexpr int kMinFrames = 16;
};

struct Spectrogram {
  std::uint32_t sampleRate = 0;
  qint64 frames = 0;
  int fftSize = 0;
  // Column c covers offsets from (c / columns - 1/2) * sampleRate - binHz() / 2 on: each bin lies centred on its
  // frequency, from half a bin below it to half a bin above.
  int columns = 0;
  int rows = 0;           // row r covers the time from r / rows * seconds() on
  std::vector<float> db;  // rows x columns, row by row: mean power in dB relative to full scale
  // The recording is shorter than one transform: its samples were windowed on their own length and
  // padded with zeros, so a tone keeps its level but the resolution is that of the recording.
  bool padded = false;

  double seconds() const { return sampleRate ? double(frames) / sampleRate : 0.0; }
  float at(int row, int column) const { return db[std::size_t(row) * columns + column]; }
  // The column that holds the offset `hz` from the centre (may lie outside 0..columns-1).
  int columnOf(double hz) const;
  // The width of one transform bin, and where offset `hz` lies across the columns, from 0 at the left edge
  // of the first to 1 at the right edge of the last.
  double binHz() const { return fftSize ? double(sampleRate) / fftSize : 0.0; }
  double fractionOf(double hz) const { return sampleRate ? (hz + binHz() / 2) / sampleRate + 0.5 : 0.0; }
};

// Whether `n` is an FFT size the spectrogram takes.
bool validFftSize(int n);

// Where a recording's samples are and how each is written: PCM integers of 2, 3 or 4 bytes (a WAV,
// SigMF ci16_le / ci32_le) or 32-bit floats (SigMF cf32_le), little-endian, in-phase then quadrature.
struct SampleLayout {
  std::uint32_t sampleRate = 0;
  int bytesPerSample = 0;
  bool floating = false;
  qint64 dataOffset = 0;
  qint64 frames = 0;

  static SampleLayout of(const WavInfo& wav);
};

// Computes the spectrogram of the samples on `in` as `layout` describes them. `progress` (may be
// empty) gets the frames done and the total now and then; returning false cancels. Nullopt with a
// reason in `error` on a file it cannot read, one with fewer than kMinFrames frames, or when
// cancelled.
//
// Hann-windowed transforms a quarter of their length apart (end to end once there are enough for
// every row), the last one ending at the last frame, so that no part of the recording is left out.
// Power is relative to full scale: a full-scale complex tone reads 0 dB whatever the transform length.
std::optional<Spectrogram> computeSpectrogram(QIODevice& in, const SampleLayout& layout,
                                              const SpectrogramOptions& options, QString* error,
                                              const std::function<bool(qint64 done, qint64 total)>& progress = {});
// The same for the WAV on `in`, from its header on.
std::optional<Spectrogram> computeSpectrogram(QIODevice& in, const SpectrogramOptions& options, QString* error,
                                              const std::function<bool(qint64 done, qint64 total)>& progress = {});

// The dB values the colour scale runs between.
struct DbRange {
  double lo, hi;
};
// The widest span of the colours: more says nothing a picture could show.
inline constexpr double kMaxDbRangeSpan = 1000;
// "-100:-20": LOW below HIGH, in dBFS, at most kMaxDbRangeSpan apart. Nullopt for anything else; then
// *tooWide (when given) tells whether the numbers were fine but too far apart.
std::optional<DbRange> parseDbRange(const QString& text, bool* tooWide = nullptr);

// The picture: the spectrogram with a frequency axis (around `centreHz` in MHz or kHz when given,
// else offsets from the centre), a time axis, a colour bar in dB and the title on top. The colours
// span `range`, or one picked from the values when none is given.
struct SpectrogramLabels {
  QString title;
  std::optional<std::int64_t> centreHz;
  std::optional<DbRange> range;
};
PlotImage renderSpectrogram(const Spectrogram& s, const SpectrogramLabels& labels);

// Only the coloured plot, resampled to width x height (a preview without axes).
PlotImage renderSpectrogramPlot(const Spectrogram& s, int width, int height);

// The label of each frequency tick of a picture `plotWidth` pixels wide, from left to right: ticks
// stand at whole steps from the centre, and every label shows its tick's frequency exactly.
QStringList frequencyTickLabels(const Spectrogram& s, std::optional<std::int64_t> centreHz, int plotWidth);

// Where the picture of renderSpectrogram() puts the plot, and the x of offset `hz` in it (its axis's ticks
// stand there).
struct PlotArea {
  int left, top, width, height;
};
PlotArea spectrogramPlotArea(const Spectrogram& s);
int spectrogramPlotX(const Spectrogram& s, double hz);

// Colour of a value between 0 (floor) and 1 (top) on the spectrogram's scale.
Rgb8 spectrogramColour(double t);
// The dB values the colour scale runs between when none is given: from the top value down to a floor
// just under the typical level.
DbRange spectrogramRange(const Spectrogram& s);

}  // namespace vkt
