#include "link/session.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "link/framing.h"
#include "link/link.h"
#include "common/timing.h"
#include "common/trace.h"

namespace vkt {

const char* exchangeStateName(ExchangeState s) {
  switch (s) {
    case ExchangeState::Idle:
      return "idle";
    case ExchangeState::Waiting:
      return "waiting";
    case ExchangeState::Replied:
      return "replied";
    case ExchangeState::Progress:
      return "progress";
    case ExchangeState::Complete:
      return "complete";
    case ExchangeState::Broken:
      return "broken";
    case ExchangeState::TimedOut:
      return "timed out";
    case ExchangeState::LinkLost:
      return "link lost";
    case ExchangeState::NotSent:
      return "not sent";
  }
  return "?";
}

Outcome exchangeOutcome(ExchangeState state, int replyCode, bool cancelled) {
  if (cancelled) return Outcome::Cancelled;
  switch (state) {
    case ExchangeState::Replied:
      return replyCode == reply::kAck ? Outcome::Ok : Outcome::Refused;
    case ExchangeState::Progress:
    case ExchangeState::Complete:
      return Outcome::Ok;
    case ExchangeState::TimedOut:
      return Outcome::Timeout;
    case ExchangeState::LinkLost:
    case ExchangeState::NotSent:
      return Outcome::LinkLost;
    case ExchangeState::Idle:
    case ExchangeState::Waiting:
    case ExchangeState::Broken:
      break;
  }
  return Outcome::Failed;
}

namespace {
// The ends the program decided itself: only a new command or a reset replaces them.
bool settledByProgram(ExchangeState s) {
  return s == ExchangeState::TimedOut || s == ExchangeState::LinkLost || s == ExchangeState::NotSent;
}
}  // namespace

Session::Session(Link* link, Prompter* prompter, QObject* parent)
    : QObject(parent), m_link(link), m_prompter(prompter) {
  m_replyTimer.setSingleShot(true);
  m_replyTimer.setInterval(timing::scaledMs(timing::kReplyTimerLayoutMs));
  m_probeDelay.setInterval(timing::scaledMs(timing::kProbeDelayMs));
  m_probeDelay.setSingleShot(true);
  connect(&m_replyTimer, &QTimer::timeout, this, &Session::replyTimerExpired);
  if (m_link) {
    connect(m_link, &Link::frameReceived, this, &Session::dispatchFrame);
    connect(m_link, &Link::connected, this, [this] {
      trace::note(QStringLiteral("connected"));
      setWlan(true);
    });
    connect(m_link, &Link::disconnected, this, [this] {
      trace::note(QStringLiteral("disconnected"));
      setWlan(false);
    });
  }
}

void Session::setWlan(bool on) {
  const bool changed = on != m_wlan;
  m_wlan = on;
  if (changed && !on) linkWentDown();
  if (changed) Q_EMIT wlanChanged(on);
  notify();
}

void Session::linkWentDown() {
  // A reply that came before the link went is still the operation's to take; what it sends next is
  // not written, and a wait that follows ends at once (Exchange::wait).
  if (!m_awaitingReply || m_exchangeState != ExchangeState::Waiting) return;
  trace::note(QStringLiteral("exchange ended: link lost"));
  // The operation's own text follows; a terminal gets the cause before it.
  if (m_prompter) m_prompter->explain(tr("The connection to the receiver was lost."));
  endExchange(ExchangeState::LinkLost);
}

void Session::endExchange(ExchangeState state) {
  m_replyTimer.stop();
  setAwaitingReply(false);
  setExchangeState(state);
}

void Session::setExchangeState(ExchangeState state) {
  if (state == ExchangeState::Waiting && m_awaitingReply && !m_laterReplies.isEmpty()) {
    // The next reply is there already.
    m_replyCode = m_laterReplies.takeFirst();
    m_exchangeState = ExchangeState::Replied;
    return;
  }
  if (settledByProgram(m_exchangeState) && state != ExchangeState::Waiting && state != ExchangeState::Idle &&
      !settledByProgram(state))
    return;
  m_exchangeState = state;
}

void Session::setReply(int code) {
  if (settledByProgram(m_exchangeState)) return;
  m_replyCode = code;
  m_exchangeState = ExchangeState::Replied;
}

void Session::setVersionText(const QString& text) {
  m_versionText = text;
  Q_EMIT versionTextChanged(text);
}

void Session::restartReplyTimer(int ms) {
  m_replyTimer.stop();
  m_replyTimer.setInterval(timing::scaledMs(ms));
  m_replyTimer.start();
}

bool Session::writeCommand(const QByteArray& bytes) {
  if (!m_wlan) {
    if (!bytes.isEmpty()) trace::note(QStringLiteral("not sent: no link"));
    setAwaitingReply(false);
    setExchangeState(ExchangeState::NotSent);
    notify();
    return false;
  }
  if (bytes.isEmpty()) return true;
  trace::sent(bytes);
  if (m_link && m_link->write(bytes)) return true;
  trace::note(QStringLiteral("write failed"));
  if (m_link) m_link->writeFailed();
  m_prompter->information(tr("Access Point VKT3x not found!"));
  if (m_link) m_link->deactivate();
  setAwaitingReply(false);
  setExchangeState(ExchangeState::NotSent);
  setWlan(false);
  m_probeDelay.stop();
  notify();
  return false;
}

bool Session::sendCommand(const QByteArray& bytes) {
  if (!writeCommand(bytes)) return false;
  restartReplyTimer(timing::kReplyTimeoutMs);
  return true;
}

bool Session::post(const QByteArray& bytes) { return writeCommand(bytes); }

void Session::replyTimerExpired() {
  trace::note(QStringLiteral("reply timer expired"));
  m_resultMessage = tr("Timeout: Device doesn't respond!");
  m_replyTimer.stop();
  setAwaitingReply(false);
  setExchangeState(ExchangeState::TimedOut);
  notify();
}

void Session::cancel() {
  m_cancelled = true;
  setAwaitingReply(false);
  notify();
}

void Session::abortWaits() {
  m_waitsAborted = true;
  setAwaitingReply(false);
  setExchangeState(ExchangeState::LinkLost);
  m_replyTimer.stop();
  m_probeDelay.stop();
  setWlan(false);
}

void Session::waitWhile(const std::function<bool()>& cond) {
  // One pass of the event loop at a time (it sleeps until a frame, a timer or a posted event is there
  // and handles all that is due), looking at the condition after each: nothing wakes the loop on
  // purpose, so a reply costs no more than its own arrival.
  while (!m_waitsAborted && cond()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Session::processPendingEvents() { QCoreApplication::processEvents(); }

void Session::dispatchFrame(const QByteArray& payload) {
  trace::received(payload);
  const auto* p = reinterpret_cast<const unsigned char*>(payload.constData());
  std::size_t n = std::size_t(payload.size());
  while (n >= 4) {
    if (m_routing == Routing::Recorder) {
      const std::size_t used = m_recorderHandler ? m_recorderHandler(p, n) : std::size_t(4);
      if (used == 0 || used > n) break;  // the frame does not hold the whole record
      p += used;
      n -= used;
    } else if (m_routing == Routing::Scan) {
      if (m_scanHandler) m_scanHandler(p, n);
      break;
    } else {
      const std::size_t before = n;
      genericDispatch(p, n);
      if (n == before) break;
    }
  }
  notify();
}

void Session::genericDispatch(const unsigned char*& p, std::size_t& n) {
  const std::uint8_t code = p[0];
  auto consume = [&](std::size_t k) {
    p += k;
    n -= k;
  };
  switch (code) {
    case record::kAck:
    case record::kSoftware:
    case record::kFactory:
      if (m_awaitingReply && m_exchangeState == ExchangeState::Replied)
        m_laterReplies.append(code);  // the one before is not yet taken
      else
        setReply(code);
      consume(4);
      return;
    case record::kSkipWord:
      consume(4);
      return;
    case record::kSkipPair:
      if (n >= 8) consume(8);
      return;
    case record::kVersion:
      if (n >= 8) {
        setVersionText(versionTextFromRecord(p));
        consume(8);
      }
      return;
    case record::kSlot:
      if (n == std::size_t(record::kSlotRecordSize)) {
        if (m_slotHandler) m_slotHandler(p);
        setExchangeState(ExchangeState::Progress);
        consume(n);
      } else {
        consume(4);
        // Frames that arrive while this box is open are walked inside it. A receiver sending such
        // records without pause must not stack one box on another until the stack runs out: while
        // the box is open, further ones are walked past without a box of their own.
        if (!m_slotErrorOpen) {
          m_slotErrorOpen = true;
          m_prompter->information(tr("Error on reading!"));
          m_slotErrorOpen = false;
        }
      }
      return;
    default:
      // Any other code ends the exchange: a refusal, or a reply nobody expects.
      setReply(code);
      setAwaitingReply(false);
      consume(n);
      return;
  }
}

Exchange::Exchange(Session& session) : m_s(session) {
  m_s.clearCancel();
  m_s.setAwaitingReply(true);
  m_s.setExchangeState(ExchangeState::Waiting);
}

Exchange::~Exchange() {
  m_s.replyTimer().stop();
  m_s.setAwaitingReply(false);
}

bool Exchange::send(const QByteArray& command) {
  if (!command.isEmpty()) m_s.dropQueuedReplies();
  m_s.setExchangeState(ExchangeState::Waiting);
  return m_s.sendCommand(command);
}

ExchangeState Exchange::wait(const std::function<bool()>& also) {
  m_s.waitWhile([&] {
    return m_s.exchangeState() == ExchangeState::Waiting && m_s.awaitingReply() && m_s.wlan() && (!also || also());
  });
  // Nothing comes over a link that is down: the wait ends now, not when the reply timer runs out.
  if (m_s.exchangeState() == ExchangeState::Waiting && m_s.awaitingReply() && !m_s.wlan())
    m_s.endExchange(ExchangeState::LinkLost);
  return m_s.exchangeState();
}

QString versionTextFromRecord(const unsigned char* r) {
  const std::uint32_t w1 = qFromLittleEndian<quint32>(r + 4);
  const std::uint16_t ident = std::uint16_t(w1 & 0xFFFF);
  const std::int32_t software = std::int16_t(w1 >> 16);  // signed: 0x8000 and up sign-extend
  return QStringLiteral("LAN V%1; VKT%2 V%3")
      .arg(r[1], 2, 16, QLatin1Char('0'))
      .arg(ident, 4, 16, QLatin1Char('0'))
      .arg(std::uint32_t(software), 3, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace vkt
