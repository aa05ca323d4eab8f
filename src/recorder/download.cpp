#include "recorder/download.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/outputfile.h"
#include "common/trace.h"
#include "common/streamfile.h"
#include "common/writefully.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "link/connection.h"
#include "link/framing.h"
#include "recorder/decoder.h"
#include "recorder/entry.h"
#include "recorder/recorder.h"
#include "signal/iqstream.h"

namespace vkt {

Download::Download(Session& session, RecorderView& view, DisplayImage* image, const DownloadOptions& options,
                   QString entry)
    : m_session(session),
      m_view(view),
      m_image(image),
      m_options(options),
      m_entry(std::move(entry)),
      m_folder(options.folder.isEmpty() ? QStringLiteral(".") : options.folder),
      m_screen(goesToDisplayCopy(m_entry, options.decode)) {}

Download::~Download() = default;

DownloadResult Download::run() {
  Session& s = m_session;
  const DownloadOptions& o = m_options;
  const QString cannotWrite = Recorder::tr("Cannot write file to disk!");
  // A screen entry being decoded goes to the display image, or as a bitmap to a path known now.
  const bool screenFile = m_screen && o.imageToFile;
  if (o.output)
    m_target.clear();
  else if (screenFile && !o.imagePath.isEmpty())
    m_target = QFileInfo(o.imagePath).absoluteFilePath();
  else
    m_target = targetPathIn(
        m_folder, screenFile ? screenImageFileName(o.row, m_entry) : downloadFileName(o.row, m_entry, o.decode));
  if (m_target.isEmpty() && !o.output) return {{Outcome::FileError, cannotWrite, true}};
  // The recording goes to a temporary file beside the target, which replaces the target only once
  // the recording is complete: a failed download leaves an earlier file as it was. Streamed to the disk
  // in large pieces while it arrives, and not waited for there (the receiver still holds the recording).
  if (!o.output) m_file = std::make_unique<StreamFile>(m_target);
  if (!o.output && (!m_screen || screenFile)) {
    // A pipe or a device under the target's name is neither asked about nor replaced.
    if (const QString why = notAnOutputFile(m_target); !why.isEmpty()) {
      m_fileError = why;
      m_file.reset();
      s.prompter().explain(explainWriteFailure());
      return {{Outcome::InputError, cannotWrite, true}};
    }
    if (QFileInfo::exists(m_target) && !s.prompter().confirm(Recorder::overwriteQuestion(m_target))) {
      m_file.reset();
      return {{Outcome::Declined, QString()}};
    }
    m_askedTarget = m_target;
    if (!m_file->open(QIODevice::WriteOnly)) {
      m_fileError = m_file->errorString();
      s.prompter().explain(explainWriteFailure());
      m_file.reset();
      return {{Outcome::FileError, cannotWrite, true}};
    }
  }

  if (o.imageToFile) m_ownImage = std::make_unique<DisplayImage>();
  m_decoder = std::make_unique<RecordingDecoder>(o.output ? o.output : m_file.get(),
                                                 o.imageToFile ? m_ownImage.get() : m_image, o.decode, o.swap);
  if (o.output) m_decoder->setWavForm(RecordingDecoder::WavForm::Streamed);
  m_view.setProgress(100);
  s.restartReplyTimer(kDownloadTimerMs);
  DownloadResult result = receive();
  if (result.outcome == Outcome::FileError) s.prompter().explain(explainWriteFailure());

  if (m_file) m_file->cancelWriting();  // a committed file is not touched
  m_file.reset();
  m_decoder.reset();
  m_iq.reset();
  m_ownImage.reset();
  m_view.setButtonsEnabled(true);
  m_view.setDecodeEnabled(true, o.decode);
  return result;
}

DownloadResult Download::receive() {
  Session& s = m_session;
  const QString cannotWrite = Recorder::tr("Cannot write file to disk!");
  DownloadResult result{{Outcome::Failed, QString()}};
  bool complete = false;
  bool endedEarly = false;  // by a broken part or the user: blocks asked for may still be on their way
  // The recording's records are this copy's, whichever page is shown, until what it asked for has come.
  const auto route = s.router().claim(FrameRouter::Route::Recorder);
  {
    // The header and good blocks are parts taken (Progress); a block out of sequence or not written
    // is Broken; a plain reply of the receiver ends the copy.
    Exchange x(s);
    m_running = true;
    m_view.setButtonsEnabled(false);
    m_view.setDecodeEnabled(false, false);
    qCDebug(lcRecorder) << "copy: row" << m_options.row << (m_options.decode ? "decoded" : "raw");
    x.send(downloadRequest(m_options.row));

    while (x.awaiting()) {
      x.wait();
      s.replyTimer().stop();
      if (!x.awaiting()) break;
      if (x.replied(reply::kNoRecording)) {
        result = {{Outcome::Refused, Recorder::tr("No file to receive!")}};
        break;
      }
      if (x.state() == ExchangeState::Broken) {
        endedEarly = true;
        if (!m_refusal.isEmpty()) s.prompter().explain(m_refusal);
        if (m_noSamples)
          result = {{Outcome::InputError,
                     Recorder::tr("Recording %1 holds no audio samples: nothing was written.").arg(m_options.row)}};
        else
          result = m_writeFailed ? DownloadResult{{Outcome::FileError, cannotWrite}}
                                 : DownloadResult{{Outcome::Failed, Recorder::tr("Error on reading file!")}};
        break;
      }
      if (x.state() != ExchangeState::Progress) {
        // Any other plain reply: the receiver has stopped sending this recording.
        result = {{Outcome::Refused, Recorder::tr("Error on reading file!")}};
        break;
      }
      if (m_received < m_pages || m_pages == 0) {
        s.replyTimer().start();
        x.rearm();
        if (m_received % kDownloadBatchPages == 0) {
          qCDebug(lcRecorder) << "blocks: page" << m_received << "of" << m_pages;
          s.sendCommand(QByteArray(1, cmd::kContinue));
          m_askedPages = m_received + kDownloadBatchPages;
          if (m_pages > 0) m_askedPages = std::min(m_askedPages, m_pages);
        }
        if (!decodeBatch()) {
          endedEarly = true;
          result = {{Outcome::FileError, cannotWrite}};
          break;
        }
        if (m_received != 0) showRate();
        continue;
      }
      if (!decodeBatch()) {
        result = {{Outcome::FileError, cannotWrite}};
        break;
      }
      complete = true;
      break;
    }
    if (!x.awaiting() && !complete && x.cancelled()) {
      endedEarly = true;
      result = {{Outcome::Cancelled, Recorder::tr("Copy cancelled: nothing was saved, an earlier file is kept.")}};
    } else if (!x.awaiting() && !complete) {
      const Outcome why = x.outcome();
      result = {{why == Outcome::Timeout || why == Outcome::LinkLost ? why : Outcome::Failed,
                 Recorder::tr("Error: VKT doesn't respond!")}};
    }
    if (m_decoder->operation() == BlockOperation::DrawImage && m_decoder->state().imageColumn > 0 &&
        !m_options.imageToFile)
      m_view.imageChanged();
  }
  // The exchange is over: records that still come are only consumed, whatever the end asks.
  m_running = false;
  if (endedEarly && m_received < m_askedPages) {
    // The rest of the batch asked for is on its way; the next command must not be answered with it.
    m_draining = true;
    qCDebug(lcRecorder) << "copy ended early at page" << m_received << "of" << m_askedPages << "asked for: draining";
    drainStale(s, [this] { return m_received >= m_askedPages; });
    m_draining = false;
  }
  if (complete) result = finish();
  qCDebug(lcRecorder).noquote() << "copy:" << outcomeName(result.outcome) << m_received << "pages" << m_target;
  return result;
}

// A write failed: the system's reason is kept now, as closing the file clears it.
void Download::noteWriteFailure() {
  m_writeFailed = true;
  if (m_fileError.isEmpty() && m_file && m_file->failed()) m_fileError = m_file->errorString();
  if (m_fileError.isEmpty() && m_options.output) m_fileError = m_options.output->errorString();
}

QString Download::explainWriteFailure() const {
  const QString reason = m_fileError.isEmpty() ? Recorder::tr("the file could not be completed") : m_fileError;
  if (m_options.output) return Recorder::tr("Cannot write the copy to the output: %1").arg(reason);
  return Recorder::tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(m_target), reason);
}

