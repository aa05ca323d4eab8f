/*
 * Sits between a program and a receiver port on the local host and passes bytes both ways with the
 * delay, jitter, rate cap, segment size and stalls of a profile. Incoming bytes are queued with a
 * due time, and a 1 ms timer moves what is due to the other socket. The sockets, queues and timer
 * belong to a worker on its own thread; ImpairedProxy reaches them through blocking calls, except
 * for the forwarded counters, which are atomic and read directly.
 */
#include "impairedproxy.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <deque>

namespace vktsim {

namespace {

// One direction: chunks wait for their delivery time, then leave at the capped rate in pieces.
struct Pipe {
  struct Chunk {
    qint64 due;  // ms on the proxy clock
    QByteArray bytes;
  };
  std::deque<Chunk> queue;
  // Due time of the newest chunk, the lower limit for the next one.
  qint64 lastDue = 0;
  qint64 stalledUntil = 0;
  double credit = 0;  // bytes the rate allows now
  qint64 lastTick = 0;
  std::atomic<std::uint64_t> forwarded{0};
};

}  // namespace

class ProxyWorker : public QObject {
 public:
  ProxyWorker(quint16 target, const WlanProfile& p) : m_target(target), m_profile(p), m_rng(p.seed) {
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { pump(); });
  }

  // Creates the server here rather than in the constructor, so that it belongs to the worker's
  // thread. Port 0 lets the system pick a free port, and a result of 0 means that listening
  // failed.
  quint16 listen() {
    m_server = new QTcpServer(this);
    QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
  }

  void accept() {
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
      // One connection at a time: a new one replaces the current pair, and the queues are emptied
      // so that old bytes don't reach the new peers.
      closeBoth();
      m_program = s;
      m_receiver = new QTcpSocket(this);
      m_receiver->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      m_program->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      m_pipes[0].queue.clear();
      m_pipes[1].queue.clear();
      QObject::connect(m_program, &QTcpSocket::readyRead, this, [this, s] {
        if (s == m_program) enqueue(0, s->readAll());
      });
      QObject::connect(m_receiver, &QTcpSocket::readyRead, this, [this, r = m_receiver] {
        if (r == m_receiver) enqueue(1, r->readAll());
      });
      QObject::connect(m_program, &QTcpSocket::disconnected, this, [this, s] {
        if (s == m_program) closeBoth();
      });
      QObject::connect(m_receiver, &QTcpSocket::disconnected, this, [this, r = m_receiver] {
        if (r == m_receiver) closeBoth();
      });
      m_receiver->connectToHost(QHostAddress::LocalHost, m_target);
    }
  }

  void closeBoth() {
    for (QTcpSocket* s : {m_program.data(), m_receiver.data()}) {
      if (!s) continue;
      // Disconnecting first matters, because abort() can emit disconnected, which would call this
      // method again. The sockets are deleted later since this may run inside one of their own
      // signals.
      s->disconnect(this);
      s->abort();
      s->deleteLater();
    }
    m_program = nullptr;
    m_receiver = nullptr;
  }

  void enqueue(int dir, const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    Pipe& p = m_pipes[dir];
    // Uniform over both signs: a jitter of 5 draws 0 to 10 and shifts it to -5 to 5.
    const int j = m_profile.jitterMs > 0 ? int(m_rng.bounded(2 * m_profile.jitterMs + 1)) - m_profile.jitterMs : 0;
    // Jitter must not reorder a byte stream. If the last chunk is due at 120 and this one works
    // out at 115, it also waits until 120.
    const qint64 due = std::max(p.lastDue, m_clock.elapsed() + std::max(0, m_profile.delayMs + j));
    p.lastDue = due;
    p.queue.push_back({due, bytes});
    if (!m_timer.isActive()) m_timer.start(1);
  }

  void pump() {
    const qint64 now = m_clock.elapsed();
    bool pending = false;
    for (int dir = 0; dir < 2; ++dir) {
      Pipe& p = m_pipes[dir];
      QTcpSocket* out = dir == 0 ? m_receiver.data() : m_program.data();
      if (m_profile.bytesPerSecond > 0) {
        // Credit grows with time up to 10 ms worth of data, or 64 bytes if that is more, so an
        // idle spell can't save up a long burst. At 100000 bytes per second that is 100 bytes per
        // ms and at most 1000.
        p.credit = std::min(p.credit + double(now - p.lastTick) * m_profile.bytesPerSecond / 1000.0,
                            std::max(64.0, m_profile.bytesPerSecond / 100.0));
      }
      p.lastTick = now;
      while (!p.queue.empty() && out && now >= p.stalledUntil && p.queue.front().due <= now) {
        Pipe::Chunk& c = p.queue.front();
        qsizetype n = c.bytes.size();
        if (m_profile.segment > 0) n = std::min<qsizetype>(n, m_profile.segment);
        if (m_profile.bytesPerSecond > 0) {
          if (p.credit < 1) break;
          // Only whole bytes leave, and the fraction stays in the credit for the next tick.
          n = std::min<qsizetype>(n, qsizetype(p.credit));
          p.credit -= double(n);
        }
        out->write(c.bytes.constData(), n);
        out->flush();
        p.forwarded += std::uint64_t(n);
        c.bytes.remove(0, n);
        if (c.bytes.isEmpty()) p.queue.pop_front();
        if (m_profile.segment > 0) break;  // one piece per tick: separate segments
      }
      pending = pending || !p.queue.empty();
    }
    // With both queues empty the timer rests until enqueue() or stall() starts it again; a stalled
    // queue keeps it running.
    if (!pending) m_timer.stop();
  }

  quint16 m_target;
  WlanProfile m_profile;
  QRandomGenerator m_rng;
  QElapsedTimer m_clock;
  // Being a child of the worker, the timer moves to the other thread along with it.
  QTimer m_timer{this};
  QTcpServer* m_server = nullptr;
  QPointer<QTcpSocket> m_program, m_receiver;
  Pipe m_pipes[2];
};

