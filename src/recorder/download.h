#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "common/outcome.h"
#include "link/session.h"
#include "link/wire.h"

namespace vkt {

class StreamFile;

class DisplayImage;
class RecorderView;
class RecordingDecoder;

// Where a copied recording went.
enum class SavedTo { Nothing, File, DisplayCopy };

// The outcome of "Copy File", with where the recording went and the file's path when it is one.
struct DownloadResult : Result {
  DownloadResult(Result result = {}, SavedTo to = SavedTo::Nothing, QString file = {})
      : Result(std::move(result)), savedTo(to), path(std::move(file)) {}
  SavedTo savedTo = SavedTo::Nothing;
  QString path;
};

// What "Copy File" is asked to do with one row.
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

// One copy of a recording, made for it and gone after it: the target file, the decoder, what the
// header told and the blocks received so far, and the exchange that paces the receiver. The
// Recorder hands it the header and block records while it runs.
class Download {
 public:
  // `entry` is the row's list text, `target` the file asked about at the start (where a file is due).
  Download(Session& session, RecorderView& view, DisplayImage* image, const DownloadOptions& options, QString entry);
  ~Download();
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  // Opens the target (asking before an existing file is replaced), requests the recording, takes
  // its blocks and ends with the copy's result. The caller has refused what cannot be sent.
  DownloadResult run();

  void handleHeader(const unsigned char* p);
  void handleBlock(const unsigned char* p);

  // Where the file went (or would have gone).
  const QString& target() const { return m_target; }
  std::uint8_t flags() const { return m_flags; }
  std::uint32_t pages() const { return m_pages; }
  std::uint32_t received() const { return m_received; }

 private:
  // The compression rate is shown for what is counted as it arrives: decoded audio and undecoded bytes. An
  // image's columns and raw words count nothing, so their rate would read 0.
  bool showsRate() const;
  void showRate();
  DownloadResult receive();
  void settleTarget();
  DownloadResult finish();
  void noteWriteFailure();
  QString explainWriteFailure() const;
  // Audio and raw blocks are decoded a batch at a time, once the next batch has been asked for, so that
  // the decoding overlaps the receiver's sending. False when the file could not take them.
  bool decodeBatch();
  std::uint32_t pagesDecoded() const { return m_received - m_batchBlocks * kRecordingPagesPerBlock; }

  Session& m_session;
  RecorderView& m_view;
  DisplayImage* m_image;
  const DownloadOptions m_options;
  const QString m_entry;
  const QString m_folder;
  const bool m_screen;  // a screen entry being decoded: no file until the header says otherwise
  bool m_running = false;  // records are taken only while the exchange runs
  bool m_failed = false;   // a block was out of sequence or could not be written: sticks
  bool m_writeFailed = false;
  QString m_askedTarget;  // the name the overwrite question was settled for at the start
  QString m_fileError;    // why the file could not be opened, when it could not
  QString m_target;
  std::uint8_t m_flags = 0;
  std::uint32_t m_pages = 0;
  std::uint32_t m_received = 0;
  std::int64_t m_rateShown = -1;  // the rate last shown, in thousandths (the text shows three decimals)
  std::unique_ptr<StreamFile> m_file;
  std::unique_ptr<DisplayImage> m_ownImage;  // a screen recording saved as a bitmap is drawn here
  std::unique_ptr<RecordingDecoder> m_decoder;
  std::unique_ptr<std::uint8_t[]> m_batch;  // blocks received and not yet decoded
  std::uint32_t m_batchBlocks = 0;
};

}  // namespace vkt
