#include "link/link.h"

#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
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
  dropOwnerReader();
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
  wakeReceiveThread();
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
  wakeReceiveThread();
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
        if (readFrames(c, lived) == PassEnd::ClosedByReceiver && !L.m_closing.load()) receiverClosed(lived);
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

ReceiveThread::PassEnd ReceiveThread::readFrames(const std::shared_ptr<LinkClient>& client, qint64& livedMs) {
  Link& L = m_link;
  QElapsedTimer lived;
  lived.start();
  const PassEnd end = platform::kOwnerThreadReads ? watchOwnerRead(client, lived) : readHere(*client, lived);
  if (end == PassEnd::Stopped) return end;
  if (end == PassEnd::ClosedByReceiver && L.m_giveUpWhenTaken.load() && !L.m_closing.load()) {
    // Said before the loss itself, so that an operation ending on the loss ends with its cause known.
    L.m_linkActive.store(false);
    if (!L.m_taken.exchange(true)) Q_EMIT L.connectionTaken(0);
  }
  // The connection ended or broke: close it (the reader drops its buffered input with the pass), and
  // renew the client unless the window closes.
  client->disconnect();
  if (!L.m_closing.load()) L.renewClient();
  livedMs = lived.elapsed();
  return end;
}

void ReceiveThread::connectionLasts(const QElapsedTimer& lived) {
  if (m_shortCloses > 0 && lived.elapsed() >= timing::scaledMs(timing::kShortConnectionMs)) {
    // This connection lasts: whoever held the receiver has let it go.
    m_shortCloses = 0;
    if (m_link.m_taken.exchange(false)) Q_EMIT m_link.connectionSettled();
  }
}

