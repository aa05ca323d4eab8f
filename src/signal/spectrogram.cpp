#include "signal/spectrogram.h"

#include <fftw3.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <mutex>

namespace vkt {

namespace {
class SpectrogramTexts {
  Q_DECLARE_TR_FUNCTIONS(Spectrogram)
};

// FFTW's planner is not re-entrant; transforms themselves may run on any thread.
std::mutex& plannerMutex() {
  static std::mutex m;
  return m;
}

struct FftwFree {
  void operator()(void* p) const { fftw_free(p); }
};

class Transform {
 public:
  explicit Transform(int n)
      : m_in(static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * std::size_t(n)))),
        m_out(static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * std::size_t(n)))) {
    std::lock_guard lock(plannerMutex());
    m_plan = fftw_plan_dft_1d(n, m_in.get(), m_out.get(), FFTW_FORWARD, FFTW_ESTIMATE);
  }
  ~Transform() {
    std::lock_guard lock(plannerMutex());
    fftw_destroy_plan(m_plan);
  }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  fftw_complex* in() { return m_in.get(); }
  const fftw_complex* out() const { return m_out.get(); }
  void run() { fftw_execute(m_plan); }

 private:
  std::unique_ptr<fftw_complex, FftwFree> m_in, m_out;
  fftw_plan m_plan;
};

// A sample as a value with full scale at 1.
double sampleAt(const std::uint8_t* p, int bytes, bool floating) {
  switch (bytes) {
    case 2:
      return qFromLittleEndian<std::int16_t>(p) / 32768.0;
    case 3: {
      const std::int32_t v =
          std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
      return v / 2147483648.0;
    }
    default:
      if (floating) return qFromLittleEndian<float>(p);
      return qFromLittleEndian<std::int32_t>(p) / 2147483648.0;
  }
}

// A Hann window of `length` samples and the scale that makes a full-scale tone read 1 under it.
struct Window {
  std::vector<double> w;
  double norm = 0;
};
Window hann(int length) {
  Window win;
  win.w.resize(std::size_t(length));
  double sum = 0;
  for (int i = 0; i < length; ++i) sum += win.w[std::size_t(i)] = 0.5 - 0.5 * std::cos(2 * M_PI * i / length);
  win.norm = 1.0 / (sum * sum);
  return win;
}

}  // namespace

bool validFftSize(int n) {
  return n >= SpectrogramOptions::kMinFft && n <= SpectrogramOptions::kMaxFft && (n & (n - 1)) == 0;
}

int Spectrogram::columnOf(double hz) const { return int(std::floor(fractionOf(hz) * columns)); }

SampleLayout SampleLayout::of(const WavInfo& wav) {
  return {wav.sampleRate, wav.bytesPerSample(), false, wav.dataOffset, wav.frames()};
}

std::optional<Spectrogram> computeSpectrogram(QIODevice& in, const SpectrogramOptions& options, QString* error,
                                              const std::function<bool(qint64, qint64)>& progress) {
  QString why;
  const std::optional<WavInfo> wav = readWavInfo(in, &why);
  if (!wav) {
    if (error) *error = why;
    return std::nullopt;
  }
  return computeSpectrogram(in, SampleLayout::of(*wav), options, error, progress);
}

