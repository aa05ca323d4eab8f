#include "update/updatetransfer.h"

#include <limits>

#include "common/timing.h"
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
  showBytes(n + 1);
  m_s.replyTimer().stop();
  if (n < update::kEraseTickLimit - 1) {
    m_s.restartReplyTimer(update::kEraseReplyTimeoutMs);
    return;
  }
  m_s.eraseTicker().stop();
  m_eraseGaveUp = true;
  m_s.setExchangeState(reply::kFailure);
  m_s.setAwaitingReply(false);
  m_s.notify();
}

Result UpdateTransfer::run() {
  // Nothing goes out for a file the progress and the size field cannot describe.
  if (m_contents.isEmpty()) {
    m_s.setResultMessage(emptyFileText());
    return {Outcome::InputError, emptyFileText()};
  }
  if (quint64(m_contents.size()) > std::numeric_limits<std::uint32_t>::max()) {
    m_s.setResultMessage(tooLargeText());
    return {Outcome::InputError, tooLargeText()};
  }
  const qint64 fileSize = m_contents.size();
  m_linkLost = !m_s.wlan();
  const auto tick = connect(&m_s.eraseTicker(), &QTimer::timeout, this, &UpdateTransfer::eraseTick);
  const auto lost = connect(&m_s, &Session::wlanChanged, this, [this](bool on) {
    if (!on) m_linkLost = true;
  });
  // Until a reply changed the exchange state or ended the wait. A lost link ends it too: after a reply 85 no
  // timer runs, and with wlanCheck cleared nothing is sent, so the wait would otherwise never end.
  const auto linkUp = [this] { return !m_linkLost; };

  Exchange x(m_s);
  m_s.setResultMessage(failedText());
  showBytes(0);
  m_s.restartReplyTimer(timing::kReplyTimeoutMs);
  x.send(transferStart(m_target, std::uint32_t(fileSize)));
  x.wait(linkUp);
  m_s.replyTimer().stop();

  if (x.reply() == reply::kFactory && x.awaiting() && !m_linkLost) {
    // The receiver erases; the ticker shows that something happens and bounds the wait.
    m_view.setSendLabel(clearingText());
    m_s.setExchangeState(reply::kNone);
    m_s.eraseTicker().start(timing::scaledMs(timing::kEraseTickMs));
    x.send(QByteArray());
  } else {
    m_s.setExchangeState(reply::kFailure);  // the loop turns this into the NACK_RX_Queue message
  }
  m_view.setProgress(0);

  UpdatePacketBuilder builder(m_target, m_contents, m_name, m_seq);
  Outcome outcome = Outcome::Failed;
  while (x.awaiting()) {
    x.wait(linkUp);
    m_s.replyTimer().stop();
    m_s.eraseTicker().stop();
    if (m_linkLost && x.awaiting()) {
      x.end();
      m_s.setResultMessage(linkLostText());
      outcome = Outcome::LinkLost;
      break;
    }
    if (x.reply() == reply::kNone || !x.awaiting()) continue;
    if (x.reply() == reply::kSoftware) {
      showBytes(m_bytesShown + 1);  // a progress tick
      m_s.setExchangeState(reply::kNone);
    } else if (x.reply() != reply::kAck) {
      x.end();
      m_s.setResultMessage(refusalOrDriverMessage(x.reply()));
      outcome = Outcome::Refused;
      showBytes(0);
    } else {
      showBytes(builder.sentBytes());
      m_view.setProgress(progressPercent(builder.sentBytes(), fileSize));
      QByteArray command;
      if (builder.hasNext()) {
        const auto next = builder.next();
        if (next.showBytesSent) m_view.setSendLabel(bytesSentText());
        command = next.bytes;
      } else {
        x.end();
        m_s.setResultMessage(successText());
        outcome = Outcome::Ok;
      }
      x.send(command);  // an empty command only restarts the reply timer
    }
    m_s.processPendingEvents();
  }
  // The loop also ends when the wait was ended from outside: the reply timer, the erase ticker
  // giving up, a lost write, or a terminal reply of the receiver.
  if (outcome == Outcome::Failed) {
    if (x.cancelled()) {
      outcome = Outcome::Cancelled;
      m_s.setResultMessage(cancelledText());
    } else if (x.timedOut() || m_eraseGaveUp)
      outcome = Outcome::Timeout;
    else if (m_linkLost)
      outcome = Outcome::LinkLost;
    else
      outcome = Outcome::Refused;
  }
  disconnect(tick);
  disconnect(lost);
  m_contents = QByteArray();
  return {outcome, m_s.resultMessage()};
}

Result runUpdateTransfer(Session& session, TransferView& view, UpdateTarget target, const QByteArray& contents,
                         const QByteArray& ansiName, int& blockSequence) {
  UpdateTransfer t(session, view, target, contents, ansiName, blockSequence);
  return t.run();
}

}  // namespace vkt
