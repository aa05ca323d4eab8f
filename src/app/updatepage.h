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
#include "app/progressnote.h"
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

  // Off while an operation runs anywhere: Start and Synchronize wait for its end.
  void setStartAllowed(bool allowed) { m_startGate.setAllowed(allowed); }

 Q_SIGNALS:
  // "Synchronize": the window runs the status probe, which shows its answer on this page.
  void syncRequested();
  // A transfer starts (false) or has ended (true): nothing else may start meanwhile.
  void controlsEnabledChanged(bool enabled);
  // A long operation starts (true) or has ended (false).
  void activityChanged(vkt::Activity activity, bool running);

 private:
  // ProbeView: the status probe shows its answer here.
  void setImageStatus(bool factoryActive, bool softwareActive) override;
  void setUpdateGroupEnabled(bool enabled) override;
  void setSyncEnabled(bool enabled) override { m_startGate.setOwn(m_syncButton, enabled); }

  // File > Open on this page, and "Browse...": the update's file.
  void fileOpen() override;
  // A .KWF or .BIN file dropped on the page: chosen as Browse... chooses it (Start checks it the same way).
  void fileDropped(const QString& path);
  // The file the open dialog chose becomes the update's file.
  void takeChosenFile();

  // UpdateView
  void setSendLabel(const QString& text) override;
  void setBytesLabel(qint64 number) override;
  void setProgress(int percent) override;
  bool confirm(const QString& text) override;
  void setControlsEnabled(bool enabled) override;

  // The plan label from the target and the file chosen now.
  void showPlan();

 private Q_SLOTS:
  void choosePocket();
  void chooseLan();
  void chooseTqm();
  Result startUpdate();

 private:
  QPushButton* m_syncButton;
  QGroupBox* m_deviceGroup;
  QCheckBox* m_bootCheck;
  QCheckBox* m_configurationCheck;
  QGroupBox* m_updateGroup;
  // Inside m_updateGroup.
  QRadioButton* m_pocketRadio;
  QRadioButton* m_lanRadio;
  QRadioButton* m_tqmRadio;
  QLabel* m_fileLabel;
  QListWidget* m_applicationList;
  // Beside the file's name: the open dialog, as File > Open on this page.
  QPushButton* m_browseButton;
  QPushButton* m_startButton;
  // What Start would send (target, size, packets), once a target and a file are chosen.
  QLabel* m_planLabel;
  QLabel* m_sendLabel;
  QLabel* m_bytesLabel;
  QProgressBar* m_sentProgress;
  ProgressNote* m_sentNote;  // the bar's text: percent, rate, time left
  qint64 m_bytesShown = 0;   // what the bytes label holds (bytes sent beside a percent)

  // The full path of the file chosen on this page; kept for the life of the program.
  QString m_updateFilePath;
  int m_blockSequence = 1;
  PageContext m_ctx;
  ViewThrottle m_throttle;             // the labels and the bar while a transfer runs
  std::optional<Activity> m_transfer;  // the update whose transfer runs
  StartGate m_startGate;
};

}  // namespace vkt
