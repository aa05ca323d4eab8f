#include "link/link.h"

#include <QElapsedTimer>
#include <algorithm>
#include <exception>
#include <vector>

#include "common/trace.h"
#include "link/framing.h"

namespace vkt {

int reconnectPauseMs(int shortCloses) {
  if (shortCloses < 2) return 0;
  int pause = timing::kBackoffFirstMs;
  for (int i = 2; i < shortCloses && pause < timing::kBackoffMaxMs; ++i) pause *= 2;
  return std::min(pause, timing::kBackoffMaxMs);
}

// ---------------------------------------------------------------------------------------------
// Link

Link::Link(const LinkSettings& settings, QObject* parent) : QObject(parent), m_settings(settings) {
  m_client = makeClient();
}

Link::~Link() {
  m_closing.store(true);
  m_linkActive.store(false);
  // The receive thread would otherwise notice only after its next read time-out.
  client()->wake();
  stopThread();
  std::lock_guard lock(m_clientMutex);
  m_client.reset();
}

std::shared_ptr<LinkClient> Link::makeClient() {
  // The notifications fire on whichever thread connects or disconnects; receivers on the GUI thread get
  // them queued, in order with the frames.
  return std::make_shared<LinkClient>(m_settings, [this] { Q_EMIT connected(); }, [this] { Q_EMIT disconnected(); });
}

std::shared_ptr<LinkClient> Link::client() const {
  std::lock_guard lock(m_clientMutex);
  return m_client;
}

void Link::renewClient() {
  auto fresh = makeClient();
  std::shared_ptr<LinkClient> old;
  {
    std::lock_guard lock(m_clientMutex);
    old = std::exchange(m_client, std::move(fresh));
  }
  ++m_renewals;
  // `old` is freed here, or later by whichever thread still holds it.
}

bool Link::isConnected() const { return client()->connected(); }

bool Link::receiveThreadRunning() const { return m_thread && !m_thread->isFinished(); }

void Link::startThread(bool firstConnect) {
  stopThread();
  m_thread = new ReceiveThread(*this, firstConnect);
  m_thread->start(QThread::HighPriority);
}

void Link::stopThread() {
  if (!m_thread) return;
  m_thread->requestInterruption();
  m_thread->wait();
  m_thread->joined();
  delete m_thread;
  m_thread = nullptr;
}

void Link::start() {
  m_closing.store(false);
  startThread(true);
}

bool Link::startBlocking() {
  m_closing.store(false);
  if (!client()->connect(&m_closing)) return false;
  m_linkActive.store(true);
  startThread(false);
  return true;
}

void Link::activate() {
  m_linkActive.store(true);
  if (!receiveThreadRunning()) startThread(false);
}

void Link::restartConnection() {
  // The reader wakes to a closed connection, renews the client and connects again.
  auto c = client();
  if (c->connected()) c->disconnect();
}

void Link::beginClose() {
  m_closing.store(true);
  m_linkActive.store(false);
  auto c = client();
  if (c->connected()) {
    c->disconnect();
    if (m_thread) m_thread->requestInterruption();
  }
}

void Link::writeFailed() {
  // Said at once, even when the reader has seen the end first: its report is queued and may come only
  // after the operation has ended. Whoever listens says it once.
  if (!m_giveUpWhenTaken.load()) return;
  m_taken.store(true);
  Q_EMIT connectionTaken(0);
}

bool Link::write(const QByteArray& bytes) {
  auto c = client();
  return c->write(bytes.constData(), bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Receive thread

ReceiveThread::ReceiveThread(Link& link, bool firstConnect) : m_link(link), m_firstConnect(firstConnect) {}

void ReceiveThread::pause(int ms) {
  // Sleep in short slices so that a termination request ends the pause quickly.
  QDeadlineTimer deadline(timing::scaledMs(ms));
  while (!deadline.hasExpired() && !isInterruptionRequested() && !m_link.m_closing.load())
    QThread::msleep(std::min<qint64>(10, std::max<qint64>(1, deadline.remainingTime())));
}

void ReceiveThread::run() {
  struct Done {
    std::atomic<bool>& flag;
    ~Done() { flag.store(true, std::memory_order_release); }
  } done{m_runDone};
  Link& L = m_link;
  if (m_firstConnect) {
    // The start-up connection attempt. The link is marked active only once it succeeded, before the loop runs.
    const bool ok = !L.m_closing.load() && L.client()->connect(&L.m_closing);
    if (ok && !L.m_closing.load()) L.m_linkActive.store(true);
    Q_EMIT L.startupFinished(ok);
    // A failed start leaves no receive thread, unless "Find WLAN Connection" activated the link meanwhile.
    if (!ok && !L.m_linkActive.load()) return;
  }
  while (!isInterruptionRequested()) {
    try {
      auto c = L.client();
      if (L.m_linkActive.load() && c->connected()) {
        qint64 lived = 0;
        if (readFrames(*c, lived) == PassEnd::ClosedByReceiver && !L.m_closing.load()) receiverClosed(lived);
        continue;
      }
      if (L.m_linkActive.load()) {
        if (L.m_closing.load()) {
          pause(timing::kReconnectPauseMs);
          continue;
        }
        if (!c->connect(&L.m_closing) && !L.m_closing.load()) {
          L.renewClient();
          pause(timing::kReconnectPauseMs);
        }
        continue;
      }
      if (!L.m_closing.load() && c->connected()) {
        c->disconnect();
      } else {
        pause(timing::kReconnectPauseMs);
      }
    } catch (const std::exception& e) {
      trace::note(QStringLiteral("receive thread: %1; the connection starts afresh").arg(QString::fromLocal8Bit(e.what())));
      if (!L.m_closing.load()) L.renewClient();
      pause(timing::kReconnectPauseMs);
    } catch (...) {
      trace::note(QStringLiteral("receive thread: unknown exception; the connection starts afresh"));
      if (!L.m_closing.load()) L.renewClient();
      pause(timing::kReconnectPauseMs);
    }
  }
  L.client()->disconnect();
}

// The receiver ended a connection. One that lasted is a link that broke now and then: reconnect at once.
// One ended right after it was made, again and again, is the receiver serving another program (it serves
// one and drops the older): back off instead of taking it back at once, which would drop the other, and
// so on without end.
void ReceiveThread::receiverClosed(qint64 livedMs) {
  Link& L = m_link;
  if (L.m_giveUpWhenTaken.load()) {
    L.m_linkActive.store(false);
    if (!L.m_taken.exchange(true)) Q_EMIT L.connectionTaken(0);
    return;
  }
  if (livedMs >= timing::scaledMs(timing::kShortConnectionMs)) {
    m_shortCloses = 0;
    return;
  }
  const int backoff = reconnectPauseMs(++m_shortCloses);
  if (backoff == 0) return;
  L.m_taken.store(true);
  Q_EMIT L.connectionTaken(backoff);
  pause(backoff);
}

ReceiveThread::PassEnd ReceiveThread::readFrames(LinkClient& client, qint64& livedMs) {
  Link& L = m_link;
  FrameCutter cutter;
  std::vector<QByteArray> frames;
  char buf[16384];
  QElapsedTimer lived;
  lived.start();
  const qint64 settledMs = timing::scaledMs(timing::kShortConnectionMs);
  PassEnd end = PassEnd::Broken;
  // Stay in this pass while the connection lives; a partial frame must complete within the read
  // time-out, otherwise the connection counts as broken.
  for (;;) {
    const int wait = cutter.awaitingPayload() ? timing::scaledLinkTimeoutMs(L.m_settings.readTimeoutMs)
                                              : timing::scaledMs(timing::kPollMs);
    int got = 0;
    const auto r = client.read(buf, int(sizeof buf), wait, got);
    if (isInterruptionRequested() || L.m_closing.load()) return PassEnd::Stopped;
    if (!L.m_linkActive.load()) return PassEnd::Stopped;  // deactivated: the loop disconnects
    if (m_shortCloses > 0 && lived.elapsed() >= settledMs) {
      // This connection lasts: whoever held the receiver has let it go.
      m_shortCloses = 0;
      if (L.m_taken.exchange(false)) Q_EMIT L.connectionSettled();
    }
    if (r == LinkClient::ReadResult::Timeout) {
      if (cutter.awaitingPayload()) break;  // payload stalled
      continue;
    }
    if (r == LinkClient::ReadResult::Closed) {
      end = PassEnd::ClosedByReceiver;
      // Said before the loss itself, so that an operation ending on the loss ends with its cause known.
      if (L.m_giveUpWhenTaken.load() && !L.m_closing.load()) {
        L.m_linkActive.store(false);
        if (!L.m_taken.exchange(true)) Q_EMIT L.connectionTaken(0);
      }
      break;
    }
    cutter.push(buf, got, frames);
    // Receivers live on the GUI thread, so each frame is queued there; the bytes are shared, not copied.
    for (auto& f : frames) Q_EMIT L.frameReceived(std::move(f));
    frames.clear();
  }
  // Read error: drop the buffered input, close, and renew the client unless the window closes.
  cutter.clear();
  client.disconnect();
  if (!L.m_closing.load()) L.renewClient();
  livedMs = lived.elapsed();
  return end;
}

}  // namespace vkt
