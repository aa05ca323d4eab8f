#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

#include "display/pixel.h"

namespace vkttest {

// Pixels of a picture's scanned area, drawn at (5, 5), that differ from the emulator's screen
// (one display pixel byte per pixel, row by row, screenWidth wide). 0 means pixel for pixel equal.
inline int differingPixels(const QImage& img, const QByteArray& screen, int screenWidth, int x, int y, int w, int h) {
  int bad = 0;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const qsizetype at = qsizetype(y + r) * screenWidth + x + c;
      const vkt::Rgb want = vkt::displayPixelColour(at < screen.size() ? std::uint8_t(screen[at]) : 0);
      if (img.pixelColor(c + 5, r + 5) != QColor(want.r, want.g, want.b)) ++bad;
    }
  return bad;
}

}  // namespace vkttest
