#include "link/session.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "link/framing.h"
#include "link/link.h"
#include "link/timing.h"
#include "link/trace.h"

namespace vkt {

Session::Session(Link* link, Prompter* prompter, QObject* parent)
    : QObject(parent), m_link(link), m_prompter(prompter) {
  Timer.setSingleShot(true);
  Timer.setInterval(timing::scaledMs(timing::kReplyTimerLayoutMs));
  Timer2.setInterval(timing::scaledMs(timing::kEraseTickMs));
  Timer3.setInterval(timing::scaledMs(timing::kProbeDelayMs));
  Timer3.setSingleShot(true);
  connect(&Timer, &QTimer::timeout, this, &Session::TimerTimer);
  if (m_link) {
    connect(m_link, &Link::frameReceived, this, &Session::FrameWndProc);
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
  Timer.stop();
  Timer.setInterval(timing::scaledMs(ms));
  Timer.start();
}

bool Session::SendCommand(const QByteArray& bytes) {
  if (!m_wlan) return false;
  if (!bytes.isEmpty()) trace::sent(bytes);
  if (!bytes.isEmpty() && !(m_link && m_link->write(bytes))) {
    trace::note(QStringLiteral("write failed"));
    m_prompter->information(tr("Access Point VKT3x not found!"));
    if (m_link) m_link->deactivate();
    AwaitingReply = false;
    ReplyState = reply::kTimeout;
    setWlan(false);
    Timer3.stop();
    notify();
    return true;
  }
  restartReplyTimer(timing::kReplyTimeoutMs);
  return false;
}

void Session::TimerTimer() {
  trace::note(QStringLiteral("reply timer expired"));
  ResultMessage = tr("Timeout: Device doesn't respond!");
  Timer.stop();
  AwaitingReply = false;
  ReplyState = reply::kTimeout;
  Timer2.stop();
  notify();
}

void Session::abortWaits() {
  m_waitsAborted = true;
  AwaitingReply = false;
  ReplyState = reply::kTimeout;
  Timer.stop();
  Timer2.stop();
  Timer3.stop();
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

void Session::FrameWndProc(const QByteArray& payload) {
  trace::received(payload);
  const auto* p = reinterpret_cast<const unsigned char*>(payload.constData());
  std::size_t n = std::size_t(payload.size());
  while (n >= 4) {
    if (m_recorderShown) {
      const std::size_t used = recorderHandler ? recorderHandler(p, n) : std::size_t(4);
      if (used == 0 || used > n) break;  // the frame does not hold the whole record
      p += used;
      n -= used;
    } else if (ScanActive) {
      if (scanHandler) scanHandler(p, n);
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
      ReplyState = reply::kAck;
      consume(4);
      return;
    case record::kSoftware:
    case record::kFactory:
      ReplyState = code;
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
        if (slotHandler) slotHandler(p);
        ReplyState = reply::kAck;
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
      ReplyState = code;
      AwaitingReply = false;
      consume(n);
      return;
  }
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
