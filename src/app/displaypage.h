#pragma once

#include <QLabel>
#include <QWidget>

#include "display/displayimage.h"

namespace vkt {

// TS_Dispcpy, "Display Copy": the picture of the receiver's screen.
class DisplayPage : public QWidget {
  Q_OBJECT
 public:
  DisplayPage(DisplayImage& image, QWidget* parent = nullptr);

  QLabel* I_Scan;
  // Shows the picture's current content.
  void refreshImage();

 private:
  DisplayImage& m_image;
};

}  // namespace vkt
