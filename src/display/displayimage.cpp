#include "display/displayimage.h"

#include <algorithm>

#include "display/pixel.h"

namespace vkt {

DisplayImage::DisplayImage() : m_image(kWidth, kHeight, QImage::Format_RGB888) { fillFrame(); }

void DisplayImage::fillFrame() { m_image.fill(m_frame); }

void DisplayImage::fillControl(int width, int height) {
  const int w = std::clamp(width, 0, kWidth), h = std::clamp(height, 0, kHeight);
  const auto r = std::uint8_t(m_frame.red()), g = std::uint8_t(m_frame.green()), b = std::uint8_t(m_frame.blue());
  for (int y = 0; y < h; ++y) {
    uchar* row = m_image.scanLine(y);
    for (int x = 0; x < w; ++x) {
      row[3 * x] = r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = b;
    }
  }
}

void DisplayImage::drawColumn(int x, int y, const unsigned char* pixels, int count) {
  if (x < 0 || x >= kWidth || count <= 0) return;
  const int first = std::max(0, -y), last = std::min(count, kHeight - y);  // rows of pixels[] inside
  if (first >= last) return;
  const auto& table = displayPixelTable();
  const qsizetype stride = m_image.bytesPerLine();
  uchar* p = m_image.bits() + (y + first) * stride + 3 * x;  // bits() detaches once, not per pixel
  for (int i = first; i < last; ++i, p += stride) {
    const Rgb c = table[pixels[i]];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
}

}  // namespace vkt
