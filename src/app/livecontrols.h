#pragma once

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <optional>

#include "display/pictureseries.h"

namespace vkt {

// The Display Copy page's live screen controls: the "Live" switch, the pause between pictures, "Record" with
// the folder it records into (chosen the first time, kept after); it counts the pictures for the page to show.
class LiveControls : public QWidget {
  Q_OBJECT
 public:
  explicit LiveControls(QWidget* parent = nullptr);

  // Pause between pictures, in milliseconds.
  int pauseMs() const;
  // The series being recorded into; null while "Record" is off.
  PictureSeries* recording() { return m_series ? &*m_series : nullptr; }
  QString recordFolder() const { return m_folder; }
  void setRecordFolder(const QString& folder) { m_folder = folder; }
  // Chooses the folder to record into (empty: cancelled). Replaceable so that tests answer it without a window.
  void setFolderChooser(std::function<QString(const QString& current)> choose) { m_chooseFolder = std::move(choose); }

  // The switch as the live screen stands (without reporting a toggle); the count starts afresh when it starts.
  void setRunning(bool running);
  bool running() const { return m_liveButton->isChecked(); }
  // Off while another operation runs; the switch stays usable while the live screen itself runs.
  void setStartAllowed(bool allowed);
  // One more picture shown (recorded: its file, empty when not recorded).
  void pictureTaken(const QString& recordedFile);

 Q_SIGNALS:
  void liveToggled(bool on);
  // How many pictures the live screen took, how fast, how many it recorded (for the page to show).
  void countChanged(const QString& text);
  // Recording was switched on into a folder (perhaps another one than before) or off.
  void recordingChanged();

 private:
  void recordToggled(bool on);
  void chooseFolder();
  void showCount();

  QPushButton* m_liveButton;
  QDoubleSpinBox* m_pauseField;
  QPushButton* m_recordButton;
  QToolButton* m_folderButton;
  QString m_folder;
  std::optional<PictureSeries> m_series;
  std::function<QString(const QString&)> m_chooseFolder;
  int m_pictures = 0, m_recorded = 0;
  QElapsedTimer m_since;
  bool m_startAllowed = true;
};

}  // namespace vkt