std::optional<Spectrogram> computeSpectrogram(QIODevice& in, const SampleLayout& layout,
                                              const SpectrogramOptions& options, QString* error,
                                              const std::function<bool(qint64, qint64)>& progress) {
  auto fail = [&](const QString& why) -> std::optional<Spectrogram> {
    if (error) *error = why;
    return std::nullopt;
  };
  const int n = options.fftSize;
  if (!validFftSize(n))
    return fail(SpectrogramTexts::tr("FFT size %1: a power of two from %2 to %3 is needed")
                    .arg(n)
                    .arg(SpectrogramOptions::kMinFft)
                    .arg(SpectrogramOptions::kMaxFft));
  const qint64 frames = layout.frames;
  if (frames == 0) return fail(SpectrogramTexts::tr("the file holds no samples"));
  if (frames < SpectrogramOptions::kMinFrames)
    return fail(SpectrogramTexts::tr("the file holds only %1 frames; a spectrogram needs at least %2")
                    .arg(frames)
                    .arg(SpectrogramOptions::kMinFrames));
  if (layout.sampleRate == 0) return fail(SpectrogramTexts::tr("sample rate 0"));
  if (!in.seek(layout.dataOffset)) return fail(SpectrogramTexts::tr("cannot read the samples: %1").arg(in.errorString()));

  Spectrogram s;
  s.sampleRate = layout.sampleRate;
  s.frames = frames;
  s.fftSize = n;
  s.columns = std::min(n, SpectrogramOptions::kMaxColumns);
  s.padded = frames < n;
  const int group = n / s.columns;
  // Windows a quarter transform apart for short files, end to end once there are enough for every row;
  // when the last of them ends before the recording does, one more ends at its last frame.
  const qint64 hop = frames >= qint64(n) * options.maxRows ? n : std::max(1, n / 4);
  const bool tail = frames > n && (frames - n) % hop != 0;
  const qint64 windows = frames >= n ? (frames - n) / hop + 1 + (tail ? 1 : 0) : 1;
  s.rows = int(std::min<qint64>(std::max(1, options.maxRows), windows));
  s.db.assign(std::size_t(s.rows) * s.columns, 0.0f);

  // A recording shorter than the transform is windowed on its own length and padded with zeros.
  const Window window = hann(int(std::min<qint64>(n, frames)));

  Transform fft(n);
  std::vector<std::complex<double>> ring(static_cast<std::size_t>(n));
  // Mean power of every bin over the row's windows; a column shows the strongest bin of its group,
  // so a carrier keeps its level however many bins share a column.
  std::vector<double> binPower(std::size_t(n), 0.0);
  int rowWindows = 0, row = 0;
  qint64 windowsDone = 0;

  auto finishRow = [&] {
    float* out = s.db.data() + std::size_t(row) * s.columns;
    for (int c = 0; c < s.columns; ++c) {
      const double* g = binPower.data() + std::size_t(c) * group;
      const double peak = *std::max_element(g, g + group);
      out[c] = float(10.0 * std::log10(peak / std::max(1, rowWindows) + 1e-30));
    }
    std::fill(binPower.begin(), binPower.end(), 0.0);
    rowWindows = 0;
    ++row;
  };
  // The transform of the window.w.size() samples that end at `end` (ring positions), zero padded.
  auto transform = [&](qint64 end) {
    fftw_complex* x = fft.in();
    const int len = int(window.w.size());
    for (int i = 0; i < len; ++i) {
      const std::complex<double> v = ring[std::size_t((end - len + i) % n)] * window.w[std::size_t(i)];
      x[i][0] = v.real();
      x[i][1] = v.imag();
    }
    for (int i = len; i < n; ++i) x[i][0] = x[i][1] = 0;
    fft.run();
    const fftw_complex* y = fft.out();
    // Centre in the middle: bin n/2 (half the rate) on the left, bin 0 in the middle.
    for (int j = 0; j < n; ++j) {
      const int bin = (j + n / 2) % n;
      binPower[std::size_t(j)] += (y[bin][0] * y[bin][0] + y[bin][1] * y[bin][1]) * window.norm;
    }
    ++rowWindows;
    ++windowsDone;
    if (windowsDone * s.rows / windows != row) finishRow();
  };

  const int sampleBytes = layout.bytesPerSample;
  const int frameBytes = 2 * sampleBytes;
  constexpr qint64 kPieceFrames = 16384;
  std::vector<char> piece(std::size_t(kPieceFrames * frameBytes));
  qint64 pos = 0;
  while (pos < frames) {
    const qint64 want = std::min(kPieceFrames, frames - pos);
    if (in.read(piece.data(), want * frameBytes) != want * frameBytes)
      return fail(SpectrogramTexts::tr("cannot read the samples: %1").arg(in.errorString()));
    const auto* p = reinterpret_cast<const std::uint8_t*>(piece.data());
    for (qint64 k = 0; k < want; ++k, p += frameBytes) {
      ring[std::size_t(pos % n)] = {sampleAt(p, sampleBytes, layout.floating),
                                    sampleAt(p + sampleBytes, sampleBytes, layout.floating)};
      ++pos;
      if (pos >= n && (pos - n) % hop == 0 && windowsDone < windows) transform(pos);
    }
    if (progress && !progress(pos, frames)) return fail(SpectrogramTexts::tr("cancelled"));
  }
  // The recording's end: a window ending at its last frame (all of it, when shorter than one transform).
  if (windowsDone < windows) transform(frames);
  while (row < s.rows) finishRow();  // never with the window counts above; kept for safety
  return s;
}

