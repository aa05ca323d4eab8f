#include "recorder/recorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>

#include "link/framing.h"
#include "link/timing.h"
#include "recorder/decoder.h"
#include "recorder/entry.h"
#include "spectrum/grip.h"

namespace vkt {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("Recorder", text); }
}  // namespace

QByteArray downloadRequest(int row) {
  QByteArray r("\x0D\x02", 2);
  r.append(char(row & 0xFF));
  return r;
}

QString compressionRateText(std::uint64_t decodedBytes, std::uint32_t receivedPages) {
  const double rate = receivedPages ? double(decodedBytes) / (double(receivedPages) * kRecordingPageBytes) : 0.0;
  return tr("Compression Rate: ") + QLocale().toString(rate, 'f', 3);
}

Recorder::Recorder(Session& session, RecorderView& view, DisplayImage* image)
    : m_session(session), m_hooked(&session), m_view(view), m_image(image) {
  m_session.recorderHandler = [this](const unsigned char* p, std::size_t n) { return HandleRecorderRecord(p, n); };
}

Recorder::~Recorder() {
  if (m_hooked) m_hooked->recorderHandler = nullptr;
}

QString Recorder::entryAt(int row) const { return row >= 0 && row < m_entries.size() ? m_entries.at(row) : QString(); }

std::size_t Recorder::HandleRecorderRecord(const unsigned char* p, std::size_t n) {
  const std::uint32_t word = qFromLittleEndian<quint32>(p);
  switch (word & 0xFFFF) {
    case kGripMoveCode:
      return HandleGripMove(p, m_grip);
    case recrec::kListEntry:
      if (n < kListEntryRecordSize) return 0;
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
      m_session.ReplyState = std::int32_t(word);
      return 4;
  }
}

std::size_t Recorder::handleListEntry(const unsigned char* p) {
  const QString text = entryTextFromRecord(p);
  m_entries.append(text);
  m_view.entryAdded(int(m_entries.size() - 1), text);
  m_session.ReplyState = reply::kAck;
  return kListEntryRecordSize;
}

bool Recorder::B_ListClick() {
  Session& s = m_session;
  const QString loaded = tr("List loaded successfully!");
  s.ResultMessage = loaded;
  if (!s.wlan()) {
    s.ResultMessage = tr("No connection available!");
  } else {
    m_entries.clear();
    m_view.listCleared();
    m_view.repaintNow();
    s.restartReplyTimer(kListTimerMs);
    s.AwaitingReply = true;
    m_view.setButtonsEnabled(false);
    s.ReplyState = reply::kSoftware;
    if (s.SendCommand(listRequest())) s.setWlan(false);
    while (s.AwaitingReply) {
      s.waitWhile([&] { return s.ReplyState == reply::kSoftware && s.AwaitingReply; });
      s.Timer.stop();
      s.Timer.setInterval(timing::scaledMs(kListTimerMs));
      if (!s.AwaitingReply || s.ReplyState != reply::kAck) break;
      // An entry arrived: ask for the next one.
      s.Timer.start();
      s.ReplyState = reply::kSoftware;
      s.SendCommand(&kContinueByte, 1);
    }
    if (!s.AwaitingReply) s.ResultMessage = tr("Error on reading list!");
    s.AwaitingReply = false;
    s.Timer.stop();
    m_view.setButtonsEnabled(true);
    SG_FilesSelectCell(0);
  }
  const bool ok = s.ResultMessage == loaded;
  s.prompter().information(s.ResultMessage);
  return ok;
}

void Recorder::SG_FilesSelectCell(int row) {
  const QString caption = decoCaptionFor(entryAt(row));
  if (!caption.isNull()) m_view.setDecoCaption(caption);
}

void Recorder::CB_DecoClick(bool deco) { m_view.setDecoEnabled(true, deco); }

