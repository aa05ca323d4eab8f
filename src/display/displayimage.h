#pragma once

#include <QColor>
#include <QImage>

namespace vkt {

// The picture of the Display Copy page: 810 x 490 pixels, 24-bit colour, never resized. Scans and
// screen recordings draw into it; the export copies it. The screen area's pixel (c, r) sits at
// (c + 5, r + 5), inside a 5-pixel border in the frame colour.
class DisplayImage {
 public:
  static constexpr int kWidth = 810;
  static constexpr int kHeight = 490;
  static constexpr int kBorder = 5;

  DisplayImage();

  QImage& image() { return m_image; }
  const QImage& image() const { return m_image; }
  QColor frameColour() const { return m_frame; }
  void setFrameColour(const QColor& c) { m_frame = c; }
  // Fills the whole picture in the frame colour.
  void fillFrame();
  // Fills the part the image control shows, (0, 0) to (width, height), in the frame colour; the rest
  // of the picture keeps its pixels.
  void fillControl(int width, int height);
  // Draws display pixel bytes top-down from (x, y), straight into the picture's memory. Pixels that
  // would fall outside the picture are left out.
  void drawColumn(int x, int y, const unsigned char* pixels, int count);

 private:
  QImage m_image;
  QColor m_frame = Qt::black;
};

}  // namespace vkt