// At the header, which tells what the recording holds: the file it goes to, named for its content.
void Download::settleOutput() {
  QIODevice* out = m_options.output;
  auto form = RecordingDecoder::WavForm::Streamed;
  m_iq.reset();
  if (m_options.iq) {
    // Samples only where the recording is audio.
    if (!writesWavHeader(m_flags, m_options.decode)) {
      m_noSamples = m_failed = true;
      return;
    }
    m_iq = std::make_unique<IqStream>(*m_options.output, *m_options.iq, sampleBytes(m_flags));
    out = m_iq.get();
    form = RecordingDecoder::WavForm::Bare;
  }
  m_decoder = std::make_unique<RecordingDecoder>(out, m_options.imageToFile ? m_ownImage.get() : m_image,
                                                 m_options.decode, m_options.swap);
  m_decoder->setWavForm(form);
}

void Download::settleTarget() {
  if (m_options.output) return settleOutput();
  const bool decode = m_options.decode;
  const bool image = blockOperation(m_flags, decode) == BlockOperation::DrawImage;
  QString target;
  if (image)
    target = !m_options.imageToFile ? QString()
             : m_screen             ? m_askedTarget
                                    : targetPathIn(m_folder, savedFileName(m_options.row, m_entry, decode, m_flags));
  else if (!m_screen && m_askedTarget.endsWith(contentExtension(m_entry, decode, m_flags)))
    target = m_askedTarget;
  else
    target = targetPathIn(m_folder, savedFileName(m_options.row, m_entry, decode, m_flags));
  if (target == m_file->fileName() && (m_file->isOpen() || target.isEmpty())) return;

  m_file->cancelWriting();
  m_file = std::make_unique<StreamFile>(target);
  if (!target.isEmpty()) {
    m_target = target;
    if (!m_file->open(QIODevice::WriteOnly)) {
      m_fileError = m_file->errorString();
      m_failed = m_writeFailed = true;
    }
  }
  m_decoder = std::make_unique<RecordingDecoder>(m_file.get(), m_options.imageToFile ? m_ownImage.get() : m_image,
                                                 decode, m_options.swap);
}