Recorder::DownloadOutcome Recorder::B_FilesClick(const DownloadOptions& o) {
  Session& s = m_session;
  s.ResultMessage = tr("File empty!");
  const QString entry = entryAt(o.row);
  if (entry.isEmpty()) {
    s.prompter().information(s.ResultMessage);
    return DownloadOutcome::Failed;
  }
  s.ResultMessage = tr("Cannot write file to disk!");
  if (!s.wlan()) {
    s.ResultMessage = tr("No connection available!");
    s.prompter().information(s.ResultMessage);
    return DownloadOutcome::Failed;
  }
  // The request carries the row in one byte: a later row would fetch another recording under this name.
  if (o.row >= kMaxDownloadRows) {
    s.ResultMessage = tr("Recording %1 cannot be copied: the receiver addresses only the first %2 recordings.")
                          .arg(o.row + 1)
                          .arg(kMaxDownloadRows);
    s.prompter().information(s.ResultMessage);
    return DownloadOutcome::Failed;
  }

  const QString folder = o.folder.isEmpty() ? QStringLiteral(".") : o.folder;
  m_lastTarget = targetPathIn(folder, downloadFileName(o.row, entry, o.decode));
  m_lateTarget = goesToDisplayCopy(entry, o.decode);
  if (m_lastTarget.isEmpty()) {
    s.prompter().error(s.ResultMessage);
    return DownloadOutcome::Failed;
  }
  // The recording goes to a temporary file beside the target, which replaces the target only once
  // the recording is complete: a failed download leaves an earlier file as it was.
  m_file = std::make_unique<QSaveFile>(m_lastTarget);
  if (!m_lateTarget) {
    if (QFileInfo::exists(m_lastTarget) && !s.prompter().confirm(tr("Datei schon vorhanden, überschreiben?"))) {
      m_file.reset();
      return DownloadOutcome::Declined;
    }
    if (!m_file->open(QIODevice::WriteOnly)) {
      m_file.reset();
      s.prompter().error(s.ResultMessage);
      return DownloadOutcome::Failed;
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
  s.AwaitingReply = true;
  m_view.setButtonsEnabled(false);
  m_view.setDecoEnabled(false, false);
  s.ReplyState = reply::kAck;
  if (s.SendCommand(downloadRequest(o.row))) s.setWlan(false);

  bool complete = false;
  while (s.AwaitingReply) {
    s.waitWhile([&] { return s.ReplyState == reply::kAck && s.AwaitingReply; });
    s.Timer.stop();
    if (!s.AwaitingReply) break;
    if (s.ReplyState == 6) {
      s.ResultMessage = tr("No file to receive!");
      break;
    }
    if (s.ReplyState == reply::kFailure) {
      s.ResultMessage = m_writeFailed ? tr("Cannot write file to disk!") : tr("Error on reading file!");
      break;
    }
    if (s.ReplyState != reply::kSoftware) {
      // Any other plain reply: the receiver has stopped sending this recording.
      s.ResultMessage = tr("Error on reading file!");
      break;
    }
    if (m_received < m_pages || m_pages == 0) {
      s.Timer.start();
      s.ReplyState = reply::kAck;
      if (m_received % 256 == 0) s.SendCommand(&kContinueByte, 1);
      if (m_received != 0) m_view.setCompressionText(compressionRateText(m_decoder->state().DecodedBytes, m_received));
      continue;
    }
    complete = true;
    finishDownload(m_decoder->state().wavHeaderWritten);
    break;
  }
  if (!s.AwaitingReply && !complete) s.ResultMessage = tr("Error: VKT doesn't respond!");

  DownloadOutcome outcome = DownloadOutcome::Failed;
  if (complete && s.ResultMessage == tr("File loaded successfully!")) outcome = DownloadOutcome::Saved;
  if (complete && s.ResultMessage == tr("File transfered to Display Copy!")) outcome = DownloadOutcome::ToDisplayCopy;
  if (m_decoder->operation() == BlockOperation::DrawImage && m_decoder->state().ImageColumn > 0) m_view.imageChanged();

  s.AwaitingReply = false;
  s.Timer.stop();
  m_downloading = false;
  if (m_file) m_file->cancelWriting();  // a committed file is not touched
  m_file.reset();
  m_decoder.reset();
  m_view.setButtonsEnabled(true);
  m_view.setDecoEnabled(true, o.decode);
  s.prompter().information(s.ResultMessage);
  return outcome;
}

bool Recorder::openLateTarget() { return m_file->isOpen() || m_file->open(QIODevice::WriteOnly); }

void Recorder::handleHeader(const unsigned char* p) {
  m_flags = p[3];
  m_pages = qFromLittleEndian<quint32>(p + 4);
  m_received = 0;
  if (m_lateTarget && blockOperation(m_flags, m_decode) != BlockOperation::DrawImage && !openLateTarget())
    m_failed = m_writeFailed = true;
  if (!m_failed) m_decoder->header(m_flags, m_pages);  // a header that cannot be written shows at the first block
  m_session.ReplyState = m_failed ? reply::kFailure : reply::kSoftware;
}

void Recorder::handleBlock(const unsigned char* p) {
  const std::uint16_t position = std::uint16_t(qFromLittleEndian<quint32>(p) >> 16);
  // A failure sticks: a later good block in the same batch must not hide it from the loop.
  if (!m_failed && position == std::uint16_t(m_received & 0xFFFF)) {
    m_session.ReplyState = reply::kSoftware;
    if (!m_decoder->block(p + 4)) {
      m_failed = m_writeFailed = true;
      m_session.ReplyState = reply::kFailure;
    }
  } else {
    m_failed = true;
    m_session.ReplyState = reply::kFailure;
  }
  m_received += kRecordingPagesPerBlock;
  if (m_pages > 0) m_view.setProgress(int(std::min<std::uint64_t>(std::uint64_t(m_received) * 100 / m_pages, 100)));
  // A good block inside a batch of 16 asks nothing of the download loop but to restart the reply
  // timer, show the rate and wait on: done here, so the loop wakes only when it must act.
  if (m_session.ReplyState == reply::kSoftware && m_received < m_pages && m_received % 256 != 0) {
    m_session.Timer.start();
    m_session.ReplyState = reply::kAck;
    m_view.setCompressionText(compressionRateText(m_decoder->state().DecodedBytes, m_received));
  }
}

void Recorder::finishDownload(bool wavHeader) {
  Session& s = m_session;
  if (wavHeader) {
    m_view.setProgress(100);
    if (!m_decoder->finish()) m_writeFailed = true;
  }
  if (m_decode && recordingFormat(m_flags) == RecordingFormat::Image) {
    s.ResultMessage = tr("File transfered to Display Copy!");
    return;
  }
  if (!m_writeFailed && m_file->isOpen() && m_file->commit()) {
    m_view.filesChanged();
    s.ResultMessage = tr("File loaded successfully!");
  } else {
    s.ResultMessage = tr("Cannot write file to disk!");
  }
}

}  // namespace vkt
