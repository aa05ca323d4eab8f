#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include <optional>

#include "common/outcome.h"
#include "link/session.h"
#include "signal/sigmf.h"

class QIODevice;
class QSaveFile;
#include "link/wire.h"

namespace vkt {

class StreamFile;

class DisplayImage;
class RecorderView;
class RecordingDecoder;

// Where a copied recording went.
enum class SavedTo { Nothing, File, DisplayCopy };

// What became of the SigMF pair a copy was asked to write beside its WAV.
enum class SigmfPair {
  NotAsked,
  NoAudio,    // the copy holds no audio samples for SDR software (raw words, text, a screen)
  Written,    // beside the WAV: sigmfDataPath(path), sigmfMetaPath(path)
  Failed,     // sigmfResult says why; the WAV stays
  Cancelled,  // stopped while it was written; the WAV stays
};

// The outcome of "Copy File", with where the recording went and the file's path when it is one.
struct DownloadResult : Result {
  DownloadResult(Result result = {}, SavedTo to = SavedTo::Nothing, QString file = {})
      : Result(std::move(result)), savedTo(to), path(std::move(file)) {}
  SavedTo savedTo = SavedTo::Nothing;
  QString path;
  SigmfPair sigmf = SigmfPair::NotAsked;
  Result sigmfResult;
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
  // The copy goes to this device as it comes (a pipe: standard output) instead of a file: no name, no question, no
  // file to put in place. A WAV then says in its header that its length is open.
  QIODevice* output = nullptr;
  // With an output: decoded audio as bare complex samples of this type, as a SigMF data file holds them.
  std::optional<SigmfDatatype> iq;
  // An existing file under the name the recording's header chose is kept without a question (Declined).
  bool keepExisting = false;
  // A SigMF pair beside a decoded WAV, for SDR software; its description is the row's list entry.
  std::optional<SigmfInfo> sigmf;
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
  QString headerRefusal() const;
  void checkRoom();
  DownloadResult finish();
  // The SigMF pair beside the WAV just saved, when one was asked for.
  void writeSigmfPair(DownloadResult& result);
  void noteWriteFailure();
  // At the header, with an output: the decoder writes to it (through an IqStream for bare samples).
  void settleOutput();
  DownloadResult finishOutput();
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
  const bool m_screen;             // a screen entry being decoded: no file until the header says otherwise
  bool m_running = false;          // records are taken only while the exchange runs
  bool m_draining = false;         // the copy ended early: the blocks still coming are counted and dropped
  std::uint32_t m_askedPages = 0;  // the pages the continue bytes so far asked for
  bool m_failed = false;           // a block was out of sequence or could not be written: sticks
  bool m_writeFailed = false;
  QString m_askedTarget;  // the name the overwrite question was settled for at the start
  QString m_fileError;    // why the file could not be opened, when it could not
  QString m_refusal;      // why the receiver's header or blocks were not taken, when they were not
  bool m_headerSeen = false;
  QString m_target;
  std::uint8_t m_flags = 0;
  std::uint32_t m_pages = 0;
  std::uint32_t m_received = 0;
  std::int64_t m_rateShown = -1;  // the rate last shown, in thousandths (the text shows three decimals)
  std::unique_ptr<StreamFile> m_file;
  std::unique_ptr<DisplayImage> m_ownImage;  // a screen recording saved as a bitmap is drawn here
  std::unique_ptr<RecordingDecoder> m_decoder;
  std::unique_ptr<QIODevice> m_iq;  // bare samples on their way to the output
  bool m_noSamples = false;         // bare samples were asked of a recording that has none
  std::unique_ptr<std::uint8_t[]> m_batch;  // blocks received and not yet decoded
  std::uint32_t m_batchBlocks = 0;
};

}  // namespace vkt