Rgb8 spectrogramColour(double t) {
  // Dark blue through purple and orange to pale yellow: brightness grows steadily with power.
  struct Stop {
    double at;
    double r, g, b;
  };
  static constexpr Stop kStops[] = {
      {0.00, 0, 0, 8},      {0.15, 20, 12, 70},   {0.35, 90, 20, 120},   {0.55, 180, 50, 90},
      {0.75, 240, 120, 30}, {0.90, 252, 200, 60}, {1.00, 255, 255, 200},
  };
  t = std::clamp(t, 0.0, 1.0);
  for (std::size_t i = 1; i < std::size(kStops); ++i) {
    if (t <= kStops[i].at) {
      const Stop& a = kStops[i - 1];
      const Stop& b = kStops[i];
      const double f = (t - a.at) / (b.at - a.at);
      return {std::uint8_t(std::lround(a.r + f * (b.r - a.r))), std::uint8_t(std::lround(a.g + f * (b.g - a.g))),
              std::uint8_t(std::lround(a.b + f * (b.b - a.b)))};
    }
  }
  return {255, 255, 200};
}

namespace {

// 1, 2, 2.5 or 5 times a power of ten, at least `min`.
double niceStep(double min) {
  if (min <= 0) return 1;
  const double p = std::pow(10.0, std::floor(std::log10(min)));
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * p >= min * (1 - 1e-9)) return m * p;
  return 10 * p;
}

// Decimals that show every multiple of `step` exactly.
int decimalsFor(double step) {
  for (int d = 0; d < 9; ++d) {
    const double scaled = step * std::pow(10.0, d);
    if (std::abs(scaled - std::round(scaled)) < 1e-6 + 1e-12 * std::abs(scaled)) return d;
  }
  return 9;
}

QString number(double v, int decimals, bool sign = false) {
  QString s = QString::number(v, 'f', decimals);
  if (s.startsWith(QLatin1Char('-')) && s.mid(1).toDouble() == 0) s = s.mid(1);  // no "-0"
  if (sign && v > 0 && s.toDouble() != 0) s.prepend(QLatin1Char('+'));
  return s;
}

struct Axis {
  double unit;  // value of one axis unit (1e6 for MHz ...)
  QString name;
};

// The plot resampled into img at (x, y), w x h: nearest row and column.
void paintPlot(const Spectrogram& s, PlotImage& img, int x, int y, int w, int h, DbRange range) {
  const double span = range.hi - range.lo;
  for (int py = 0; py < h; ++py) {
    const int r = int(qint64(py) * s.rows / h);
    for (int px = 0; px < w; ++px) {
      const int c = int(qint64(px) * s.columns / w);
      img.set(x + px, y + py, spectrogramColour((s.at(r, c) - range.lo) / span));
    }
  }
}

const Rgb8 kBackground{22, 22, 28};
const Rgb8 kText{225, 225, 225};
const Rgb8 kDim{150, 150, 160};
constexpr int kTextScale = 2;

struct Tick {
  double offset;  // from the centre, in Hz
  QString label;
};

struct FrequencyAxis {
  Axis axis;
  std::vector<Tick> ticks;
};

