#include "recorder/recorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>

#include "link/framing.h"
#include "link/i18n.h"
#include "link/timing.h"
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
          session.hookRecorder([this](const unsigned char* p, std::size_t n) { return HandleRecorderRecord(p, n); })) {}

Recorder::~Recorder() = default;

QString Recorder::entryAt(int row) const { return row >= 0 && row < m_entries.size() ? m_entries.at(row) : QString(); }

std::size_t Recorder::HandleRecorderRecord(const unsigned char* p, std::size_t n) {
  const std::uint32_t word = qFromLittleEndian<quint32>(p);
  switch (word & 0xFFFF) {
    case recrec::kGripMove:
      return HandleGripMove(p, m_grip);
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
      m_session.setReplyState(std::int32_t(word));
      return 4;
  }
}

std::size_t Recorder::handleListEntry(const unsigned char* p) {
  const QString text = entryTextFromRecord(p);
  m_entries.append(text);
  m_view.entryAdded(int(m_entries.size() - 1), text);
  m_session.setReplyState(reply::kAck);
  return recrec::kListEntrySize;
}

Result Recorder::B_ListClick() {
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
      // While an entry is due ReplyState holds 85; each entry sets it to 0, anything else ends the list.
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
      if (!x.awaiting())
        result = {x.timedOut() ? Outcome::Timeout
                  : !s.wlan()  ? Outcome::LinkLost
                               : Outcome::Failed,
                  tr("Error on reading list!")};
    }
    m_view.setButtonsEnabled(true);
    SG_FilesSelectCell(0);
  }
  s.setResultMessage(result.message);
  s.prompter().information(result.message);
  return result;
}

void Recorder::SG_FilesSelectCell(int row) {
  const QString caption = decoCaptionFor(entryAt(row));
  if (!caption.isNull()) m_view.setDecoCaption(caption);
}

void Recorder::CB_DecoClick(bool deco) { m_view.setDecoEnabled(true, deco); }

DownloadResult Recorder::B_FilesClick(const DownloadOptions& o) {
  Session& s = m_session;
  // Refusals before anything is sent.
  auto refuse = [&](Outcome why, const QString& text) {
    s.setResultMessage(text);
    s.prompter().information(text);
    return DownloadResult{{why, text}};
  };
  const QString entry = entryAt(o.row);
  if (entry.isEmpty()) return refuse(Outcome::InputError, tr("File empty!"));
  if (!s.wlan()) return refuse(Outcome::NotConnected, tr("No connection available!"));
  // The request carries the row in one byte: a later row would fetch another recording under this name.
  if (o.row >= kMaxDownloadRows)
    return refuse(Outcome::InputError,
                  tr("Recording %1 cannot be copied: the receiver addresses only the first %2 recordings.")
                      .arg(o.row + 1)
                      .arg(kMaxDownloadRows));

  const QString cannotWrite = tr("Cannot write file to disk!");
  s.setResultMessage(cannotWrite);
  const QString folder = o.folder.isEmpty() ? QStringLiteral(".") : o.folder;
  m_lastTarget = targetPathIn(folder, downloadFileName(o.row, entry, o.decode));
  m_lateTarget = goesToDisplayCopy(entry, o.decode);
  if (m_lastTarget.isEmpty()) {
    s.prompter().error(cannotWrite);
    return {{Outcome::FileError, cannotWrite}};
  }
  // The recording goes to a temporary file beside the target, which replaces the target only once
  // the recording is complete: a failed download leaves an earlier file as it was.
  m_file = std::make_unique<QSaveFile>(m_lastTarget);
  if (!m_lateTarget) {
    if (QFileInfo::exists(m_lastTarget) && !s.prompter().confirm(overwriteQuestion(m_lastTarget))) {
      m_file.reset();
      return {{Outcome::Declined, QString()}};
    }
    if (!m_file->open(QIODevice::WriteOnly)) {
      m_file.reset();
      s.prompter().error(cannotWrite);
      return {{Outcome::FileError, cannotWrite}};
    }
  }

  m_decoder = std::make_unique<RecordingDecoder>(m_file.get(), m_image, o.decode, o.swap);
  m_decode = o.decode;
  m_failed = m_writeFailed = false;
  m_flags = 0;
  m_pages = 0;
  m_received = 0;
  m_downloading = true;
  m_view.setProgress(100);
  s.restartReplyTimer(kDownloadTimerMs);
  DownloadResult result{{Outcome::Failed, QString()}};
  {
    // While a block is due ReplyState holds 0; the header and good blocks set 85, errors 4 or 6.
    Exchange x(s, reply::kAck);
    m_view.setButtonsEnabled(false);
    m_view.setDecoEnabled(false, false);
    x.send(downloadRequest(o.row));

    bool complete = false;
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
        if (m_received % kDownloadBatchPages == 0) s.SendCommand(QByteArray(1, cmd::kContinue));
        if (m_received != 0)
          m_view.setCompressionText(compressionRateText(m_decoder->state().DecodedBytes, m_received));
        continue;
      }
      complete = true;
      result = finishDownload(m_decoder->state().wavHeaderWritten);
      break;
    }
    if (!x.awaiting() && !complete && x.cancelled())
      result = {{Outcome::Cancelled, tr("Copy cancelled: nothing was saved, an earlier file is kept.")}};
    else if (!x.awaiting() && !complete)
      result = {{x.timedOut() ? Outcome::Timeout
                 : !s.wlan()  ? Outcome::LinkLost
                              : Outcome::Failed,
                 tr("Error: VKT doesn't respond!")}};
    if (m_decoder->operation() == BlockOperation::DrawImage && m_decoder->state().ImageColumn > 0)
      m_view.imageChanged();
  }
  s.setResultMessage(result.message);

  m_downloading = false;
  if (m_file) m_file->cancelWriting();  // a committed file is not touched
  m_file.reset();
  m_decoder.reset();
  m_view.setButtonsEnabled(true);
  m_view.setDecoEnabled(true, o.decode);
  s.prompter().information(result.message);
  return result;
}

