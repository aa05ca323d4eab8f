#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <optional>

#include "app/activity.h"
#include "app/filemenutarget.h"
#include "app/pagecontext.h"
#include "app/viewthrottle.h"
#include "link/statusprobe.h"
#include "update/updatestart.h"

namespace vkt {

// updatePage, "Update Software": the status group and the update controls.
class UpdatePage : public QWidget, public ProbeView, public FileMenuTarget, public UpdateView {
  Q_OBJECT
 public:
  explicit UpdatePage(const PageContext& context, QWidget* parent = nullptr);

  QPushButton* B_Sync;
  QGroupBox* GroupBox3;
  QCheckBox* CB_Boot;
  QCheckBox* CB_Konfiguration;
  QGroupBox* GB_Download;
  // Inside GB_Download.
  QRadioButton* RB_Pocket;
  QRadioButton* RB_LAN;
  QRadioButton* RB_TQM;
  QLabel* Label2;
  QListWidget* LB_Applikation;
  QPushButton* B_Start;
  QLabel* L_Send;
  QLabel* L_Bytes;
  QProgressBar* PB_Sent;

  // The full path of the file chosen on this page; kept for the life of the program.
  QString UpdateFilePath;
  int BlockSequence = 1;

  void setImageStatus(bool factoryActive, bool softwareActive) override;
  void setUpdateGroupEnabled(bool enabled) override;
  void setSyncEnabled(bool enabled) override { B_Sync->setEnabled(enabled); }

  void fileOpen() override;  // openFile on this page
  void RB_PocketClick();
  void RB_LANClick();
  void RB_TQMClick();
  Result B_StartClick();

  // UpdateView
  void setSendLabel(const QString& text) override;
  void setBytesLabel(qint64 number) override;
  void setProgress(int percent) override;
  void information(const QString& text) override;
  bool confirm(const QString& text) override;
  void setControlsEnabled(bool enabled) override;

 Q_SIGNALS:
  // A transfer starts (false) or has ended (true): nothing else may start meanwhile.
  void controlsEnabledChanged(bool enabled);
  // A long operation starts (true) or has ended (false).
  void activityChanged(vkt::Activity activity, bool running);

 private:
  PageContext m_ctx;
  ViewThrottle m_throttle;             // L_Send, L_Bytes and PB_Sent while a transfer runs
  std::optional<Activity> m_transfer;  // the update whose transfer runs
};

}  // namespace vkt
