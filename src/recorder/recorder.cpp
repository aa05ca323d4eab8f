#include "recorder/recorder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include "common/i18n.h"
#include "common/timing.h"
#include "link/framing.h"
#include "recorder/entry.h"
#include "spectrum/grip.h"
#include "common/trace.h"

namespace vkt {

QByteArray downloadRequest(int row) {
  QByteArray r;
  r.append(cmd::kRecorder);
  r.append(cmd::kRecorderDownload);
  // Only the low byte is sent: row 256 would go out as 0. copyRecording() therefore refuses rows
  // from kMaxDownloadRows on before it creates a Download.
  r.append(char(row & 0xFF));
  return r;
}

QString compressionRateText(std::uint64_t decodedBytes, std::uint32_t receivedPages) {
  // The page product is formed in double, so it cannot wrap at 32 bits. With no page received the
  // rate is 0 instead of a division by zero.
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
      m_hook(session.router().hookRecorder(
          [this](const unsigned char* p, std::size_t n) { return handleRecorderRecord(p, n); })) {}

Recorder::~Recorder() = default;

QString Recorder::entryAt(int row) const { return row >= 0 && row < m_entries.size() ? m_entries.at(row) : QString(); }

// The low 16 bits of the first little-endian word tell the record type, so p needs at least four
// readable bytes. A header or block that arrives without a running copy still returns its full
// size, which keeps the records behind it in step.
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
      if (m_download) m_download->handleHeader(p);
      return recrec::kHeaderSize;
    case recrec::kBlock:
      if (n < recrec::kBlockSize) return 0;
      if (m_download) m_download->handleBlock(p);
      return recrec::kBlockSize;
    default:
      // A plain reply: the whole word.
      m_session.setReply(std::int32_t(word));
      return 4;
  }
}

std::size_t Recorder::handleListEntry(const unsigned char* p) {
  // Beyond the bound an entry is only consumed, and the list load ends.
  if (m_entries.size() >= kMaxListEntries) {
    m_listTooLong = true;
    m_session.setExchangeState(ExchangeState::Broken);
    return recrec::kListEntrySize;
  }
  const QString text = entryTextFromRecord(p);
  m_entries.append(text);
  m_view.entryAdded(int(m_entries.size() - 1), text);
  m_session.setExchangeState(ExchangeState::Progress);
  return recrec::kListEntrySize;
}

Result Recorder::loadList() {
  Session& s = m_session;
  Result result = Result::success(tr("List loaded successfully!"));
  if (!s.wlan()) {
    result = {Outcome::NotConnected, tr("No connection available!")};
  } else {
    m_entries.clear();
    m_listTooLong = false;
    m_view.listCleared();
    m_view.repaintNow();
    s.restartReplyTimer(kListTimerMs);
    {
      // Each entry is a part taken (Progress), and so is an acknowledge; anything else ends the list.
      const auto route = s.router().claim(FrameRouter::Route::Recorder);
      Exchange x(s);
      m_view.setButtonsEnabled(false);
      x.send(listRequest());
      while (x.awaiting()) {
        x.wait();
        s.replyTimer().stop();
        s.replyTimer().setInterval(timing::scaledMs(kListTimerMs));
        if (!x.awaiting() || (x.state() != ExchangeState::Progress && !x.replied(reply::kAck))) break;
        // An entry arrived: ask for the next one.
        s.replyTimer().start();
        x.send(cmd::kContinue);
      }
      if (m_listTooLong)
        result = {
            Outcome::Failed,
            tr("The receiver sent more than %1 list entries; the list stops at the first %1.").arg(kMaxListEntries)};
      else if (!x.awaiting() && x.cancelled())
        result = {Outcome::Cancelled,
                  tr("Loading the list was cancelled: the list holds the entries received so far.")};
      else if (!x.awaiting()) {
        const Outcome why = x.outcome();
        result = {why == Outcome::Timeout || why == Outcome::LinkLost ? why : Outcome::Failed,
                  tr("Error on reading list!")};
      }
    }
    m_view.setButtonsEnabled(true);
    selectRow(0);
  }
  qCDebug(lcRecorder).noquote() << "list:" << m_entries.size() << "entries," << outcomeName(result.outcome);
  return result;
}

void Recorder::selectRow(int row) {
  // A row outside the list gives a null caption, so selecting row 0 after an empty list loaded
  // leaves the old caption in place.
  const QString caption = decodeCaptionFor(entryAt(row));
  if (!caption.isNull()) m_view.setDecodeCaption(caption);
}

// The decode box itself stays operable, so that it can be checked again.
void Recorder::decodeToggled(bool decode) { m_view.setDecodeEnabled(true, decode); }

DownloadResult Recorder::copyRecording(const DownloadOptions& o) {
  Session& s = m_session;
  // Refusals before anything is sent.
  auto refuse = [](Outcome why, const QString& text) { return DownloadResult{{why, text}}; };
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

  // One copy at a time: its buttons are off while it runs, and a second one would pull the first
  // one's state from under it.
  if (m_download) return DownloadResult{{Outcome::Failed, QString()}};
  m_download = std::make_unique<Download>(s, m_view, m_image, o, entry);
  const DownloadResult result = m_download->run();
  // The copy is over: records that still come are only consumed.
  const std::unique_ptr<Download> done = std::move(m_download);
  m_lastTarget = done->target();
  m_lastFlags = done->flags();
  m_lastPages = done->pages();
  m_lastReceived = done->received();
  return result;
}

}  // namespace vkt
