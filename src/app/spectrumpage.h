#pragma once

#include <QWidget>

#include "app/filemenutarget.h"

namespace vkt {

class TFMain;

// TS_VKT33, Spectrum page (hidden): level buttons and the audio output device list.
class SpectrumPage : public QWidget, public FileMenuTarget {
  Q_OBJECT
 public:
  explicit SpectrumPage(TFMain& main, QWidget* parent = nullptr);

 private:
  TFMain& m_main;
};

}  // namespace vkt
