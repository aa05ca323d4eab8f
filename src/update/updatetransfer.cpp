#include "update/updatetransfer.h"

#include <limits>

#include "common/timing.h"
#include "common/trace.h"
#include "update/refusal.h"

namespace vkt {

UpdateTransfer::UpdateTransfer(Session& session, TransferView& view, UpdateTarget target, QByteArray contents,
                               QByteArray ansiName, int& blockSequence)
    : m_s(session),
      m_view(view),
      m_target(target),
      m_contents(std::move(contents)),
      m_name(std::move(ansiName)),
      m_seq(blockSequence) {}

QString UpdateTransfer::clearingText() { return tr("Clearing memory:"); }
QString UpdateTransfer::bytesSentText() { return tr("Bytes sent:"); }
QString UpdateTransfer::failedText() { return tr("File cannot be loaded into VKT!"); }
QString UpdateTransfer::successText() { return tr("File transfer finished successfully!"); }
QString UpdateTransfer::linkLostText() { return tr("Connection to the device lost: File cannot be loaded into VKT!"); }
QString UpdateTransfer::cancelledText() {
  return tr("The transfer was stopped: the receiver may not start until the file is loaded again.");
}
QString UpdateTransfer::emptyFileText() { return tr("The file is empty: nothing to load into VKT!"); }
QString UpdateTransfer::tooLargeText() { return tr("The file is too large for VKT (4 GiB at most)!"); }

void UpdateTransfer::showBytes(qint64 n) {
  m_bytesShown = n;
  m_view.setBytesLabel(n);
}

void UpdateTransfer::eraseTick() {
  const qint64 n = m_bytesShown;
  qCDebug(lcUpdate) << "erase tick" << n + 1;
  showBytes(n + 1);
  m_s.replyTimer().stop();
  if (n < update::kEraseTickLimit - 1) {
    m_s.restartReplyTimer(update::kEraseReplyTimeoutMs);
    return;
  }
  m_eraseTicker.stop();
  m_eraseGaveUp = true;
  qCDebug(lcUpdate) << "erase: no end after" << update::kEraseTickLimit << "ticks";
  m_s.setExchangeState(ExchangeState::TimedOut);
  m_s.setAwaitingReply(false);
  m_s.notify();
}

Result UpdateTransfer::run() {
  // Nothing goes out for a file the progress and the size field cannot describe.
  if (m_contents.isEmpty()) return {Outcome::InputError, emptyFileText()};
  if (quint64(m_contents.size()) > std::numeric_limits<std::uint32_t>::max())
    return {Outcome::InputError, tooLargeText()};
  const qint64 fileSize = m_contents.size();
  m_fileSize = fileSize;
  m_linkLost = !m_s.wlan();
  const auto tick = connect(&m_eraseTicker, &QTimer::timeout, this, &UpdateTransfer::eraseTick);
  const auto lost = connect(&m_s, &Session::wlanChanged, this, [this](bool on) {
    if (!on) m_linkLost = true;
  });
  // Until a reply changed the exchange state or ended the wait. A lost link ends it too: after a reply 85 no
  // timer runs, and with wlanCheck cleared nothing is sent, so the wait would otherwise never end.
  const auto linkUp = [this] { return !m_linkLost; };

  const auto route = m_s.router().claim(FrameRouter::Route::Generic);
  Exchange x(m_s);
  QString message = failedText();
  showBytes(0);
  m_s.restartReplyTimer(timing::kReplyTimeoutMs);
  qCDebug(lcUpdate) << "start: target" << int(m_target) << "size" << fileSize;
  x.send(transferStart(m_target, std::uint32_t(fileSize)));
  x.wait(linkUp);
  m_s.replyTimer().stop();

  // Anything but the factory image's "ready" that leaves the exchange open ends it as the refusal
  // NACK_RX_Queue; what ended it (a terminal reply, the timer, the link) speaks for itself below.
  bool startRefused = false;
  if (x.replied(reply::kFactory) && x.awaiting() && !m_linkLost) {
    // The receiver erases; the ticker shows that something happens and bounds the wait.
    m_erasing = true;
    m_view.setSendLabel(clearingText());
    qCDebug(lcUpdate) << "ready: the receiver erases";
    m_eraseTicker.start(timing::scaledMs(timing::kEraseTickMs));
    x.send(QByteArray());
  } else if (x.awaiting() && !m_linkLost) {
    startRefused = true;
  }
  m_view.setProgress(0);

  UpdatePacketBuilder builder(m_target, m_contents, m_name, m_seq);
  Outcome outcome = Outcome::Failed;
  if (startRefused) {
    x.end();
    message = refusalOrDriverMessage(NACK_RX_Queue);
    qCDebug(lcUpdate) << "start refused: code" << x.replyCode();
    outcome = Outcome::Refused;
    showBytes(0);
  }
  while (x.awaiting()) {
    x.wait(linkUp);
    m_s.replyTimer().stop();
    m_eraseTicker.stop();
    if (m_linkLost && x.awaiting()) {
      x.end();
      break;
    }
    if (x.state() != ExchangeState::Replied || !x.awaiting()) continue;
    if (x.replied(reply::kSoftware)) {
      showBytes(m_bytesShown + 1);  // a progress tick
      x.rearm();
    } else if (!x.replied(reply::kAck)) {
      x.end();
      message = refusalOrDriverMessage(x.replyCode());
      qCDebug(lcUpdate) << "refused after" << builder.sentBytes() << "bytes: code" << x.replyCode();
      outcome = Outcome::Refused;
      showBytes(0);
    } else {
      m_erased = m_erasing;
      showBytes(builder.sentBytes());
      m_view.setProgress(progressPercent(builder.sentBytes(), fileSize));
      QByteArray command;
      if (builder.hasNext()) {
        const auto next = builder.next();
        if (next.showBytesSent) m_view.setSendLabel(bytesSentText());
        command = next.bytes;
        ++m_packetsSent;
      } else {
        x.end();
        message = successText();
        outcome = Outcome::Ok;
      }
      x.send(command);  // an empty command only restarts the reply timer
    }
    m_s.processPendingEvents();
  }
  // The loop also ends when the wait was ended from outside: the reply timer, the erase ticker
  // giving up, a lost link or write, or a terminal reply of the receiver.
  if (outcome == Outcome::Failed) {
    outcome = m_linkLost && !x.cancelled() ? Outcome::LinkLost : x.outcome();
    if (outcome == Outcome::Cancelled)
      message = cancelledText();
    else if (outcome == Outcome::LinkLost)
      message = linkLostText();
    else if (outcome != Outcome::Timeout)
      outcome = Outcome::Refused;  // a terminal reply: the failure text set at the start stays
    else if (!m_eraseGaveUp)
      message = replyTimeoutText();  // the reply timer's own words (an erase that never ended keeps the failure)
  }
  disconnect(tick);
  disconnect(lost);
  m_contents = QByteArray();
  qCDebug(lcUpdate).noquote() << "result:" << outcomeName(outcome) << message;
  return {outcome, message};
}

UpdateStop UpdateTransfer::stop() const {
  const std::int64_t packets = UpdatePlan::of(m_target, m_fileSize).packets;
  if (!m_erasing) return {UpdateStop::Phase::BeforeErase, 0, packets};
  if (!m_erased) return {UpdateStop::Phase::Erasing, 0, packets};
  return {UpdateStop::Phase::Sending, std::max<std::int64_t>(m_packetsSent, 1), packets};
}

Result runUpdateTransfer(Session& session, TransferView& view, UpdateTarget target, const QByteArray& contents,
                         const QByteArray& ansiName, int& blockSequence) {
  UpdateTransfer t(session, view, target, contents, ansiName, blockSequence);
  return t.run();
}

}  // namespace vkt
