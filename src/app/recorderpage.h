#pragma once

#include <QCheckBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QWidget>
#include <memory>

#include "app/activity.h"
#include "app/filemenutarget.h"
#include "app/pagecontext.h"
#include "app/viewthrottle.h"
#include "recorder/recorder.h"
#include "update/recorderupload.h"

namespace vkt {

// TS_Recorder, Recorder page: the recording list, download and upload.
class RecorderPage : public QWidget, public FileMenuTarget, public RecorderView, public UploadView {
  Q_OBJECT
 public:
  explicit RecorderPage(const PageContext& context, QWidget* parent = nullptr);
  ~RecorderPage() override;

  QPushButton* B_List;
  QTableWidget* SG_Files;
  QPushButton* B_Files;
  QCheckBox* CB_Deco;
  QCheckBox* CB_Swap;
  QLabel* L_Deco;
  QProgressBar* PB_Files;
  // The drive box of other systems is the top level of this tree.
  QTreeView* DLB_RFile;
  QListView* FLB_Files;
  QPushButton* B_Upload;

  void B_ListClick();
  void B_FilesClick();
  void B_UploadClick();
  void CB_DecoClick();

  Recorder& recorder() { return *m_recorder; }
  // The target folder of downloads (DLB_RFile's current directory).
  QString targetFolder() const { return m_folder; }
  void setTargetFolder(const QString& path);
  // The file selected in FLB_Files (full path), empty when none.
  QString selectedFile() const;
  // Selects a file of the target folder in FLB_Files; false while the list does not show it yet.
  bool selectFile(const QString& path);

  // File > Open / Save on this page: memory-slot files.
  void fileOpen() override;
  void fileSave() override;

  // RecorderView
  void listCleared() override;
  void entryAdded(int row, const QString& text) override;
  void setDecoCaption(const QString& caption) override { CB_Deco->setText(caption); }
  void setButtonsEnabled(bool enabled) override;
  void setDecoEnabled(bool deco, bool swap) override;
  void setProgress(int percent) override;
  void setCompressionText(const QString& text) override;
  void filesChanged() override;
  void imageChanged() override;
  void repaintNow() override;
  // UploadView
  void setUploadProgress(int percent) override { setProgress(percent); }
  void setUploadControlsEnabled(bool enabled) override;

 Q_SIGNALS:
  // File > Open / Save on this page ask for a memory-slot file.
  void slotFileOpenRequested();
  void slotFileSaveRequested();
  // A screen recording was drawn into the Display Copy picture.
  void displayImageChanged();
  // An upload starts (false) or has ended (true): the other pages must not be chosen meanwhile.
  void controlsEnabledChanged(bool enabled);
  // A long operation starts (true) or has ended (false).
  void activityChanged(vkt::Activity activity, bool running);

 private:
  void layOut();

  PageContext m_ctx;
  QFileSystemModel* m_dirs;
  QFileSystemModel* m_files;
  QString m_folder;
  ViewThrottle m_throttle;  // PB_Files and L_Deco while a download or an upload runs
  std::unique_ptr<Recorder> m_recorder;
};

}  // namespace vkt
