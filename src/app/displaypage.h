#pragma once

#include <QLabel>
#include <QWidget>

#include "app/filemenutarget.h"
#include "display/displayimage.h"

namespace vkt {

class TFMain;

// TS_Dispcpy, "Display Copy": the picture of the receiver's screen.
class DisplayPage : public QWidget, public FileMenuTarget {
  Q_OBJECT
 public:
  explicit DisplayPage(TFMain& main, QWidget* parent = nullptr);

  QLabel* I_Scan;
  // Shows the picture's current content.
  void refreshImage();

 private:
  TFMain& m_main;
  DisplayImage& m_image;
};

}  // namespace vkt
