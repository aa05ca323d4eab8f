#pragma once

#include <QCoreApplication>
#include <cstdlib>

#include "common/prompter.h"

// Targets that need an event loop object get one application for the whole run.
inline void ensureApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
}

class SilentPrompter : public vkt::Prompter {
 public:
  void information(const QString&) override { ++shown; }
  bool confirm(const QString&) override { return false; }
  int shown = 0;
};

#include "memory/slottransfer.h"

// The memory page's controls, kept in memory; every cell written must be one of the grid's.
class TableSlotView : public vkt::SlotView {
 public:
  QString cellText(int col, int row) const override { return table.cellText(col, row); }
  void setCellText(int col, int row, const QString& text) override {
    if (col < 1 || col >= vkt::slotcol::kCount || row < 1 || row > vkt::kSlotCount) std::abort();
    table.setCellText(col, row, text);
  }
  void setTransferButtonsEnabled(bool) override {}
  void setWriteEnabled(bool) override {}
  void setByteCount(const QString&) override {}
  void setStatusLine(const QString&) override {}
  vkt::SlotTable table;
};
