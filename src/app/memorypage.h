#pragma once

#include <QWidget>

#include "app/filemenutarget.h"

namespace vkt {

class TFMain;

// TS_Speicher, Memory-slot page (hidden): the 63 slots in a grid, their transfers and files.
class MemoryPage : public QWidget, public FileMenuTarget {
  Q_OBJECT
 public:
  explicit MemoryPage(TFMain& main, QWidget* parent = nullptr);

 private:
  TFMain& m_main;
};

}  // namespace vkt
