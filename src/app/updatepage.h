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
#include "app/startgate.h"
#include "app/viewthrottle.h"
#include "link/statusprobe.h"
#include "update/updatestart.h"

namespace vkt {

// The "Update Software" page: the status group and the update controls.
class UpdatePage : public QWidget, public ProbeView, public FileMenuTarget, public UpdateView {
  Q_OBJECT
 public:
  explicit UpdatePage(const PageContext& context, QWidget* parent = nullptr);

  QPushButton* syncButton;
  QGroupBox* deviceGroup;
  QCheckBox* bootCheck;
  QCheckBox* configurationCheck;
  QGroupBox* updateGroup;
  // Inside updateGroup.
  QRadioButton* pocketRadio;
  QRadioButton* lanRadio;
  QRadioButton* tqmRadio;
  QLabel* fileLabel;
  QListWidget* applicationList;
  // Beside the file's name: the open dialog, as File > Open on this page.
  QPushButton* browseButton;
  QPushButton* startButton;
  // What Start would send (target, size, packets), once a target and a file are chosen.
  QLabel* planLabel;
  QLabel* sendLabel;
  QLabel* bytesLabel;
  QProgressBar* sentProgress;

  // The full path of the file chosen on this page; kept for the life of the program.
  QString updateFilePath;
  int blockSequence = 1;

  void setImageStatus(bool factoryActive, bool softwareActive) override;
  void setUpdateGroupEnabled(bool enabled) override;
  void setSyncEnabled(bool enabled) override { m_startGate.setOwn(syncButton, enabled); }
  // Off while an operation runs anywhere: Start and Synchronize wait for its end.
  void setStartAllowed(bool allowed) { m_startGate.setAllowed(allowed); }

  void fileOpen() override;  // openFile on this page
  void choosePocket();
  void chooseLan();
  void chooseTqm();
  Result startUpdate();
  // planLabel from the target and the file chosen now.
  void showPlan();

  // UpdateView
  void setSendLabel(const QString& text) override;
  void setBytesLabel(qint64 number) override;
  void setProgress(int percent) override;
  bool confirm(const QString& text) override;
  void setControlsEnabled(bool enabled) override;

 Q_SIGNALS:
  // "Synchronize": the window runs the status probe, which shows its answer on this page.
  void syncRequested();
  // A transfer starts (false) or has ended (true): nothing else may start meanwhile.
  void controlsEnabledChanged(bool enabled);
  // A long operation starts (true) or has ended (false).
  void activityChanged(vkt::Activity activity, bool running);

 private:
  PageContext m_ctx;
  ViewThrottle m_throttle;             // sendLabel, bytesLabel and sentProgress while a transfer runs
  std::optional<Activity> m_transfer;  // the update whose transfer runs
  StartGate m_startGate;
};

}  // namespace vkt
