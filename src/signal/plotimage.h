#pragma once

// A small RGB picture for plots (the spectrogram), with text in a built-in 5 x 7 pixel font and PNG
// output. It needs nothing of Qt's GUI libraries, so vktctl draws and saves pictures without them;
// the window shows the same pixels.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace vkt {

struct Rgb8 {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

class PlotImage {
 public:
  PlotImage() = default;
  PlotImage(int width, int height, Rgb8 fill = {});

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool isNull() const { return m_width == 0 || m_height == 0; }
  // Rows of 3 bytes per pixel, no padding.
  const std::uint8_t* bits() const { return m_pixels.data(); }
  std::uint8_t* bits() { return m_pixels.data(); }

  Rgb8 pixel(int x, int y) const;
  // Points outside the picture are left out.
  void set(int x, int y, Rgb8 c);
  void fillRect(int x, int y, int w, int h, Rgb8 c);
  void hLine(int x0, int x1, int y, Rgb8 c) { fillRect(x0, y, x1 - x0 + 1, 1, c); }
  void vLine(int x, int y0, int y1, Rgb8 c) { fillRect(x, y0, 1, y1 - y0 + 1, c); }

  // Text in the built-in font, `scale` pixels per font pixel; characters outside printable ASCII show
  // as '?'. (x, y) is the top left corner of the first character.
  void drawText(int x, int y, const QString& text, Rgb8 c, int scale = 2);
  // The same, turned a quarter to the left (reads bottom to top); (x, y) is the top left corner of
  // the turned text.
  void drawTextUp(int x, int y, const QString& text, Rgb8 c, int scale = 2);
  static int textWidth(const QString& text, int scale = 2);
  static int textHeight(int scale = 2) { return 7 * scale; }

 private:
  int m_width = 0, m_height = 0;
  std::vector<std::uint8_t> m_pixels;
};

// The picture as a PNG file (8-bit RGB, not interlaced).
QByteArray encodePng(const PlotImage& image);
// Writes it atomically; false with a reason in `error`.
bool savePng(const PlotImage& image, const QString& path, QString* error);

}  // namespace vkt
