#include "link/link.h"

#include <QNetworkProxy>
#include <QScopedValueRollback>
#include <QTcpSocket>
#include <algorithm>

#include "common/trace.h"
#include "link/keepalive.h"

namespace vkt {

namespace {
// Unbuffered: a read takes what the system holds straight into the link's buffer, and a write goes to the
// system at once, without the socket's own buffers and the notifier changes they bring.
constexpr QIODevice::OpenMode kOpenMode = QIODevice::ReadWrite | QIODevice::Unbuffered;
constexpr qint64 kReadBytes = 128 * 1024;  // the receiver sends a recording's blocks 64 KiB at a time
}  // namespace

int reconnectPauseMs(int shortCloses) {
  if (shortCloses < 2) return 0;
  int pause = timing::kBackoffFirstMs;
  for (int i = 2; i < shortCloses && pause < timing::kBackoffMaxMs; ++i) pause *= 2;
  return std::min(pause, timing::kBackoffMaxMs);
}

Link::Link(const LinkSettings& settings, QObject* parent) : QObject(parent), m_settings(settings) {
  for (QTimer* t : {&m_connectTimer, &m_stallTimer, &m_pauseTimer, &m_settleTimer}) t->setSingleShot(true);
  m_pauseTimer.setTimerType(Qt::PreciseTimer);  // the strip says how long it lasts
  connect(&m_connectTimer, &QTimer::timeout, this, &Link::onConnectFailed);
  connect(&m_stallTimer, &QTimer::timeout, this, &Link::payloadStalled);
  connect(&m_pauseTimer, &QTimer::timeout, this, [this] {
    if (m_taken) Q_EMIT retrying();
    connectNow();
  });
  connect(&m_settleTimer, &QTimer::timeout, this, &Link::settle);
}

Link::~Link() {
  m_closing = true;
  m_active = false;
  dropSocket();
}

void Link::dropSocket() {
  for (QTimer* t : {&m_connectTimer, &m_stallTimer, &m_pauseTimer, &m_settleTimer}) t->stop();
  m_cutter.clear();
  if (!m_socket) return;
  QTcpSocket* s = m_socket;
  m_socket = nullptr;
  // Its own signals would report this end as if the receiver had closed.
  s->disconnect(this);
  s->abort();
  s->deleteLater();  // it may be the one whose signal runs now
}

void Link::start() {
  m_closing = false;
  m_startup = true;
  connectNow();
}

bool Link::startBlocking() {
  m_closing = false;
  m_active = true;
  dropSocket();
  auto* s = new QTcpSocket(this);
  s->setProxy(QNetworkProxy::NoProxy);
  s->connectToHost(m_settings.host, m_settings.port, kOpenMode);
  if (!s->waitForConnected(timing::scaledLinkTimeoutMs(m_settings.connectTimeoutMs))) {
    s->abort();
    delete s;
    m_active = false;
    return false;
  }
  m_socket = s;
  m_state = State::Connecting;
  wire(s);
  onConnected();
  return true;
}

void Link::wire(QTcpSocket* s) {
  connect(s, &QAbstractSocket::connected, this, &Link::onConnected);
  connect(s, &QAbstractSocket::errorOccurred, this, [this] {
    if (m_state == State::Connecting)
      onConnectFailed();
    else
      onSocketEnded();
  });
  connect(s, &QAbstractSocket::disconnected, this, &Link::onSocketEnded);
  // Not readyRead: Qt does not emit that again while a receiver of it runs, which holds back frames that
  // come while a frame's receiver shows a box.
  connect(s, &QAbstractSocket::channelReadyRead, this, &Link::readInput);
}

void Link::connectNow() {
  dropSocket();
  if (m_closing || (!m_active && !m_startup)) {
    m_state = State::Idle;
    return;
  }
  auto* s = new QTcpSocket(this);
  s->setProxy(QNetworkProxy::NoProxy);
  m_socket = s;
  m_state = State::Connecting;
  wire(s);
  m_connectTimer.start(timing::scaledLinkTimeoutMs(m_settings.connectTimeoutMs));
  s->connectToHost(m_settings.host, m_settings.port, kOpenMode);
}

void Link::onConnected() {
  if (!m_socket || m_state != State::Connecting) return;
  m_connectTimer.stop();
  m_socket->setSocketOption(QAbstractSocket::LowDelayOption, m_settings.useNagle ? 0 : 1);
  m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
  if (!platform::setKeepAlive(m_socket->socketDescriptor(), timing::kKeepAliveIdleMs, timing::kKeepAliveIntervalMs,
                              timing::kKeepAliveProbes))
    trace::note(QStringLiteral("keep-alive times not accepted by the system"));
  m_state = State::Connected;
  m_lived.start();
  const bool startup = std::exchange(m_startup, false);
  if (startup && !m_closing) m_active = true;
  if (m_shortCloses > 0 || m_taken) m_settleTimer.start(timing::scaledMs(timing::kShortConnectionMs));
  Q_EMIT connected();
  if (startup) Q_EMIT startupFinished(true);
  readInput();
}

void Link::onConnectFailed() {
  if (m_state != State::Connecting) return;
  dropSocket();
  ++m_renewals;
  m_state = State::Idle;
  if (std::exchange(m_startup, false)) {
    Q_EMIT startupFinished(false);
    // A failed start leaves the link idle, unless "Find WLAN Connection" activated it meanwhile.
    if (!m_active) return;
  }
  if (m_closing || !m_active) return;
  pauseThenConnect(timing::kReconnectPauseMs);
}

void Link::pauseThenConnect(int ms) {
  m_state = State::Pausing;
  m_pauseTimer.start(timing::scaledMs(ms));
}

void Link::settle() {
  // This connection lasts: whoever held the receiver has let it go.
  m_shortCloses = 0;
  if (std::exchange(m_taken, false)) Q_EMIT connectionSettled();
}

void Link::onSocketEnded() {
  if (!m_socket || m_state != State::Connected) return;
  if (m_writing) {
    // Seen inside write(): the writer reports the failure first, then the end is handled.
    QMetaObject::invokeMethod(
        this,
        [this, s = QPointer<QTcpSocket>(m_socket)] {
          if (s && s == m_socket) onSocketEnded();
        },
        Qt::QueuedConnection);
    return;
  }
  const bool ended = m_socket->error() == QAbstractSocket::RemoteHostClosedError;
  connectionEnded(ended ? LinkLoss::Ended : LinkLoss::NoAnswer);
}

void Link::connectionEnded(LinkLoss why) {
  // What came before the end is handed on first.
  handOnFrames();
  if (!m_socket || m_state != State::Connected) return;  // a receiver of the frames closed or restarted it
  const bool brief = m_lived.elapsed() < timing::scaledMs(timing::kShortConnectionMs);
  trace::note(
      QStringLiteral("connection ended after %1 ms: %2")
          .arg(m_lived.elapsed())
          .arg(why == LinkLoss::Ended ? QStringLiteral("closed by the receiver") : QStringLiteral("no answer")));
  // One that lasted has settled, even where its timer had not yet said so.
  if (!brief && m_settleTimer.isActive()) settle();
  dropSocket();
  ++m_renewals;
  m_state = State::Idle;
  // Ended right after it was made: how the receiver drops the older client when another connects.
  const bool takenLike = why == LinkLoss::Ended && brief && !m_closing;
  if (m_giveUpWhenTaken) {
    m_active = false;
    if (takenLike) {
      if (!std::exchange(m_taken, true)) Q_EMIT connectionTaken(0);
    } else {
      Q_EMIT connectionLost(why);
    }
    Q_EMIT disconnected();
    return;
  }
  if (!takenLike) {
    if (!brief) m_shortCloses = 0;
    Q_EMIT connectionLost(why);
    Q_EMIT disconnected();
    connectNow();
    return;
  }
  const int backoff = reconnectPauseMs(++m_shortCloses);
  if (backoff == 0) {
    // The first: a link that broke once comes back at once.
    Q_EMIT connectionLost(why);
    Q_EMIT disconnected();
    connectNow();
    return;
  }
  m_taken = true;
  Q_EMIT connectionTaken(backoff);
  Q_EMIT disconnected();
  if (m_active && !m_closing && m_state == State::Idle) pauseThenConnect(backoff);
}

void Link::readInput() {
  if (!m_socket || m_state != State::Connected) return;
  const std::uint64_t dropped = m_cutter.droppedCount();
  for (;;) {
    // Frames of the last read still being handled up the stack keep its buffer: this read takes another
    // (rather than a copy of it, which is what writing into a shared one would make).
    if (!m_readBuffer.isDetached() || m_readBuffer.size() < kReadBytes)
      m_readBuffer = QByteArray(kReadBytes, Qt::Uninitialized);
    const qint64 got = m_socket->read(m_readBuffer.data(), kReadBytes);
    if (got > 0) m_cutter.push(m_readBuffer, got, m_pending);
    if (got < 0) {
      // An unbuffered socket reports the end only here, with the error it met.
      if (m_cutter.droppedCount() != dropped) trace::note(QStringLiteral("frame length out of range: input dropped"));
      onSocketEnded();
      return;
    }
    if (got < kReadBytes) break;
  }
  if (m_cutter.droppedCount() != dropped) trace::note(QStringLiteral("frame length out of range: input dropped"));
  // A payload must go on arriving within the read time-out: measured from the last input, with a timer
  // that is not restarted for every read.
  if (m_cutter.awaitingPayload()) {
    m_lastInput.start();
    if (!m_stallTimer.isActive()) m_stallTimer.start(timing::scaledLinkTimeoutMs(m_settings.readTimeoutMs));
  }
  // Handed on at once. A receiver may run a nested event loop (a message box): the socket's next input is
  // read in there (an unbuffered socket's read enables its notifier again), and handed on from there.
  if (!m_pending.empty()) handOnFrames();
}

void Link::handOnFrames() {
  // A receiver may run a nested event loop in which further input is read: every frame is handed on once,
  // in order, from whichever call gets to it.
  while (!m_pending.empty()) {
    const FrameSlice f = std::move(m_pending.front());
    m_pending.pop_front();
    Q_EMIT frameReceived(f.view());
  }
}

void Link::payloadStalled() {
  if (!m_socket || m_state != State::Connected || !m_cutter.awaitingPayload()) return;
  const qint64 timeoutMs = timing::scaledLinkTimeoutMs(m_settings.readTimeoutMs);
  if (m_lastInput.elapsed() < timeoutMs) {
    m_stallTimer.start(int(timeoutMs - m_lastInput.elapsed()) + 1);
    return;
  }
  // Input that waits unread is this thread's delay, not the receiver's: it is read now (and restarts the
  // time-out when it continues the payload).
  QPointer<QTcpSocket> s = m_socket;
  if (s->waitForReadyRead(0) || !s || s != m_socket || m_state != State::Connected) return;
  if (m_stallTimer.isActive() || !m_cutter.awaitingPayload()) return;
  trace::note(QStringLiteral("payload stalled"));
  connectionEnded(LinkLoss::NoAnswer);
}

void Link::activate() {
  m_active = true;
  if (m_state == State::Idle) connectNow();
}

void Link::deactivate() {
  m_active = false;
  const bool wasConnected = m_state == State::Connected;
  if (m_state == State::Connecting && m_startup) return;  // the start-up attempt reports its own outcome
  dropSocket();
  m_state = State::Idle;
  if (wasConnected) Q_EMIT disconnected();
}

void Link::restartConnection() {
  if (m_state != State::Connected) return;
  dropSocket();
  m_state = State::Idle;
  Q_EMIT disconnected();
  connectNow();
}

void Link::beginClose() {
  m_closing = true;
  m_active = false;
  m_startup = false;
  const bool wasConnected = m_state == State::Connected;
  dropSocket();
  m_state = State::Idle;
  if (wasConnected) Q_EMIT disconnected();
}

void Link::writeFailed() {
  // Said at once: the socket's own report of the end is handled only after the operation has seen the
  // failed write. Whoever listens says it once.
  if (!m_giveUpWhenTaken || m_state != State::Connected) return;
  if (m_lived.elapsed() < timing::scaledMs(timing::kShortConnectionMs)) {
    if (!std::exchange(m_taken, true)) Q_EMIT connectionTaken(0);
  }
}

bool Link::write(const QByteArray& bytes) {
  if (!m_socket || m_state != State::Connected) return false;
  if (bytes.isEmpty()) return true;
  const QScopedValueRollback<bool> writing(m_writing, true);
  QPointer<QTcpSocket> s = m_socket;
  if (s->write(bytes) != bytes.size()) {
    onSocketEnded();  // handled once the writer has seen the failure
    return false;
  }
  // What the system did not take at once goes as soon as it can.
  if (s->bytesToWrite() > 0) s->flush();
  return s && s->state() == QAbstractSocket::ConnectedState;
}

}  // namespace vkt