bool Recorder::openLateTarget() { return m_file->isOpen() || m_file->open(QIODevice::WriteOnly); }

void Recorder::handleHeader(const unsigned char* p) {
  m_flags = p[3];
  m_pages = qFromLittleEndian<quint32>(p + 4);
  m_received = 0;
  if (m_lateTarget && blockOperation(m_flags, m_decode) != BlockOperation::DrawImage && !openLateTarget())
    m_failed = m_writeFailed = true;
  if (!m_failed) m_decoder->header(m_flags, m_pages);  // a header that cannot be written shows at the first block
  m_session.setReplyState(m_failed ? reply::kFailure : reply::kSoftware);
}

void Recorder::handleBlock(const unsigned char* p) {
  const std::uint16_t position = std::uint16_t(qFromLittleEndian<quint32>(p) >> 16);
  // A failure sticks: a later good block in the same batch must not hide it from the loop.
  if (!m_failed && position == std::uint16_t(m_received & 0xFFFF)) {
    m_session.setReplyState(reply::kSoftware);
    if (!m_decoder->block(p + 4)) {
      m_failed = m_writeFailed = true;
      m_session.setReplyState(reply::kFailure);
    }
  } else {
    m_failed = true;
    m_session.setReplyState(reply::kFailure);
  }
  m_received += kRecordingPagesPerBlock;
  if (m_pages > 0) m_view.setProgress(int(std::min<std::uint64_t>(std::uint64_t(m_received) * 100 / m_pages, 100)));
  // A good block inside a batch of 16 asks nothing of the download loop but to restart the reply
  // timer, show the rate and wait on: done here, so the loop wakes only when it must act.
  if (m_session.replyState() == reply::kSoftware && m_received < m_pages && m_received % kDownloadBatchPages != 0) {
    m_session.replyTimer().start();
    m_session.setReplyState(reply::kAck);
    m_view.setCompressionText(compressionRateText(m_decoder->state().DecodedBytes, m_received));
  }
}

DownloadResult Recorder::finishDownload(bool wavHeader) {
  if (wavHeader) {
    m_view.setProgress(100);
    if (!m_decoder->finish()) m_writeFailed = true;
  }
  if (m_decode && recordingFormat(m_flags) == RecordingFormat::Image)
    return {{Outcome::Ok, tr("File transfered to Display Copy!")}, SavedTo::DisplayCopy};
  if (!m_writeFailed && m_file->isOpen() && m_file->commit()) {
    m_view.filesChanged();
    return {{Outcome::Ok, tr("File loaded successfully!")}, SavedTo::File, m_lastTarget};
  }
  return {{Outcome::FileError, tr("Cannot write file to disk!")}};
}

}  // namespace vkt