namespace {
qint64 steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// The link's thread reads this connection; here the pass is watched: the end the reader saw, a stop
// asked for, a frame whose payload stalls for the read time-out, a connection that lasts.
ReceiveThread::PassEnd ReceiveThread::watchOwnerRead(const std::shared_ptr<LinkClient>& client,
                                                     const QElapsedTimer& lived) {
  Link& L = m_link;
  const qint64 stallMs = timing::scaledLinkTimeoutMs(L.m_settings.readTimeoutMs);
  const qint64 pollMs = timing::scaledMs(timing::kPollMs);
  quint64 pass = 0;
  {
    std::lock_guard lock(L.m_passMutex);
    pass = ++L.m_passId;
    L.m_passState = Link::PassState::Reading;
    L.m_partialSinceMs = -1;
  }
  // Queued behind the connect notification, so the frames follow it.
  QMetaObject::invokeMethod(&L, [&L, pass, client] { L.beginOwnerRead(pass, client); }, Qt::QueuedConnection);
  auto stopAsked = [&] { return isInterruptionRequested() || L.m_closing.load() || !L.m_linkActive.load(); };
  std::unique_lock lock(L.m_passMutex);
  auto over = [&](PassEnd end) {
    L.m_passState = Link::PassState::Over;
    return end;
  };
  bool readerBehind = false;
  for (;;) {
    qint64 wait = pollMs;
    if (L.m_partialSinceMs >= 0 && !readerBehind)
      wait = std::clamp<qint64>(L.m_partialSinceMs + stallMs - steadyMs(), 1, pollMs);
    L.m_passCv.wait_for(lock, std::chrono::milliseconds(wait),
                        [&] { return L.m_passState != Link::PassState::Reading || stopAsked(); });
    if (L.m_passState == Link::PassState::Closed) {
      over(PassEnd::ClosedByReceiver);
      lock.unlock();
      connectionLasts(lived);  // first, as after every read: one that lasted has settled before it ends
      return PassEnd::ClosedByReceiver;
    }
    if (L.m_passState != Link::PassState::Reading || stopAsked()) return over(PassEnd::Stopped);
    lock.unlock();
    connectionLasts(lived);
    // A payload stalls when nothing came for the read time-out; input waiting unread is the reader's
    // delay, not the receiver's.
    const bool partial = [&] {
      std::lock_guard l(L.m_passMutex);
      return L.m_partialSinceMs >= 0 && steadyMs() - L.m_partialSinceMs >= stallMs;
    }();
    readerBehind = partial && client->readable();
    lock.lock();
    if (partial && !readerBehind && L.m_passState == Link::PassState::Reading && L.m_partialSinceMs >= 0 &&
        steadyMs() - L.m_partialSinceMs >= stallMs)
      return over(PassEnd::Broken);  // payload stalled
  }
}

// The receive thread reads: each frame is queued to the link's thread.
ReceiveThread::PassEnd ReceiveThread::readHere(LinkClient& client, const QElapsedTimer& lived) {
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
    if (isInterruptionRequested() || L.m_closing.load()) return PassEnd::Stopped;
    if (!L.m_linkActive.load()) return PassEnd::Stopped;  // deactivated: the loop disconnects
    connectionLasts(lived);
    if (r == LinkClient::ReadResult::Timeout) {
      if (cutter.awaitingPayload()) return PassEnd::Broken;  // payload stalled
      continue;
    }
    if (r == LinkClient::ReadResult::Closed) return PassEnd::ClosedByReceiver;
    cutter.push(buf, got, frames);
    // Receivers live on the link's thread, so each frame is queued there; the bytes are shared, not copied.
    for (auto& f : frames) Q_EMIT L.frameReceived(std::move(f));
    frames.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// Reading on the link's thread

void Link::wakeReceiveThread() {
  { std::lock_guard lock(m_passMutex); }
  m_passCv.notify_all();
}

void Link::beginOwnerRead(quint64 pass, const std::shared_ptr<LinkClient>& c) {
  {
    std::lock_guard lock(m_passMutex);
    if (pass != m_passId || m_passState != PassState::Reading) return;  // that pass is over already
  }
  dropOwnerReader();
  m_readPass = pass;
  if (c->handle() == platform::kNoSocket) {
    finishOwnerRead(PassState::Closed);
    return;
  }
  m_readClient = c;
  m_notifier = new QSocketNotifier(c->handle(), QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &Link::ownerRead);
}

void Link::dropOwnerReader() {
  if (m_notifier) {
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();  // it may be the one whose signal runs now
    m_notifier = nullptr;
  }
  m_readClient.reset();
  m_cutter.clear();
}

void Link::finishOwnerRead(PassState state) {
  {
    std::lock_guard lock(m_passMutex);
    if (m_passId == m_readPass && m_passState == PassState::Reading) m_passState = state;
  }
  m_passCv.notify_all();
  dropOwnerReader();
}

void Link::ownerRead() {
  if (!m_notifier) return;
  {
    std::lock_guard lock(m_passMutex);
    if (m_passId != m_readPass || m_passState != PassState::Reading) {
      // The receive thread ended this pass; whatever is left unread belongs to the next.
      dropOwnerReader();
      return;
    }
  }
  // All that is there in one read: the receiver sends a recording's blocks 64 KiB at a time.
  if (m_readBuffer.isEmpty()) m_readBuffer.resize(kOwnerReadBytes);
  char* buf = m_readBuffer.data();
  int got = 0;
  const auto r = m_readClient->readNow(buf, int(m_readBuffer.size()), got);
  if (m_closing.load() || !m_linkActive.load()) {
    finishOwnerRead(PassState::Stopped);  // deactivated: the receive thread's loop disconnects
  } else if (r == LinkClient::ReadResult::Closed) {
    finishOwnerRead(PassState::Closed);
  } else if (r == LinkClient::ReadResult::Data) {
    m_cutter.push(buf, got, m_cut);
    for (auto& f : m_cut) m_pending.push_back(std::move(f));
    m_cut.clear();
    std::lock_guard lock(m_passMutex);
    if (m_passId == m_readPass) m_partialSinceMs = m_cutter.awaitingPayload() ? steadyMs() : -1;
  }
  // A receiver may run a nested event loop (a message box) in which further input is read: every
  // frame is handed on once, in order, from whichever call gets to it.
  while (!m_pending.empty()) {
    QByteArray f = std::move(m_pending.front());
    m_pending.pop_front();
    Q_EMIT frameReceived(f);
  }
}

}  // namespace vkt