// The size a header announces bounds the copy. 0 pages is no recording, and the last 15 below 2^32 (2^32 - 1
// is an unset length) cannot be counted in blocks of 16; a size the target's disk cannot hold is refused too.
QString Download::headerRefusal() const {
  if (m_pages == 0 || m_pages > UINT32_MAX - kRecordingPagesPerBlock)
    return Recorder::tr("The receiver announced a recording of %1 pages, which cannot be right; nothing was saved.")
        .arg(m_pages);
  return {};
}

void Download::checkRoom() {
  if (!m_file || !m_file->isOpen() || blockOperation(m_flags, m_options.decode) == BlockOperation::DrawImage) return;
  // A copy holds at least the bytes received (decoding audio only adds to them).
  const qint64 needed = qint64(m_pages) * kRecordingPageBytes;
  const QStorageInfo disk(QFileInfo(m_target).absolutePath());
  const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
  if (free < 0 || needed <= free) return;
  constexpr double kMiB = 1024.0 * 1024.0;
  m_fileError = Recorder::tr("the recording announces %1 MiB, but only %2 MiB are free there")
                    .arg(QLocale().toString(needed / kMiB, 'f', 1), QLocale().toString(free / kMiB, 'f', 1));
  m_failed = m_writeFailed = true;
}

