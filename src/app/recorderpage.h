#pragma once

#include <QWidget>

#include "app/filemenutarget.h"

namespace vkt {

class TFMain;

// TS_Recorder, Recorder page: the recording list, download and upload.
class RecorderPage : public QWidget, public FileMenuTarget {
  Q_OBJECT
 public:
  explicit RecorderPage(TFMain& main, QWidget* parent = nullptr);

 private:
  TFMain& m_main;
};

}  // namespace vkt
