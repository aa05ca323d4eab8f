#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "common/outcome.h"
#include "link/session.h"
#include "recorder/download.h"

namespace vkt {

class DisplayImage;
class GripSink;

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
// The longest list taken: a download names its row in one byte, so only the first 256 entries can ever
// be copied; sixteen times that leaves room for any receiver's list and stops a receiver that sends
// entries without end within a moment, at well under a megabyte.
inline constexpr int kMaxListEntries = 16 * kMaxDownloadRows;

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
  // The copy's bytes so far and in all, for its rate and time left (beside the percent of setProgress).
  virtual void setCopiedBytes(qint64 /*done*/, qint64 /*total*/) {}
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

  using DownloadOptions = vkt::DownloadOptions;
  // "Copy File" for one row. Besides the overwrite question, shows one message at its end. The
  // recording streams into a temporary file, which becomes the target only when it is complete; the
  // header's format byte picks the extension (contentExtension()), so a name never promises what
  // the file does not hold. When that gives a name other than the one asked about at the start and a
  // file of that name exists, the overwrite question comes at the end.
  DownloadResult copyRecording(const DownloadOptions& options);
  // Where the last download's file went (or would have gone).
  const QString& lastTarget() const { return m_download ? m_download->target() : m_lastTarget; }
  // The question before an existing file at `path` is replaced.
  static QString overwriteQuestion(const QString& path);

  // The copy's state: of the running copy, else of the last one.
  std::uint8_t recordingFlags() const { return m_download ? m_download->flags() : m_lastFlags; }
  std::uint32_t recordingPages() const { return m_download ? m_download->pages() : m_lastPages; }
  std::uint32_t receivedPages() const { return m_download ? m_download->received() : m_lastReceived; }

 private:
  std::size_t handleListEntry(const unsigned char* p);

  Session& m_session;
  RecorderView& m_view;
  DisplayImage* m_image;
  HookToken<FrameRouter::RecorderHandler> m_hook;  // the Recorder dispatch, for this object's lifetime
  GripSink* m_grip = nullptr;
  QStringList m_entries;
  bool m_listTooLong = false;            // the list load met an entry beyond kMaxListEntries
  std::unique_ptr<Download> m_download;  // the copy that runs, for as long as it runs
  QString m_lastTarget;
  std::uint8_t m_lastFlags = 0;
  std::uint32_t m_lastPages = 0;
  std::uint32_t m_lastReceived = 0;
};

// The compression-rate label text for the bytes decoded so far over the pages received.
QString compressionRateText(std::uint64_t decodedBytes, std::uint32_t receivedPages);

}  // namespace vkt
