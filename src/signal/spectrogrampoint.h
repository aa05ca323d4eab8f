#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "signal/spectrogram.h"

namespace vkt {

// What lies under a point of a spectrogram's plot: the middle of its column's frequencies and of its row's time,
// and the level there.
struct SpectrogramPoint {
  double hz = 0;  // the frequency, or the offset from the centre when the centre is not known
  double seconds = 0;
  float db = 0;
};

// The point at (fx, fy) of the plot, each from 0 (left, top) to 1 (right, bottom); none outside it.
std::optional<SpectrogramPoint> spectrogramPointAt(const Spectrogram& s, std::optional<std::int64_t> centreHz,
                                                   double fx, double fy);

// "145.5125 MHz  ·  1.25 s  ·  -43.2 dBFS"; an offset from the centre reads "+12.500 kHz".
QString spectrogramPointText(const SpectrogramPoint& p, bool absolute);

}  // namespace vkt
