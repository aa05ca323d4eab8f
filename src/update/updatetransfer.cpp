#include "update/updatetransfer.h"

#include <limits>

#include "link/timing.h"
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
QString UpdateTransfer::emptyFileText() { return tr("The file is empty: nothing to load into VKT!"); }
QString UpdateTransfer::tooLargeText() { return tr("The file is too large for VKT (4 GiB at most)!"); }

void UpdateTransfer::showBytes(qint64 n) {
  m_bytesShown = n;
  m_view.setBytesLabel(n);
}

// Until a reply changed ReplyState or ended the wait. A lost link ends it too: after a reply 85 no
// timer runs, and with CB_WLAN cleared nothing is sent, so the wait would otherwise never end.
void UpdateTransfer::wait() {
  m_s.waitWhile([this] { return m_s.ReplyState == reply::kNone && m_s.AwaitingReply && !m_linkLost; });
}

void UpdateTransfer::Timer2Timer() {
  const qint64 n = m_bytesShown;
  showBytes(n + 1);
  m_s.Timer.stop();
  if (n < update::kEraseTickLimit - 1) {
    m_s.restartReplyTimer(update::kEraseReplyTimeoutMs);
    return;
  }
  m_s.Timer2.stop();
  m_s.ReplyState = reply::kFailure;
  m_s.AwaitingReply = false;
  m_s.notify();
}

bool UpdateTransfer::run() {
  // Nothing goes out for a file the progress and the size field cannot describe.
  if (m_contents.isEmpty()) {
    m_s.ResultMessage = emptyFileText();
    return false;
  }
  if (quint64(m_contents.size()) > std::numeric_limits<std::uint32_t>::max()) {
    m_s.ResultMessage = tooLargeText();
    return false;
  }
  const qint64 fileSize = m_contents.size();
  m_linkLost = !m_s.wlan();
  const auto tick = connect(&m_s.Timer2, &QTimer::timeout, this, &UpdateTransfer::Timer2Timer);
  const auto lost = connect(&m_s, &Session::wlanChanged, this, [this](bool on) {
    if (!on) m_linkLost = true;
  });

  const QByteArray start = transferStart(m_target, std::uint32_t(fileSize));
  m_s.AwaitingReply = true;
  m_s.ResultMessage = failedText();
  showBytes(0);
  m_s.ReplyState = reply::kNone;
  m_s.restartReplyTimer(timing::kReplyTimeoutMs);
  m_s.SendCommand(start);
  wait();
  m_s.Timer.stop();

  if (m_s.ReplyState == reply::kFactory && m_s.AwaitingReply && !m_linkLost) {
    // The receiver erases; the ticker shows that something happens and bounds the wait.
    m_view.setSendLabel(clearingText());
    m_s.ReplyState = reply::kNone;
    m_s.Timer2.start(timing::scaledMs(timing::kEraseTickMs));
    m_s.AwaitingReply = true;
    m_s.SendCommand(QByteArray());
  } else {
    m_s.ReplyState = reply::kFailure;  // the loop turns this into the NACK_RX_Queue message
  }
  m_view.setProgress(0);

  UpdatePacketBuilder builder(m_target, m_contents, m_name, m_seq);
  bool success = false;
  while (m_s.AwaitingReply) {
    wait();
    m_s.Timer.stop();
    m_s.Timer2.stop();
    if (m_linkLost && m_s.AwaitingReply) {
      m_s.AwaitingReply = false;
      m_s.ResultMessage = linkLostText();
      break;
    }
    if (m_s.ReplyState == reply::kNone || !m_s.AwaitingReply) continue;
    if (m_s.ReplyState == reply::kSoftware) {
      showBytes(m_bytesShown + 1);  // a progress tick
      m_s.ReplyState = reply::kNone;
    } else if (m_s.ReplyState != reply::kAck) {
      m_s.AwaitingReply = false;
      m_s.ResultMessage = refusalOrDriverMessage(m_s.ReplyState);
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
        m_s.AwaitingReply = false;
        m_s.ResultMessage = successText();
        success = true;
      }
      m_s.ReplyState = reply::kNone;
      m_s.SendCommand(command);  // an empty command only restarts the reply timer
    }
    m_s.processPendingEvents();
  }
  disconnect(tick);
  disconnect(lost);
  m_contents = QByteArray();
  return success;
}

bool RunUpdateTransfer(Session& session, TransferView& view, UpdateTarget target, const QByteArray& contents,
                       const QByteArray& ansiName, int& blockSequence) {
  UpdateTransfer t(session, view, target, contents, ansiName, blockSequence);
  return t.run();
}

}  // namespace vkt