// Frequency ticks: absolute around a known centre, else offsets from it. They stand at whole steps
// from the centre, wide enough apart for their labels, and each label has the decimals its own
// frequency needs (the centre's as well as the step's).
FrequencyAxis frequencyAxis(const Spectrogram& s, std::optional<std::int64_t> centreHz, int plotW) {
  const double rate = s.sampleRate;
  FrequencyAxis fa;
  Axis& fx = fa.axis;
  if (centreHz) {
    const double c = std::abs(double(*centreHz));
    fx = c >= 1e6   ? Axis{1e6, QStringLiteral("Frequency (MHz)")}
         : c >= 1e3 ? Axis{1e3, QStringLiteral("Frequency (kHz)")}
                    : Axis{1, QStringLiteral("Frequency (Hz)")};
  } else {
    fx = rate >= 2000 ? Axis{1e3, QStringLiteral("Offset from centre (kHz)")}
                      : Axis{1, QStringLiteral("Offset from centre (Hz)")};
  }
  const double base = centreHz ? double(*centreHz) : 0.0;
  const int baseDecimals = centreHz ? decimalsFor(base / fx.unit) : 0;
  auto decimals = [&](double step) { return std::max(baseDecimals, decimalsFor(step / fx.unit)); };
  auto label = [&](double offset, int d) { return number((base + offset) / fx.unit, d, !centreHz); };
  // Steps wide enough for their labels.
  double step = niceStep(rate / 10);
  for (int guard = 0; guard < 20; ++guard) {
    const int d = decimals(step);
    const int w = std::max(PlotImage::textWidth(label(-rate / 2, d), kTextScale),
                           PlotImage::textWidth(label(rate / 2, d), kTextScale));
    if (step / rate * plotW >= w + 16) break;
    step = niceStep(step * 1.01);
  }
  const int d = decimals(step);
  const auto first = qint64(std::ceil(-rate / 2 / step - 1e-9));
  const auto last = qint64(std::floor(rate / 2 / step + 1e-9));
  for (qint64 k = first; k <= last; ++k) fa.ticks.push_back({double(k) * step, label(double(k) * step, d)});
  return fa;
}

}  // namespace

std::optional<DbRange> parseDbRange(const QString& text, bool* tooWide) {
  if (tooWide) *tooWide = false;
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) return std::nullopt;
  bool okLo = false, okHi = false;
  const double lo = parts[0].trimmed().toDouble(&okLo), hi = parts[1].trimmed().toDouble(&okHi);
  if (!okLo || !okHi || !std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi)) return std::nullopt;
  if (hi - lo > kMaxDbRangeSpan) {
    if (tooWide) *tooWide = true;
    return std::nullopt;
  }
  return DbRange{lo, hi};
}

QStringList frequencyTickLabels(const Spectrogram& s, std::optional<std::int64_t> centreHz, int plotWidth) {
  QStringList labels;
  for (const Tick& t : frequencyAxis(s, centreHz, plotWidth).ticks) labels << t.label;
  return labels;
}

DbRange spectrogramRange(const Spectrogram& s) {
  std::vector<float> sorted;
  sorted.reserve(s.db.size());
  for (const float v : s.db)
    if (std::isfinite(v)) sorted.push_back(v);
  std::sort(sorted.begin(), sorted.end());
  const double hi = sorted.empty() ? 0 : std::ceil(sorted.back() / 10.0) * 10.0;
  const double lo = sorted.empty() ? -100 : std::floor(sorted[sorted.size() / 20] / 10.0) * 10.0 - 10.0;
  return {std::clamp(lo, hi - 120.0, hi - 30.0), hi};
}

PlotImage renderSpectrogramPlot(const Spectrogram& s, int width, int height) {
  if (s.rows == 0 || s.columns == 0 || width <= 0 || height <= 0) return {};
  PlotImage img(width, height);
  paintPlot(s, img, 0, 0, width, height, spectrogramRange(s));
  return img;
}

PlotArea spectrogramPlotArea(const Spectrogram& s) {
  const int lineH = PlotImage::textHeight(kTextScale);
  // Every column and row as many pixels as the others.
  const int plotW = s.columns < 512 ? s.columns * (512 / std::max(1, s.columns)) : s.columns;
  const int plotH = s.rows < 256 ? s.rows * ((255 + s.rows) / std::max(1, s.rows)) : s.rows;
  return {110, 2 * lineH + 28, plotW, plotH};
}

int spectrogramPlotX(const Spectrogram& s, double hz) {
  const PlotArea a = spectrogramPlotArea(s);
  return a.left + int(std::lround(s.fractionOf(hz) * a.width));
}

