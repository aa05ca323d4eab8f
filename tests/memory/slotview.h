#pragma once

#include <QStringList>

#include "memory/slottransfer.h"

namespace vkttest {

// A slot view that keeps the grid in memory and records what the controls showed.
class RecordingSlotView : public vkt::SlotView {
 public:
  QString cellText(int col, int row) const override { return table.cellText(col, row); }
  void setCellText(int col, int row, const QString& text) override { table.setCellText(col, row, text); }
  void setTransferButtonsEnabled(bool enabled) override {
    transferEnabled = enabled;
    writeEnabled = enabled;
  }
  void setWriteEnabled(bool enabled) override { writeEnabled = enabled; }
  void setByteCount(const QString& text) override { byteCounts << text; }
  void setStatusLine(const QString& text) override { statusLines << text; }

  vkt::SlotTable table;
  bool transferEnabled = true;
  bool writeEnabled = false;
  QStringList byteCounts;
  QStringList statusLines;
};

}  // namespace vkttest
