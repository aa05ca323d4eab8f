/*
 * Turns a position in the plot, given as fractions of its width and height, into the frequency,
 * time and level of the cell under it, and then that reading into one line of text.
 */
#include "signal/spectrogrampoint.h"

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

namespace vkt {

std::optional<SpectrogramPoint> spectrogramPointAt(const Spectrogram& s, std::optional<std::int64_t> centreHz,
                                                   double fx, double fy) {
  // Written as a negated "inside" test so that a NaN coordinate is refused too; exactly 1 already
  // counts as outside.
  if (s.rows <= 0 || s.columns <= 0 || !(fx >= 0 && fx < 1 && fy >= 0 && fy < 1)) return std::nullopt;
  const int column = std::min(s.columns - 1, int(fx * s.columns));
  const int row = std::min(s.rows - 1, int(fy * s.rows));
  SpectrogramPoint p;
  // Column c covers offsets from (c / columns - 1/2) * rate on; its middle is half a column further.
  p.hz = ((column + 0.5) / s.columns - 0.5) * double(s.sampleRate) + double(centreHz.value_or(0));
  // With 4 rows over 8 s, fy 0.6 picks row 2 and reads 2.5 / 4 * 8 = 5 s.
  p.seconds = (row + 0.5) / s.rows * s.seconds();
  p.db = s.at(row, column);
  return p;
}

QString spectrogramPointText(const SpectrogramPoint& p, bool absolute) {
  const QLocale l;
  QString frequency;
  // The point does not record whether a centre was added to hz, so `absolute` must match what
  // spectrogramPointAt() was given.
  if (absolute)
    frequency = QCoreApplication::translate("SpectrogramPoint", "%1 MHz").arg(l.toString(p.hz / 1e6, 'f', 4));
  else
    frequency = QCoreApplication::translate("SpectrogramPoint", "%1%2 kHz")
                    .arg(p.hz >= 0 ? QStringLiteral("+") : QString(), l.toString(p.hz / 1e3, 'f', 3));
  const QString time = QCoreApplication::translate("SpectrogramPoint", "%1 s").arg(l.toString(p.seconds, 'f', 2));
  const QString level = std::isfinite(p.db)
                            ? QCoreApplication::translate("SpectrogramPoint", "%1 dBFS").arg(l.toString(p.db, 'f', 1))
                            : QCoreApplication::translate("SpectrogramPoint", "silence");
  return QStringList{frequency, time, level}.join(QStringLiteral("  \u00b7  "));
}

}  // namespace vkt
