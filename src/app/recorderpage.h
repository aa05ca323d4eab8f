#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>
#include <QWidget>
#include <memory>

#include "app/activity.h"
#include "app/filemenutarget.h"
#include "app/pagecontext.h"
#include "app/progressnote.h"
#include "app/spectrogramlabel.h"
#include "app/startgate.h"
#include "app/viewthrottle.h"
#include "recorder/recorder.h"
#include "recorder/recorderupload.h"
#include "signal/sigmf.h"
#include "signal/spectrogrampreview.h"

class QAbstractFileIconProvider;

namespace vkt {

// The Recorder page: the recording list, download and upload.
class RecorderPage : public QWidget, public FileMenuTarget, public RecorderView, public UploadView {
  Q_OBJECT
 public:
  explicit RecorderPage(const PageContext& context, QWidget* parent = nullptr);
  // Off while an operation runs anywhere: what would start another waits for its end.
  void setStartAllowed(bool allowed) { m_startGate.setAllowed(allowed); }
  ~RecorderPage() override;

  Recorder& recorder() { return *m_recorder; }
  // The target folder of downloads (the folder tree's current directory).
  QString targetFolder() const { return m_folder; }
  void setTargetFolder(const QString& path);
  // The SigMF data's type chosen beside the box.
  SigmfDatatype sigmfDatatype() const;
  void setSigmfDatatype(SigmfDatatype type);
  // The spectrogram of the WAV chosen in the file list or just copied, computed in the background (the
  // screenshots wait for it).
  SpectrogramPreview& spectrogramPreview() { return m_preview; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 Q_SIGNALS:
  // File > Open / Save on this page ask for a memory-slot file.
  void slotFileOpenRequested();
  void slotFileSaveRequested();
  // A screen recording was drawn into the Display Copy picture.
  void displayImageChanged();
  // An upload starts (false) or has ended (true): the other pages must not be chosen meanwhile (this page
  // keeps Cancel usable).
  void controlsEnabledChanged(bool enabled);
  // A long operation starts (true) or has ended (false).
  void activityChanged(vkt::Activity activity, bool running);

 private:
  // File > Open / Save on this page: memory-slot files.
  void fileOpen() override;
  void fileSave() override;

  // RecorderView
  void listCleared() override;
  void entryAdded(int row, const QString& text) override;
  void setDecodeCaption(const QString& caption) override { m_decodeCheck->setText(caption); }
  void setButtonsEnabled(bool enabled) override;
  void setDecodeEnabled(bool decode, bool swap) override;
  void setProgress(int percent) override;
  void setCompressionText(const QString& text) override;
  void filesChanged() override;
  void imageChanged() override;
  void repaintNow() override;
  // UploadView
  void setUploadProgress(int percent) override { setProgress(percent); }
  void setCopiedBytes(qint64 done, qint64 total) override { measureBytes(done, total); }
  void setUploadedBytes(qint64 done, qint64 total) override { measureBytes(done, total); }
  // The bar's rate and time left, from the bytes so far.
  void measureBytes(qint64 done, qint64 total);
  void setUploadControlsEnabled(bool enabled) override;

  // The file selected in the file list (full path), empty when none.
  QString selectedFile() const;
  // Selects a file of the target folder in the file list; false while the list does not show it yet.
  bool selectFile(const QString& path);
  // Starts the spectrogram preview of a WAV file (others clear it); returns at once. A file already
  // shown or on its way is only done again when asked.
  void showSpectrogram(const QString& path, bool again = false);

  void layOut();
  // The folder tree and the file list side by side, or one above the other where the page is narrow.
  void placeLists(bool stacked);
  // The page width from which the two lists side by side are each wide enough to read.
  int sideBySideWidth() const;
  // Copy File or Upload File runs from now until it goes: Cancel works meanwhile, the window knows.
  RunningActivity running(Activity a);
  void previewFinished(const SpectrogramPreview::Picture& picture);
  // Back to the placeholder: no file's spectrogram.
  void clearSpectrogram();
  // False while an operation of the page runs (its closing box included); otherwise marks one as running.
  bool startOperation();
  void showPendingEntries();
  // The decode box for the selected row: a recording a copy has shown to hold raw words is saved as .HEX
  // whatever the box says, so for it the box is unticked and off; other rows get the person's choice back.
  void showRowKind();

 private Q_SLOTS:
  void loadList();
  void copyRecording();
  void uploadFile();
  void decodeToggled();
  void cancelRunning();

 private:
  QPushButton* m_loadListButton;
  QTableWidget* m_recordingTable;
  QPushButton* m_copyButton;
  QCheckBox* m_decodeCheck;
  QCheckBox* m_swapCheck;
  QLabel* m_compressionLabel;
  QProgressBar* m_copyProgress;
  ProgressNote* m_copyNote;  // the bar's text: percent, rate, time left
  int m_lastCopyPercent = 0;
  // The drive box of other systems is the top level of this tree.
  QTreeView* m_folderTree;
  QListView* m_fileList;
  QPushButton* m_uploadButton;
  // Stops a running Copy File or Upload File.
  QPushButton* m_cancelButton;
  // Beside a decoded WAV, a SigMF recording for SDR software.
  QCheckBox* m_sigmfCheck;
  // The SigMF data's sample type: cf32_le (what SDR programs read) or an integer type.
  QComboBox* m_sigmfType;
  // The spectrogram of the WAV chosen in the file list or just copied.
  SpectrogramLabel* m_spectrogramView;
  QString m_spectrogramText;  // the caption while the pointer is not over the spectrogram
  QLabel* m_spectrogramCaption;
  QProgressBar* m_spectrogramProgress;

  PageContext m_ctx;
  std::unique_ptr<QAbstractFileIconProvider> m_icons;  // declared before the models that use it
  QFileSystemModel* m_dirs;
  QFileSystemModel* m_files;
  QString m_folder;
  int m_dirsChanging = 0;  // the folder model is changing rows of its own: the tree's current row is not a choice
  QList<QPointer<QWidget>> m_heldOff;               // the page's controls an upload disabled
  ViewThrottle m_throttle;                          // the bar, the rate and the list's new rows while an operation runs
  QList<std::pair<int, QString>> m_pendingEntries;  // list entries received, not yet in the table
  std::unique_ptr<Recorder> m_recorder;
  SpectrogramPreview m_preview;
  QString m_previewPath;
  bool m_operationRunning = false;
  QGridLayout* m_grid = nullptr;
  QLayout* m_previewBox = nullptr;  // the spectrogram with its bar and caption
  bool m_listsStacked = false;
  QHash<QString, std::uint8_t> m_copiedFormats;  // list entry -> the format byte its last copy's header gave
  bool m_decodeChoice = true;                    // the decode box as the person left it
  bool m_rawRowShown = false;                    // the decode box is held unticked for a raw row
  StartGate m_startGate;
};

}  // namespace vkt
