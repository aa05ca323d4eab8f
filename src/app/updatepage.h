#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

#include "app/filemenutarget.h"
#include "link/statusprobe.h"

namespace vkt {

class TFMain;

// TS_Download, "Update Software": the status group and the update controls.
class UpdatePage : public QWidget, public ProbeView, public FileMenuTarget {
  Q_OBJECT
 public:
  explicit UpdatePage(TFMain& main, QWidget* parent = nullptr);

  QPushButton* B_Sync;
  QGroupBox* GroupBox3;
  QCheckBox* CB_Boot;
  QCheckBox* CB_Konfiguration;
  QGroupBox* GB_Download;

  void setImageStatus(bool factoryActive, bool softwareActive) override;
  void setUpdateGroupEnabled(bool enabled) override;
  void setSyncEnabled(bool enabled) override { B_Sync->setEnabled(enabled); }

 private:
  TFMain& m_main;
};

}  // namespace vkt
