#pragma once

#include <QColor>
#include <QImage>

namespace vkt {

// The picture of the Display Copy page: 810 x 490 pixels, 24-bit colour, never resized. Scans and
// screen recordings draw into it; the export copies it.
class DisplayImage {
 public:
  static constexpr int kWidth = 810;
  static constexpr int kHeight = 490;

  DisplayImage();

  QImage& image() { return m_image; }
  const QImage& image() const { return m_image; }
  QColor frameColour() const { return m_frame; }
  void setFrameColour(const QColor& c) { m_frame = c; }
  // Fills the whole picture in the frame colour.
  void fillFrame();

 private:
  QImage m_image;
  QColor m_frame = Qt::black;
};

}  // namespace vkt