void Download::handleHeader(const unsigned char* p) {
  if (!m_running) return;
  // One header per copy: a second one would start the count again and let the file grow without end.
  if (m_headerSeen) {
    if (!m_failed) m_refusal = Recorder::tr("The receiver sent a second recording header; nothing was saved.");
    m_failed = true;
    m_session.setExchangeState(ExchangeState::Broken);
    return;
  }
  m_headerSeen = true;
  m_askedPages = 0;
  m_flags = p[3];
  m_pages = qFromLittleEndian<quint32>(p + 4);
  m_received = 0;
  if (m_refusal = headerRefusal(); !m_refusal.isEmpty()) m_failed = true;
  qCDebug(lcRecorder) << "header: format" << Qt::hex << m_flags << Qt::dec << "pages" << m_pages;
  m_batchBlocks = 0;
  if (!m_failed) settleTarget();
  if (!m_failed) checkRoom();
  if (!m_failed) qCDebug(lcRecorder).noquote() << "target:" << m_target;
  if (!m_failed) m_decoder->header(m_flags, m_pages);  // a header that cannot be written shows at the first block
  m_session.setExchangeState(m_failed ? ExchangeState::Broken : ExchangeState::Progress);
}

void Download::handleBlock(const unsigned char* p) {
  if (m_draining) {
    m_received += kRecordingPagesPerBlock;  // counted, not kept
    return;
  }
  if (!m_running) return;
  const std::uint16_t position = std::uint16_t(qFromLittleEndian<quint32>(p) >> 16);
  // Nothing beyond what the header announced is taken: the file never grows past it.
  if (!m_failed && m_received >= m_pages) {
    m_refusal =
        Recorder::tr("The receiver sent more than the %1 pages its header announced; nothing was saved.").arg(m_pages);
    m_failed = true;
  }
  // A failure sticks: a later good block in the same batch must not hide it from the loop.
  if (!m_failed && position == std::uint16_t(m_received & 0xFFFF)) {
    m_session.setExchangeState(ExchangeState::Progress);
    constexpr std::uint32_t kBatchBlocks = kDownloadBatchPages / kRecordingPagesPerBlock;
    if (m_decoder->operation() != BlockOperation::DrawImage && m_batchBlocks < kBatchBlocks) {
      if (!m_batch) m_batch = std::make_unique_for_overwrite<std::uint8_t[]>(kBatchBlocks * kRecordingBlockBytes);
      std::memcpy(m_batch.get() + m_batchBlocks * kRecordingBlockBytes, p + 4, kRecordingBlockBytes);
      ++m_batchBlocks;
    } else if (!m_decoder->block(p + 4)) {
      m_failed = true;
      noteWriteFailure();
      m_session.setExchangeState(ExchangeState::Broken);
    }
  } else {
    m_failed = true;
    m_session.setExchangeState(ExchangeState::Broken);
  }
  m_received += kRecordingPagesPerBlock;
  if (m_pages > 0) {
    m_view.setProgress(int(std::min<std::uint64_t>(std::uint64_t(m_received) * 100 / m_pages, 100)));
    m_view.setCopiedBytes(qint64(std::min(m_received, m_pages)) * kRecordingPageBytes,
                          qint64(m_pages) * kRecordingPageBytes);
  }
  // A good block inside a batch of 16 asks nothing of the download loop but to show the rate and wait
  // on: done here, so the loop wakes only when it must act. The reply timer runs from the batch's
  // continue byte (restarting a timer for every block costs more than the block).
  if (m_session.awaitingReply() && m_session.exchangeState() == ExchangeState::Progress && m_received < m_pages &&
      m_received % kDownloadBatchPages != 0) {
    m_session.setExchangeState(ExchangeState::Waiting);
    showRate();
  }
}

bool Download::showsRate() const {
  return m_decoder->operation() != BlockOperation::DrawImage && recordingFormat(m_flags) != RecordingFormat::RawWords;
}

bool Download::decodeBatch() {
  if (m_batchBlocks == 0 || m_failed) return !m_writeFailed;
  const std::uint32_t n = std::exchange(m_batchBlocks, 0);
  if (m_decoder->blocks(m_batch.get(), n)) return true;
  m_failed = true;
  noteWriteFailure();
  return false;
}

