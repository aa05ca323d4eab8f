/*
 * Paints rectangles and single columns of receiver pixel bytes straight into one buffer of red,
 * green, blue rows, cutting each range to the picture beforehand because the loops themselves
 * check no bounds.
 */
#include "display/displayimage.h"

#include <algorithm>

#include "display/pixel.h"

namespace vkt {

namespace {

void fillRect(std::uint8_t* bits, int width, int height, std::uint32_t rgb) {
  const auto r = std::uint8_t(rgb >> 16), g = std::uint8_t(rgb >> 8), b = std::uint8_t(rgb);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bits + qsizetype(y) * DisplayImage::kStride;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = b;
    }
  }
}

}  // namespace

// 810 pixels take 2430 bytes and a row 2432, so two padding bytes end each row; the fill loops
// never touch them and they stay zero.
DisplayImage::DisplayImage() : m_pixels(qsizetype(kStride) * kHeight, '\0') {}

std::uint32_t DisplayImage::pixelRgb(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  const std::uint8_t* p = constBits() + qsizetype(y) * kStride + 3 * x;
  return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

void DisplayImage::fill(std::uint32_t rgb) { fillRect(bits(), kWidth, kHeight, rgb); }

void DisplayImage::fillControl(int width, int height) {
  fillRect(bits(), std::clamp(width, 0, kWidth), std::clamp(height, 0, kHeight), m_frame);
}

void DisplayImage::drawColumn(int x, int y, const unsigned char* pixels, int count) {
  if (x < 0 || x >= kWidth || count <= 0) return;
  // With y = -3 and count = 10, rows 3 to 9 land on picture rows 0 to 6; with y = 485, only rows 0
  // to 4 fit.
  const int first = std::max(0, -y), last = std::min(count, kHeight - y);  // rows of pixels[] inside
  if (first >= last) return;
  const auto& table = displayPixelTable();
  std::uint8_t* p = bits() + qsizetype(y + first) * kStride + 3 * x;
  for (int i = first; i < last; ++i, p += kStride) {
    const Rgb c = table[pixels[i]];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
}

}  // namespace vkt