ImpairedProxy::ImpairedProxy(quint16 targetPort, const WlanProfile& profile) {
  m_thread.setObjectName(QStringLiteral("wlanproxy"));
  m_thread.start();
  m_worker = new ProxyWorker(targetPort, profile);
  m_worker->moveToThread(&m_thread);
}

ImpairedProxy::~ImpairedProxy() {
  // The sockets and the timer have to be destroyed on the thread they live on, while its event
  // loop still runs, so this comes before quit(). Like the other blocking calls, it would deadlock
  // if made from the worker's thread.
  QMetaObject::invokeMethod(
      m_worker,
      [w = m_worker] {
        w->closeBoth();
        delete w;
      },
      Qt::BlockingQueuedConnection);
  m_thread.quit();
  m_thread.wait();
}

quint16 ImpairedProxy::start() {
  quint16 port = 0;
  QMetaObject::invokeMethod(m_worker, [&] { port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
  return port;
}

void ImpairedProxy::stall(Direction d, int ms) {
  QMetaObject::invokeMethod(
      m_worker,
      [this, d, ms] {
        // Counts from now and replaces an earlier stall instead of adding to it. Bytes go on
        // queueing meanwhile and leave once it is over.
        m_worker->m_pipes[d == Direction::ToReceiver ? 0 : 1].stalledUntil = m_worker->m_clock.elapsed() + ms;
        if (!m_worker->m_timer.isActive()) m_worker->m_timer.start(1);
      },
      Qt::BlockingQueuedConnection);
}

std::uint64_t ImpairedProxy::forwarded(Direction d) const {
  return m_worker->m_pipes[d == Direction::ToReceiver ? 0 : 1].forwarded.load();
}

}  // namespace vktsim
