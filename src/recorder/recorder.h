#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "common/outcome.h"
#include "link/session.h"

class QSaveFile;

namespace vkt {

class DisplayImage;
class GripSink;
class RecordingDecoder;

// Commands of the list and the download.
inline QByteArray listRequest() {
  // Not QByteArray({a, b}): that makes a bytes of value b.
  const char request[] = {cmd::kRecorder, cmd::kRecorderList};
  return QByteArray(request, sizeof request);
}
QByteArray downloadRequest(int row);

// Timeouts armed before the first command of the list and of the download.
inline constexpr int kListTimerMs = 5000;
inline constexpr int kDownloadTimerMs = 7000;

// Where a copied recording went.
enum class SavedTo { Nothing, File, DisplayCopy };

// The outcome of "Copy File", with where the recording went and the file's path when it is one.
struct DownloadResult : Result {
  DownloadResult(Result result = {}, SavedTo to = SavedTo::Nothing, QString file = {})
      : Result(std::move(result)), savedTo(to), path(std::move(file)) {}
  SavedTo savedTo = SavedTo::Nothing;
  QString path;
};

// What the Recorder page shows of the list and the download. The GUI implements it with widgets,
// vktctl with terminal output, tests with a recording view.
class RecorderView {
 public:
  virtual ~RecorderView() = default;
  // recordingTable: emptied (one empty row), then one row per entry in the order received.
  virtual void listCleared() {}
  virtual void entryAdded(int /*row*/, const QString& /*text*/) {}
  virtual void setDecodeCaption(const QString& /*caption*/) {}
  // uploadButton, loadListButton and copyButton.
  virtual void setButtonsEnabled(bool /*enabled*/) {}
  // decodeCheck and swapCheck.
  virtual void setDecodeEnabled(bool /*decode*/, bool /*swap*/) {}
  virtual void setProgress(int /*percent*/) {}
  // compressionLabel.
  virtual void setCompressionText(const QString& /*text*/) {}
  // A download was saved into the target folder (fileList refreshes).
  virtual void filesChanged() {}
  // A screen recording was drawn into the display image.
  virtual void imageChanged() {}
  // Lets the view paint at once (the GUI processes pending events once).
  virtual void repaintNow() {}
};

// The Recorder page's logic: the list, the Recorder dispatch and the download. Installs its dispatch
// into the session for its lifetime.
class Recorder {
  Q_DECLARE_TR_FUNCTIONS(Recorder)

 public:
  Recorder(Session& session, RecorderView& view, DisplayImage* image = nullptr);
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // The spectrum page's grip, moved by grip move records; none means they are only consumed.
  void setGripSink(GripSink* sink) { m_grip = sink; }

  // The Recorder dispatch: one record at p with n bytes left in its frame; returns the bytes consumed
  // (0 when the frame does not hold the whole record).
  std::size_t handleRecorderRecord(const unsigned char* p, std::size_t n);

  // "Load List": Ok when the list loaded ("List loaded successfully!").
  Result loadList();
  const QStringList& entries() const { return m_entries; }
  // The text of a row, empty when the row holds none.
  QString entryAt(int row) const;

  // The select-cell rule for a row; the caption is left alone for an empty row.
  void selectRow(int row);
  // swapCheck is operable exactly while decodeCheck is checked.
  void decodeToggled(bool decode);

  struct DownloadOptions {
    int row = 0;
    bool decode = true;
    bool swap = false;
    QString folder;
    // A screen recording is drawn into the display image for the Display Copy page. Where there is no
    // such page (vktctl), it is saved as a bitmap instead: at imagePath when given, else in the folder.
    bool imageToFile = false;
    QString imagePath;
  };
  // "Copy File" for one row. Besides the overwrite question, shows one message at its end. The
  // recording streams into a temporary file, which becomes the target only when it is complete; the
  // header's format byte picks the extension (contentExtension()), so a name never promises what
  // the file does not hold. When that gives a name other than the one asked about at the start and a
  // file of that name exists, the overwrite question comes at the end.
  DownloadResult copyRecording(const DownloadOptions& options);
  // Where the last download's file went (or would have gone).
  const QString& lastTarget() const { return m_lastTarget; }
  // The question before an existing file at `path` is replaced.
  static QString overwriteQuestion(const QString& path);

  // The download state, readable after the operation.
  std::uint8_t recordingFlags() const { return m_flags; }
  std::uint32_t recordingPages() const { return m_pages; }
  std::uint32_t receivedPages() const { return m_received; }

 private:
  std::size_t handleListEntry(const unsigned char* p);
  void handleHeader(const unsigned char* p);
  void handleBlock(const unsigned char* p);
  void settleTarget();
  DownloadResult finishDownload();
  void noteWriteFailure();
  QString explainWriteFailure() const;

  Session& m_session;
  RecorderView& m_view;
  DisplayImage* m_image;
  HookToken<Session::RecorderHandler> m_hook;  // the Recorder dispatch, for this object's lifetime
  GripSink* m_grip = nullptr;
  QStringList m_entries;

  // One download, from "Copy File" to its message.
  bool m_downloading = false;
  bool m_decode = true;
  bool m_failed = false;  // a block was out of sequence or could not be written: sticks
  bool m_writeFailed = false;
  DownloadOptions m_options;
  QString m_entry;
  QString m_folder;
  bool m_screen = false;  // a screen entry being decoded: no file until the header says otherwise
  QString m_askedTarget;  // the name the overwrite question was settled for at the start
  QString m_fileError;    // why the file could not be opened, when it could not
  std::uint8_t m_flags = 0;
  std::uint32_t m_pages = 0;
  std::uint32_t m_received = 0;
  std::unique_ptr<QSaveFile> m_file;
  std::unique_ptr<DisplayImage> m_ownImage;  // a screen recording saved as a bitmap is drawn here
  std::unique_ptr<RecordingDecoder> m_decoder;
  QString m_lastTarget;
};

// The compression-rate label text for the bytes decoded so far over the pages received.
QString compressionRateText(std::uint64_t decodedBytes, std::uint32_t receivedPages);

}  // namespace vkt
