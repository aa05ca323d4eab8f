#pragma once

// Spectrograms of the decoded recordings: frequency across (the centre in the middle, half the sample
// rate either side; the left sample of each frame is the in-phase part, the right the quadrature
// part), time down, power as colour. Hann-windowed transforms (FFTW); the file is read in pieces,
// and a long one is averaged into the picture's rows, so any length takes the same little memory.

#include <QString>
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
  // Columns at most: larger transforms are averaged into this many.
  static constexpr int kMaxColumns = 1024;
};

struct Spectrogram {
  std::uint32_t sampleRate = 0;
  qint64 frames = 0;
  int fftSize = 0;
  int columns = 0;        // column c covers offsets from (c / columns - 1/2) * sampleRate on
  int rows = 0;           // row r covers the time from r / rows * seconds() on
  std::vector<float> db;  // rows x columns, row by row: mean power in dB relative to full scale

  double seconds() const { return sampleRate ? double(frames) / sampleRate : 0.0; }
  float at(int row, int column) const { return db[std::size_t(row) * columns + column]; }
  // The column that holds the offset `hz` from the centre (may lie outside 0..columns-1).
  int columnOf(double hz) const;
};

// Whether `n` is an FFT size the spectrogram takes.
bool validFftSize(int n);

// Reads the WAV on `in` (from its header on) and computes the spectrogram. `progress` (may be empty)
// gets the frames done and the total now and then; returning false cancels. Nullopt with a reason in
// `error` on a file it cannot read, or when cancelled.
std::optional<Spectrogram> computeSpectrogram(QIODevice& in, const SpectrogramOptions& options, QString* error,
                                              const std::function<bool(qint64 done, qint64 total)>& progress = {});

// The picture: the spectrogram with a frequency axis (around `centreHz` in MHz or kHz when given,
// else offsets from the centre), a time axis, a colour bar in dB and the title on top.
struct SpectrogramLabels {
  QString title;
  std::optional<std::int64_t> centreHz;
};
PlotImage renderSpectrogram(const Spectrogram& s, const SpectrogramLabels& labels);

// Only the coloured plot, resampled to width x height (a preview without axes).
PlotImage renderSpectrogramPlot(const Spectrogram& s, int width, int height);

// Colour of a value between 0 (floor) and 1 (top) on the spectrogram's scale.
Rgb8 spectrogramColour(double t);
// The dB values the colour scale runs between: from the top value down to a floor just under the
// typical level.
struct DbRange {
  double lo, hi;
};
DbRange spectrogramRange(const Spectrogram& s);

}  // namespace vkt