void Download::showRate() {
  if (!showsRate()) return;
  // Set only when it changes: formatting it for every block of a long copy costs more than the block.
  const std::uint64_t decoded = m_decoder->state().decodedBytes;
  const std::uint32_t pages = pagesDecoded();
  const std::int64_t milli =
      pages ? std::int64_t(std::llround(double(decoded) * 1000.0 / (double(pages) * kRecordingPageBytes))) : 0;
  if (milli == m_rateShown) return;
  m_rateShown = milli;
  m_view.setCompressionText(compressionRateText(decoded, pages));
}

DownloadResult Download::finishOutput() {
  const QString cannotWrite = Recorder::tr("Cannot write file to disk!");
  if (m_decoder->state().wavHeaderWritten) m_view.setProgress(100);
  if (!m_writeFailed && !m_decoder->finish()) noteWriteFailure();
  // A screen recording becomes its bitmap, once all its columns are there.
  if (!m_writeFailed && m_options.decode && recordingFormat(m_flags) == RecordingFormat::Image && m_ownImage &&
      !writeBmp(*m_ownImage, *m_options.output))
    noteWriteFailure();
  if (m_writeFailed) return {{Outcome::FileError, cannotWrite}};
  return {{Outcome::Ok, Recorder::tr("File loaded successfully!")}};
}

DownloadResult Download::finish() {
  if (m_options.output) return finishOutput();
  const QString cannotWrite = Recorder::tr("Cannot write file to disk!");
  if (m_decoder->state().wavHeaderWritten) {
    m_view.setProgress(100);
    if (!m_decoder->finish()) noteWriteFailure();
  }
  if (m_options.decode && recordingFormat(m_flags) == RecordingFormat::Image) {
    if (!m_options.imageToFile)
      return {{Outcome::Ok, Recorder::tr("File transfered to Display Copy!")}, SavedTo::DisplayCopy};
    if (!m_writeFailed && m_file->isOpen() && !writeBmp(*m_ownImage, *m_file)) noteWriteFailure();
  }
  if (m_writeFailed || !m_file->isOpen()) return {{Outcome::FileError, cannotWrite}};
  // The header chose a name other than the one asked about: asked now, before anything is replaced.
  if (m_file->fileName() != m_askedTarget && QFileInfo::exists(m_file->fileName()) &&
      (m_options.keepExisting || !m_session.prompter().confirm(Recorder::overwriteQuestion(m_file->fileName()))))
    return {{Outcome::Declined, QString()}};
  if (!m_file->commit()) {
    noteWriteFailure();
    return {{Outcome::FileError, cannotWrite}};
  }
  m_view.filesChanged();
  DownloadResult result{{Outcome::Ok, Recorder::tr("File loaded successfully!")}, SavedTo::File, m_target};
  writeSigmfPair(result);
  return result;
}

void Download::writeSigmfPair(DownloadResult& result) {
  if (!m_options.sigmf) return;
  // Only decoded audio has samples for SDR software (a raw-word recording may carry .WAV in its name).
  if (!writesWavHeader(m_flags, m_options.decode)) {
    result.sigmf = SigmfPair::NoAudio;
    return;
  }
  SigmfInfo info = *m_options.sigmf;
  if (info.description.isEmpty()) info.description = m_entry;
  if (info.label.isEmpty()) info.label = m_entry;
  if (!info.swapped) info.swapped = m_options.swap;
  Session& s = m_session;
  // The bar follows the conversion; the copy's cancel stops it.
  result.sigmfResult = writeSigmf(result.path, info, [this, &s](qint64 done, qint64 total) {
    m_view.setProgress(int(done * 100 / std::max<qint64>(1, total)));
    s.processPendingEvents();
    return !s.cancelRequested() && !s.waitsAborted();
  });
  result.sigmf = result.sigmfResult.ok()                            ? SigmfPair::Written
                 : result.sigmfResult.outcome == Outcome::Cancelled ? SigmfPair::Cancelled
                                                                    : SigmfPair::Failed;
  if (result.sigmf == SigmfPair::Written) m_view.filesChanged();
}

}  // namespace vkt
