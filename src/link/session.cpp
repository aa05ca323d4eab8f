#include "link/session.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "link/framing.h"
#include "link/link.h"
#include "common/timing.h"
#include "common/trace.h"

namespace vkt {

Session::Session(Link* link, Prompter* prompter, QObject* parent)
    : QObject(parent), m_link(link), m_prompter(prompter) {
  m_replyTimer.setSingleShot(true);
  m_replyTimer.setInterval(timing::scaledMs(timing::kReplyTimerLayoutMs));
  m_eraseTicker.setInterval(timing::scaledMs(timing::kEraseTickMs));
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
  if (changed) Q_EMIT wlanChanged(on);
  notify();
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

bool Session::sendCommand(const QByteArray& bytes) {
  if (!m_wlan) return true;
  if (!bytes.isEmpty()) trace::sent(bytes);
  if (!bytes.isEmpty() && !(m_link && m_link->write(bytes))) {
    trace::note(QStringLiteral("write failed"));
    m_prompter->information(tr("Access Point VKT3x not found!"));
    if (m_link) m_link->deactivate();
    m_awaitingReply = false;
    m_exchangeState = reply::kTimeout;
    setWlan(false);
    m_probeDelay.stop();
    notify();
    return false;
  }
  restartReplyTimer(timing::kReplyTimeoutMs);
  return true;
}

void Session::replyTimerExpired() {
  trace::note(QStringLiteral("reply timer expired"));
  m_resultMessage = tr("Timeout: Device doesn't respond!");
  m_timedOut = true;
  m_replyTimer.stop();
  m_awaitingReply = false;
  m_exchangeState = reply::kTimeout;
  m_eraseTicker.stop();
  notify();
}

void Session::cancel() {
  m_cancelled = true;
  m_awaitingReply = false;
  notify();
}

void Session::abortWaits() {
  m_waitsAborted = true;
  m_awaitingReply = false;
  m_exchangeState = reply::kTimeout;
  m_replyTimer.stop();
  m_eraseTicker.stop();
  m_probeDelay.stop();
  setWlan(false);
}

void Session::waitWhile(const std::function<bool()>& cond) {
  while (!m_waitsAborted && cond()) {
    QEventLoop loop;
    const auto c = connect(this, &Session::stateChanged, &loop, [&] {
      if (m_waitsAborted || !cond()) loop.quit();
    });
    loop.exec();
    disconnect(c);
  }
}

void Session::processPendingEvents() { QCoreApplication::processEvents(); }

void Session::dispatchFrame(const QByteArray& payload) {
  trace::received(payload);
  const auto* p = reinterpret_cast<const unsigned char*>(payload.constData());
  std::size_t n = std::size_t(payload.size());
  while (n >= 4) {
    if (m_recorderShown) {
      const std::size_t used = m_recorderHandler ? m_recorderHandler(p, n) : std::size_t(4);
      if (used == 0 || used > n) break;  // the frame does not hold the whole record
      p += used;
      n -= used;
    } else if (m_scanActive) {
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
      m_exchangeState = reply::kAck;
      consume(4);
      return;
    case record::kSoftware:
    case record::kFactory:
      m_exchangeState = code;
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
        m_exchangeState = reply::kAck;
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
      m_exchangeState = code;
      m_awaitingReply = false;
      consume(n);
      return;
  }
}

Exchange::Exchange(Session& session, int pending) : m_s(session), m_pending(pending) {
  m_s.clearReplyTimedOut();
  m_s.clearCancel();
  m_s.setAwaitingReply(true);
  m_s.setExchangeState(pending);
}

Exchange::~Exchange() {
  if (m_open) return;
  m_s.replyTimer().stop();
  m_s.setAwaitingReply(false);
}

bool Exchange::send(const QByteArray& command) {
  m_s.setExchangeState(m_pending);
  return m_s.sendCommand(command);
}

void Exchange::expect(int pending) {
  m_pending = pending;
  m_s.setExchangeState(pending);
}

int Exchange::wait(const std::function<bool()>& also) {
  m_s.waitWhile([&] { return m_s.exchangeState() == m_pending && m_s.awaitingReply() && (!also || also()); });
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
