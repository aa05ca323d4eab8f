#include "link/link.h"

#include <vector>

#include "link/framing.h"

namespace vkt {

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

void Link::beginClose() {
  m_closing.store(true);
  m_linkActive.store(false);
  auto c = client();
  if (c->connected()) {
    c->disconnect();
    if (m_thread) m_thread->requestInterruption();
  }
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
        readFrames(*c);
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
    } catch (...) {
      if (!L.m_closing.load()) L.renewClient();
      pause(timing::kReconnectPauseMs);
    }
  }
  L.client()->disconnect();
}

void ReceiveThread::readFrames(LinkClient& client) {
  Link& L = m_link;
  FrameCutter cutter;
  std::vector<QByteArray> frames;
  char buf[16384];
  // Stay in this pass while the connection lives; a partial frame must complete within the read
  // time-out, otherwise the connection counts as broken.
  for (;;) {
    const int wait = cutter.awaitingPayload() ? timing::scaledLinkTimeoutMs(L.m_settings.readTimeoutMs)
                                              : timing::scaledMs(timing::kPollMs);
    int got = 0;
    const auto r = client.read(buf, int(sizeof buf), wait, got);
    if (isInterruptionRequested() || L.m_closing.load()) return;
    if (!L.m_linkActive.load()) return;  // deactivated: the loop disconnects
    if (r == LinkClient::ReadResult::Timeout) {
      if (cutter.awaitingPayload()) break;  // payload stalled
      continue;
    }
    if (r == LinkClient::ReadResult::Closed) break;
    cutter.push(buf, got, frames);
    // Receivers live on the GUI thread, so each frame is queued there; the bytes are shared, not copied.
    for (auto& f : frames) Q_EMIT L.frameReceived(std::move(f));
    frames.clear();
  }
  // Read error: drop the buffered input, close, and renew the client unless the window closes.
  cutter.clear();
  client.disconnect();
  if (!L.m_closing.load()) L.renewClient();
}

}  // namespace vkt
