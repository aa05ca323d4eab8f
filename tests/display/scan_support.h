#pragma once

#include <QList>
#include <functional>

#include "display/displayscan.h"

// Records what a scan shows; the width can be changed as the user would in the field.
class RecordingScanView : public vkt::ScanView {
 public:
  explicit RecordingScanView(int width) : width(width) {}
  void setColumnCounter(int c) override {
    counters << c;
    if (onColumn) onColumn(c);
  }
  void setProgress(int v) override { progress << v; }
  void setImageShown(bool s) override { shown << s; }
  void setScanRunning(bool r) override { running << r; }
  int currentWidth() const override { return width; }

  int width;
  QList<int> counters, progress;
  QList<bool> shown, running;
  std::function<void(int)> onColumn;
};
