#include "recorder/recorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>

#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "link/framing.h"
#include "common/i18n.h"
#include "common/timing.h"
#include "recorder/decoder.h"
#include "recorder/entry.h"
#include "spectrum/grip.h"

namespace vkt {

QByteArray downloadRequest(int row) {
  QByteArray r;
  r.append(cmd::kRecorder);
  r.append(cmd::kRecorderDownload);
  r.append(char(row & 0xFF));
  return r;
}

QString compressionRateText(std::uint64_t decodedBytes, std::uint32_t receivedPages) {
  const double rate = receivedPages ? double(decodedBytes) / (double(receivedPages) * kRecordingPageBytes) : 0.0;
  return Recorder::tr("Compression Rate: ") + QLocale().toString(rate, 'f', 3);
}

// The own text does not name the file; the translations do.
QString Recorder::overwriteQuestion(const QString& path) {
  if (i18n::translating()) return tr("%1 already exists. Overwrite it?").arg(QFileInfo(path).fileName());
  return tr("Datei schon vorhanden, überschreiben?");
}

Recorder::Recorder(Session& session, RecorderView& view, DisplayImage* image)
    : m_session(session),
      m_view(view),
      m_image(image),
      m_hook(
          session.hookRecorder([this](const unsigned char* p, std::size_t n) { return handleRecorderRecord(p, n); })) {}

Recorder::~Recorder() = default;

QString Recorder::entryAt(int row) const { return row >= 0 && row < m_entries.size() ? m_entries.at(row) : QString(); }

std::size_t Recorder::handleRecorderRecord(const unsigned char* p, std::size_t n) {
  const std::uint32_t word = qFromLittleEndian<quint32>(p);
  switch (word & 0xFFFF) {
    case recrec::kGripMove:
      return handleGripMove(p, m_grip);
    case recrec::kListEntry:
      if (n < recrec::kListEntrySize) return 0;
      return handleListEntry(p);
    case recrec::kHeader:
      if (n < recrec::kHeaderSize) return 0;
      if (m_downloading) handleHeader(p);
      return recrec::kHeaderSize;
    case recrec::kBlock:
      if (n < recrec::kBlockSize) return 0;
      if (m_downloading) handleBlock(p);
      return recrec::kBlockSize;
    default:
      // A plain reply: the whole word.
      m_session.setExchangeState(std::int32_t(word));
      return 4;
  }
}

std::size_t Recorder::handleListEntry(const unsigned char* p) {
  const QString text = entryTextFromRecord(p);
  m_entries.append(text);
  m_view.entryAdded(int(m_entries.size() - 1), text);
  m_session.setExchangeState(reply::kAck);
  return recrec::kListEntrySize;
}

Result Recorder::loadList() {
  Session& s = m_session;
  Result result = Result::success(tr("List loaded successfully!"));
  if (!s.wlan()) {
    result = {Outcome::NotConnected, tr("No connection available!")};
  } else {
    m_entries.clear();
    m_view.listCleared();
    m_view.repaintNow();
    s.restartReplyTimer(kListTimerMs);
    {
      // While an entry is due the exchange state holds 85; each entry sets it to 0, anything else ends the list.
      Exchange x(s, reply::kSoftware);
      m_view.setButtonsEnabled(false);
      x.send(listRequest());
      while (x.awaiting()) {
        x.wait();
        s.replyTimer().stop();
        s.replyTimer().setInterval(timing::scaledMs(kListTimerMs));
        if (!x.awaiting() || x.reply() != reply::kAck) break;
        // An entry arrived: ask for the next one.
        s.replyTimer().start();
        x.send(cmd::kContinue);
      }
      if (!x.awaiting() && x.cancelled())
        result = {Outcome::Cancelled,
                  tr("Loading the list was cancelled: the list holds the entries received so far.")};
      else if (!x.awaiting())
        result = {x.timedOut() ? Outcome::Timeout
                  : !s.wlan()  ? Outcome::LinkLost
                               : Outcome::Failed,
                  tr("Error on reading list!")};
    }
    m_view.setButtonsEnabled(true);
    selectRow(0);
  }
  s.setResultMessage(result.message);
  s.prompter().information(result.message);
  return result;
}

void Recorder::selectRow(int row) {
  const QString caption = decodeCaptionFor(entryAt(row));
  if (!caption.isNull()) m_view.setDecodeCaption(caption);
}

void Recorder::decodeToggled(bool decode) { m_view.setDecodeEnabled(true, decode); }

DownloadResult Recorder::copyRecording(const DownloadOptions& o) {
  Session& s = m_session;
  // Refusals before anything is sent.
  auto refuse = [&](Outcome why, const QString& text) {
    s.setResultMessage(text);
    s.prompter().information(text);
    return DownloadResult{{why, text}};
  };
  const QString entry = entryAt(o.row);
  if (entry.isEmpty()) {
    s.prompter().explain(m_entries.isEmpty()
                             ? tr("There is no recording %1: the list is empty.").arg(o.row)
                             : tr("There is no recording %1: the receiver lists %2.").arg(o.row).arg(m_entries.size()));
    return refuse(Outcome::InputError, tr("File empty!"));
  }
  if (!s.wlan()) return refuse(Outcome::NotConnected, tr("No connection available!"));
  // The request carries the row in one byte: a later row would fetch another recording under this name.
  if (o.row >= kMaxDownloadRows)
    return refuse(Outcome::InputError,
                  tr("Recording %1 cannot be copied: the receiver addresses only the first %2 recordings.")
                      .arg(o.row + 1)
                      .arg(kMaxDownloadRows));

  const QString cannotWrite = tr("Cannot write file to disk!");
  s.setResultMessage(cannotWrite);
  m_options = o;
  m_entry = entry;
  m_folder = o.folder.isEmpty() ? QStringLiteral(".") : o.folder;
  m_screen = goesToDisplayCopy(entry, o.decode);
  m_fileError.clear();
  m_askedTarget.clear();
  // A screen entry being decoded goes to the display image, or as a bitmap to a path known now.
  const bool screenFile = m_screen && o.imageToFile;
  if (screenFile && !o.imagePath.isEmpty())
    m_lastTarget = QFileInfo(o.imagePath).absoluteFilePath();
  else
    m_lastTarget = targetPathIn(
        m_folder, screenFile ? screenImageFileName(o.row, entry) : downloadFileName(o.row, entry, o.decode));
  if (m_lastTarget.isEmpty()) {
    s.prompter().error(cannotWrite);
    return {{Outcome::FileError, cannotWrite}};
  }
  // The recording goes to a temporary file beside the target, which replaces the target only once
  // the recording is complete: a failed download leaves an earlier file as it was.
  m_file = std::make_unique<QSaveFile>(m_lastTarget);
  if (!m_screen || screenFile) {
    if (QFileInfo::exists(m_lastTarget) && !s.prompter().confirm(overwriteQuestion(m_lastTarget))) {
      m_file.reset();
      return {{Outcome::Declined, QString()}};
    }
    m_askedTarget = m_lastTarget;
    if (!m_file->open(QIODevice::WriteOnly)) {
      m_fileError = m_file->errorString();
      s.prompter().explain(explainWriteFailure());
      m_file.reset();
      s.prompter().error(cannotWrite);
      return {{Outcome::FileError, cannotWrite}};
    }
  }

  m_ownImage.reset();
  if (o.imageToFile) m_ownImage = std::make_unique<DisplayImage>();
  m_decoder =
      std::make_unique<RecordingDecoder>(m_file.get(), o.imageToFile ? m_ownImage.get() : m_image, o.decode, o.swap);
  m_decode = o.decode;
  m_failed = m_writeFailed = false;
  m_flags = 0;
  m_pages = 0;
  m_received = 0;
  m_downloading = true;
  m_view.setProgress(100);
  s.restartReplyTimer(kDownloadTimerMs);
  DownloadResult result{{Outcome::Failed, QString()}};
  bool complete = false;
  {
    // While a block is due the exchange state holds 0; the header and good blocks set 85, errors 4 or 6.
    Exchange x(s, reply::kAck);
    m_view.setButtonsEnabled(false);
    m_view.setDecodeEnabled(false, false);
    x.send(downloadRequest(o.row));

    while (x.awaiting()) {
      x.wait();
      s.replyTimer().stop();
      if (!x.awaiting()) break;
      if (x.reply() == reply::kOutOfOrder) {
        result = {{Outcome::Refused, tr("No file to receive!")}};
        break;
      }
      if (x.reply() == reply::kFailure) {
        result = m_writeFailed ? DownloadResult{{Outcome::FileError, cannotWrite}}
                               : DownloadResult{{Outcome::Failed, tr("Error on reading file!")}};
        break;
      }
      if (x.reply() != reply::kSoftware) {
        // Any other plain reply: the receiver has stopped sending this recording.
        result = {{Outcome::Refused, tr("Error on reading file!")}};
        break;
      }
      if (m_received < m_pages || m_pages == 0) {
        s.replyTimer().start();
        x.expect(reply::kAck);
        if (m_received % kDownloadBatchPages == 0) s.sendCommand(QByteArray(1, cmd::kContinue));
        if (m_received != 0)
          m_view.setCompressionText(compressionRateText(m_decoder->state().decodedBytes, m_received));
        continue;
      }
      complete = true;
      break;
    }
    if (!x.awaiting() && !complete && x.cancelled())
      result = {{Outcome::Cancelled, tr("Copy cancelled: nothing was saved, an earlier file is kept.")}};
    else if (!x.awaiting() && !complete)
      result = {{x.timedOut() ? Outcome::Timeout
                 : !s.wlan()  ? Outcome::LinkLost
                              : Outcome::Failed,
                 tr("Error: VKT doesn't respond!")}};
    if (m_decoder->operation() == BlockOperation::DrawImage && m_decoder->state().imageColumn > 0 && !o.imageToFile)
      m_view.imageChanged();
  }
  // The exchange is over: records that still come are only consumed, whatever the end asks.
  m_downloading = false;
  if (complete) result = finishDownload();
  if (result.outcome == Outcome::FileError) s.prompter().explain(explainWriteFailure());
  s.setResultMessage(result.message);

  if (m_file) m_file->cancelWriting();  // a committed file is not touched
  m_file.reset();
  m_decoder.reset();
  m_ownImage.reset();
  m_view.setButtonsEnabled(true);
  m_view.setDecodeEnabled(true, o.decode);
  if (!result.message.isEmpty()) s.prompter().information(result.message);
  return result;
}

// A write failed: the system's reason is kept now, as closing the file clears it.
void Recorder::noteWriteFailure() {
  m_writeFailed = true;
  if (m_fileError.isEmpty() && m_file && m_file->error() != QFileDevice::NoError) m_fileError = m_file->errorString();
}

QString Recorder::explainWriteFailure() const {
  const QString reason = m_fileError.isEmpty() ? tr("the file could not be completed") : m_fileError;
  return tr("Cannot write %1: %2").arg(QDir::toNativeSeparators(m_lastTarget), reason);
}

// At the header, which tells what the recording holds: the file it goes to, named for its content.
void Recorder::settleTarget() {
  const bool image = blockOperation(m_flags, m_decode) == BlockOperation::DrawImage;
  QString target;
  if (image)
    target = !m_options.imageToFile ? QString()
             : m_screen             ? m_askedTarget
                                    : targetPathIn(m_folder, savedFileName(m_options.row, m_entry, m_decode, m_flags));
  else if (!m_screen && m_askedTarget.endsWith(contentExtension(m_entry, m_decode, m_flags)))
    target = m_askedTarget;
  else
    target = targetPathIn(m_folder, savedFileName(m_options.row, m_entry, m_decode, m_flags));
  if (target == m_file->fileName() && (m_file->isOpen() || target.isEmpty())) return;

  m_file->cancelWriting();
  m_file = std::make_unique<QSaveFile>(target);
  if (!target.isEmpty()) {
    m_lastTarget = target;
    if (!m_file->open(QIODevice::WriteOnly)) {
      m_fileError = m_file->errorString();
      m_failed = m_writeFailed = true;
    }
  }
  m_decoder = std::make_unique<RecordingDecoder>(m_file.get(), m_options.imageToFile ? m_ownImage.get() : m_image,
                                                 m_decode, m_options.swap);
}

void Recorder::handleHeader(const unsigned char* p) {
  m_flags = p[3];
  m_pages = qFromLittleEndian<quint32>(p + 4);
  m_received = 0;
  if (!m_failed) settleTarget();
  if (!m_failed) m_decoder->header(m_flags, m_pages);  // a header that cannot be written shows at the first block
  m_session.setExchangeState(m_failed ? reply::kFailure : reply::kSoftware);
}

void Recorder::handleBlock(const unsigned char* p) {
  const std::uint16_t position = std::uint16_t(qFromLittleEndian<quint32>(p) >> 16);
  // A failure sticks: a later good block in the same batch must not hide it from the loop.
  if (!m_failed && position == std::uint16_t(m_received & 0xFFFF)) {
    m_session.setExchangeState(reply::kSoftware);
    if (!m_decoder->block(p + 4)) {
      m_failed = true;
      noteWriteFailure();
      m_session.setExchangeState(reply::kFailure);
    }
  } else {
    m_failed = true;
    m_session.setExchangeState(reply::kFailure);
  }
  m_received += kRecordingPagesPerBlock;
  if (m_pages > 0) m_view.setProgress(int(std::min<std::uint64_t>(std::uint64_t(m_received) * 100 / m_pages, 100)));
  // A good block inside a batch of 16 asks nothing of the download loop but to restart the reply
  // timer, show the rate and wait on: done here, so the loop wakes only when it must act.
  if (m_session.exchangeState() == reply::kSoftware && m_received < m_pages && m_received % kDownloadBatchPages != 0) {
    m_session.replyTimer().start();
    m_session.setExchangeState(reply::kAck);
    m_view.setCompressionText(compressionRateText(m_decoder->state().decodedBytes, m_received));
  }
}

DownloadResult Recorder::finishDownload() {
  const QString cannotWrite = tr("Cannot write file to disk!");
  if (m_decoder->state().wavHeaderWritten) {
    m_view.setProgress(100);
    if (!m_decoder->finish()) noteWriteFailure();
  }
  if (m_decode && recordingFormat(m_flags) == RecordingFormat::Image) {
    if (!m_options.imageToFile) return {{Outcome::Ok, tr("File transfered to Display Copy!")}, SavedTo::DisplayCopy};
    if (!m_writeFailed && m_file->isOpen() && !writeBmp(*m_ownImage, *m_file)) noteWriteFailure();
  }
  if (m_writeFailed || !m_file->isOpen()) return {{Outcome::FileError, cannotWrite}};
  // The header chose a name other than the one asked about: asked now, before anything is replaced.
  if (m_file->fileName() != m_askedTarget && QFileInfo::exists(m_file->fileName()) &&
      !m_session.prompter().confirm(overwriteQuestion(m_file->fileName())))
    return {{Outcome::Declined, QString()}};
  if (!commitFully(*m_file)) {
    noteWriteFailure();
    return {{Outcome::FileError, cannotWrite}};
  }
  m_view.filesChanged();
  return {{Outcome::Ok, tr("File loaded successfully!")}, SavedTo::File, m_lastTarget};
}

}  // namespace vkt