PlotImage renderSpectrogram(const Spectrogram& s, const SpectrogramLabels& labels) {
  if (s.rows == 0 || s.columns == 0) return {};
  constexpr int kScale = kTextScale;
  const int lineH = PlotImage::textHeight(kScale);
  const PlotArea area = spectrogramPlotArea(s);
  const int plotW = area.width, plotH = area.height;
  const int left = area.left, top = area.top, right = 130, bottom = 2 * lineH + 34;
  PlotImage img(left + plotW + right, top + plotH + bottom, kBackground);

  const auto [lo, hi] = labels.range.value_or(spectrogramRange(s));
  paintPlot(s, img, left, top, plotW, plotH, {lo, hi});
  img.hLine(left - 1, left + plotW, top - 1, kDim);
  img.hLine(left - 1, left + plotW, top + plotH, kDim);
  img.vLine(left - 1, top - 1, top + plotH, kDim);
  img.vLine(left + plotW, top - 1, top + plotH, kDim);

  // Title, and what the picture shows.
  img.drawText(left, 8, labels.title, kText, kScale);
  QString info = QStringLiteral("%1 samples/s, FFT %2").arg(s.sampleRate).arg(s.fftSize);
  if (labels.centreHz) info += QStringLiteral(", centre %1 Hz").arg(*labels.centreHz);
  img.drawText(left, 8 + lineH + 6, info, kDim, kScale);

  // Frequency axis.
  const FrequencyAxis fa = frequencyAxis(s, labels.centreHz, plotW);
  const Axis& fx = fa.axis;
  for (const Tick& tick : fa.ticks) {
    const int x = spectrogramPlotX(s, tick.offset);
    if (x < left || x > left + plotW) continue;
    img.vLine(x, top + plotH, top + plotH + 6, kDim);
    img.drawText(x - PlotImage::textWidth(tick.label, kScale) / 2, top + plotH + 10, tick.label, kText, kScale);
  }
  img.drawText(left + (plotW - PlotImage::textWidth(fx.name, kScale)) / 2, top + plotH + 16 + lineH, fx.name, kText,
               kScale);

  // Time axis, down the left.
  const double seconds = s.seconds();
  const Axis tx = seconds >= 2 ? Axis{1, QStringLiteral("Time (s)")} : Axis{1e-3, QStringLiteral("Time (ms)")};
  const double tStep = niceStep(std::max(seconds / 8, 1e-9) / tx.unit) * tx.unit;
  const int td = decimalsFor(tStep / tx.unit);
  for (double t = 0; t <= seconds + 1e-12; t += tStep) {
    const int y = top + int(std::lround(t / seconds * plotH));
    if (y > top + plotH) break;
    img.hLine(left - 7, left - 1, y, kDim);
    const QString label = number(t / tx.unit, td);
    img.drawText(left - 10 - PlotImage::textWidth(label, kScale), y - lineH / 2, label, kText, kScale);
  }
  img.drawTextUp(8, top + (plotH - PlotImage::textWidth(tx.name, kScale)) / 2, tx.name, kText, kScale);

  // Colour bar with its dB scale.
  const int barX = left + plotW + 24, barW = 18;
  for (int py = 0; py < plotH; ++py)
    img.fillRect(barX, top + py, barW, 1, spectrogramColour(1.0 - double(py) / std::max(1, plotH - 1)));
  img.hLine(barX - 1, barX + barW, top - 1, kDim);
  img.hLine(barX - 1, barX + barW, top + plotH, kDim);
  img.vLine(barX - 1, top - 1, top + plotH, kDim);
  img.vLine(barX + barW, top - 1, top + plotH, kDim);
  // Ticks at whole steps, about six of them, whatever the range.
  const double dbStep = niceStep((hi - lo) / 6);
  const int dbDecimals = decimalsFor(dbStep);
  for (auto k = qint64(std::floor(hi / dbStep + 1e-9)); double(k) * dbStep >= lo - 1e-9; --k) {
    const double v = double(k) * dbStep;
    const int y = top + int(std::lround((hi - v) / (hi - lo) * (plotH - 1)));
    img.hLine(barX + barW, barX + barW + 5, y, kDim);
    img.drawText(barX + barW + 9, y - lineH / 2, number(v, dbDecimals), kText, kScale);
  }
  // The unit under the bar, where the frequency labels leave room.
  img.drawText(barX + (barW - PlotImage::textWidth(QStringLiteral("dBFS"), kScale)) / 2, top + plotH + 16 + lineH,
               QStringLiteral("dBFS"), kText, kScale);
  return img;
}

}  // namespace vkt
