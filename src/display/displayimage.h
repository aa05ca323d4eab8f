#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdint>

namespace vkt {

// The picture of the Display Copy page: 810 x 490 pixels, 24-bit colour, never resized. Scans and
// screen recordings draw into it; the export copies it. The screen area's pixel (c, r) sits at
// (c + 5, r + 5), inside a 5-pixel border in the frame colour.
//
// The pixels are a plain buffer of red, green, blue rows, so that the command-line tool handles the
// picture without the GUI libraries. image() and the QColor accessors are for the window and the
// tests; the rest of the core never calls them.
class DisplayImage {
 public:
  static constexpr int kWidth = 810;
  static constexpr int kHeight = 490;
  static constexpr int kBorder = 5;
  // Bytes from one row to the next: 3 per pixel, rounded up to 4 as QImage lays out its rows.
  static constexpr int kStride = (kWidth * 3 + 3) & ~3;

  DisplayImage();

  std::uint8_t* bits() { return reinterpret_cast<std::uint8_t*>(m_pixels.data()); }
  const std::uint8_t* constBits() const { return reinterpret_cast<const std::uint8_t*>(m_pixels.constData()); }
  // Colours as 0xRRGGBB.
  std::uint32_t frameRgb() const { return m_frame; }
  void setFrameRgb(std::uint32_t rgb) { m_frame = rgb & 0xFFFFFFu; }
  std::uint32_t pixelRgb(int x, int y) const;
  void fill(std::uint32_t rgb);

  // Fills the whole picture in the frame colour.
  void fillFrame() { fill(m_frame); }
  // Fills the part the image control shows, (0, 0) to (width, height), in the frame colour; the rest
  // of the picture keeps its pixels.
  void fillControl(int width, int height);
  // Draws display pixel bytes top-down from (x, y), straight into the picture's memory. Pixels that
  // would fall outside the picture are left out.
  void drawColumn(int x, int y, const unsigned char* pixels, int count);

  // The picture as a QImage that shares these pixels (no copy): painting into it paints here. It must
  // not outlive this object; QPixmap::fromImage takes its own copy, anything kept longer needs copy().
  QImage image() { return QImage(bits(), kWidth, kHeight, kStride, QImage::Format_RGB888); }
  QImage image() const { return QImage(constBits(), kWidth, kHeight, kStride, QImage::Format_RGB888); }
  QColor frameColour() const { return QColor::fromRgb(QRgb(m_frame)); }
  void setFrameColour(const QColor& c) { setFrameRgb(std::uint32_t(c.rgb())); }

 private:
  QByteArray m_pixels;
  std::uint32_t m_frame = 0;  // black
};

}  // namespace vkt
