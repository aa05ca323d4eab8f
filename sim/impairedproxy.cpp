/*
 * Relays TCP bytes between a connecting program and a receiver port on the local host, imitating a
 * slow, uneven radio link on the way. Bytes read from one socket are queued with a delivery time,
 * and a 1 ms timer then writes them to the other socket as delay, stalls, rate and piece size
 * allow. Sockets, timer and queues belong to a worker on its own thread. Other threads reach it
 * through blocking queued calls, which would deadlock if made from the proxy thread itself; the
 * byte counters are read directly. One connection is served at a time, and a newer one replaces
 * it.
 */
#include "impairedproxy.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <deque>

#include "sockets.h"

namespace vktsim {

namespace {

// One direction: chunks wait for their delivery time, then leave at the capped rate in pieces.
struct Pipe {
  struct Chunk {
    qint64 due;  // ms on the proxy clock
    QByteArray bytes;
  };
  std::deque<Chunk> queue;
  // Delivery time of the newest chunk, the floor for the next one.
  qint64 lastDue = 0;
  // Nothing leaves before this clock time, though chunks still queue up.
  qint64 stalledUntil = 0;
  double credit = 0;  // bytes the rate allows now
  qint64 lastTick = 0;
  // Atomic because callers read it while the proxy thread adds to it.
  std::atomic<std::uint64_t> forwarded{0};
};

}  // namespace

// Pipe 0 carries program to receiver, pipe 1 the way back.
class ProxyWorker : public QObject {
 public:
  ProxyWorker(quint16 target, const WlanProfile& p) : m_target(target), m_profile(p), m_rng(p.seed) {
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { pump(); });
  }

  // Returns the port really bound, or 0 when listening failed.
  quint16 listen(quint16 port, const QHostAddress& address) {
    m_server = new Listener(this);
    QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    return m_server->listen(address, port) ? m_server->serverPort() : 0;
  }

  void accept() {
    while (QTcpSocket* s = m_server->nextPendingConnection()) {
      closeBoth();
      m_program = s;
      m_receiver = new QTcpSocket(this);
      m_receiver->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      m_program->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      // Leftovers of the previous connection must not reach the new one. Stall times and rate
      // credit carry over.
      m_pipes[0].queue.clear();
      m_pipes[1].queue.clear();
      // A replaced socket may still signal, so each handler first checks that its socket is the
      // current one.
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
    for (QTcpSocket* s : {m_program.data(), m_receiver.data()}) closeInOrder(s);
    m_program = nullptr;
    m_receiver = nullptr;
  }

  void enqueue(int dir, const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    Pipe& p = m_pipes[dir];
    // Uniform and inclusive: a jitter of 5 draws 0 to 10 and gives -5 to +5.
    const int j = m_profile.jitterMs > 0 ? int(m_rng.bounded(2 * m_profile.jitterMs + 1)) - m_profile.jitterMs : 0;
    const int delay = dir == 1 && m_profile.delayBackMs >= 0 ? m_profile.delayBackMs : m_profile.delayMs;
    // Jitter must not reorder a TCP stream. With delay 10, a chunk read at 100 with +5 is due at
    // 115; one read at 103 with -5 would be due at 108 and is held to 115.
    const qint64 due = std::max(p.lastDue, m_clock.elapsed() + std::max(0, delay + j));
    p.lastDue = due;
    p.queue.push_back({due, bytes});
    if (!m_timer.isActive()) m_timer.start(1);
  }

  void pump() {
    const qint64 now = m_clock.elapsed();
    if (m_profile.spikeEveryMs > 0) {
      // 0 means no spike is planned yet, so the first tick plans one instead of stalling at once.
      if (m_nextSpike == 0) m_nextSpike = now + nextSpikeGap();
      if (now >= m_nextSpike) {
        const int held =
            m_profile.spikeMinMs + int(m_rng.bounded(std::max(1, m_profile.spikeMaxMs - m_profile.spikeMinMs + 1)));
        // A spike holds both directions, and never shortens a longer stall already running.
        for (Pipe& p : m_pipes) p.stalledUntil = std::max(p.stalledUntil, now + held);
        m_nextSpike = now + held + nextSpikeGap();
      }
    }
    bool pending = false;
    for (int dir = 0; dir < 2; ++dir) {
      Pipe& p = m_pipes[dir];
      QTcpSocket* out = dir == 0 ? m_receiver.data() : m_program.data();
      // At 1000000 bytes per second each millisecond earns 1000 bytes, capped at 2000. At 100000
      // two ticks would be 200, so the floor of 1460 applies.
      if (m_profile.bytesPerSecond > 0) {
        // Idle time banks at most two ticks' worth: a link does not send faster after a pause.
        p.credit = std::min(p.credit + double(now - p.lastTick) * m_profile.bytesPerSecond / 1000.0,
                            std::max(1460.0, m_profile.bytesPerSecond * 2 / 1000.0));
      }
      p.lastTick = now;
      // Due times never decrease along the queue, so checking the front chunk is enough.
      while (!p.queue.empty() && out && now >= p.stalledUntil && p.queue.front().due <= now) {
        Pipe::Chunk& c = p.queue.front();
        qsizetype n = c.bytes.size();
        if (m_profile.segment > 0) n = std::min<qsizetype>(n, m_profile.segment);
        if (m_profile.bytesPerSecond > 0) {
          if (p.credit < 1) break;
          n = std::min<qsizetype>(n, qsizetype(p.credit));
          p.credit -= double(n);
        }
        out->write(c.bytes.constData(), n);
        out->flush();
        p.forwarded += std::uint64_t(n);
        // An unsent rest stays in front and keeps its past due time, so it goes next and order
        // holds.
        c.bytes.remove(0, n);
        if (c.bytes.isEmpty()) p.queue.pop_front();
        if (m_profile.segment > 0) break;  // one piece per tick: separate segments
      }
      pending = pending || !p.queue.empty();
    }
    // The timer runs on while bytes wait for their time, a stall or credit; enqueue() restarts it.
    if (!pending) m_timer.stop();
  }

  // Between half and one and a half times the mean gap.
  qint64 nextSpikeGap() {
    return m_profile.spikeEveryMs / 2 + qint64(m_rng.bounded(std::max(1, m_profile.spikeEveryMs)));
  }

  quint16 m_target;
  WlanProfile m_profile;
  qint64 m_nextSpike = 0;
  QRandomGenerator m_rng;
  QElapsedTimer m_clock;
  // As a child of the worker, the timer moves to the proxy thread with it.
  QTimer m_timer{this};
  Listener* m_server = nullptr;
  QPointer<QTcpSocket> m_program, m_receiver;
  Pipe m_pipes[2];
};

ImpairedProxy::ImpairedProxy(quint16 targetPort, const WlanProfile& profile) {
  m_thread.setObjectName(QStringLiteral("wlanproxy"));
  m_thread.start();
  m_worker = new ProxyWorker(targetPort, profile);
  m_worker->moveToThread(&m_thread);
}

// Sockets and timer must go on their own thread, so the worker is deleted there while its event
// loop still runs; only then is the thread stopped.
ImpairedProxy::~ImpairedProxy() {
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

quint16 ImpairedProxy::start(quint16 port, const QHostAddress& address) {
  quint16 actual = 0;
  QMetaObject::invokeMethod(
      m_worker, [&] { actual = m_worker->listen(port, address); }, Qt::BlockingQueuedConnection);
  return actual;
}

// Takes "good", "bad", or a round trip in ms with an optional rate in kB/s. "15:500" gives 7 ms
// out, 8 ms back and 500000 bytes per second; "15" has no rate limit. Empty text or an empty rate,
// as in "15:", gives nullopt.
std::optional<WlanProfile> parseWlanProfile(const QString& text) {
  WlanProfile p;
  if (text == QLatin1String("good")) {
    p.delayMs = 1;
    p.delayBackMs = 2;
    p.jitterMs = 0;
    p.bytesPerSecond = 2500e3;
    return p;
  }
  if (text == QLatin1String("bad")) {
    p.delayMs = 10;
    p.delayBackMs = 10;
    p.jitterMs = 5;
    p.bytesPerSecond = 1000e3;
    p.spikeEveryMs = 2000;
    return p;
  }
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.isEmpty() || parts.size() > 2) return std::nullopt;
  bool ok = false;
  const int rtt = parts.at(0).toInt(&ok);
  if (!ok || rtt < 0 || rtt > 10000) return std::nullopt;
  p.delayMs = rtt / 2;
  // The remainder, not a second half, so an odd round trip keeps its full length.
  p.delayBackMs = rtt - rtt / 2;
  p.jitterMs = 0;
  p.bytesPerSecond = 0;
  if (parts.size() == 2) {
    const double kbps = parts.at(1).toDouble(&ok);
    if (!ok || kbps <= 0 || kbps > 1e7) return std::nullopt;
    p.bytesPerSecond = kbps * 1000;
  }
  return p;
}

QString describeWlanProfile(const WlanProfile& p) {
  QString text = QStringLiteral("round trip %1 ms").arg(p.roundTripMs());
  if (p.jitterMs > 0) text += QStringLiteral(" +- %1 ms").arg(p.jitterMs);
  text += p.bytesPerSecond > 0 ? QStringLiteral(", %1 kB/s").arg(p.bytesPerSecond / 1000)
                               : QStringLiteral(", no rate limit");
  if (p.spikeEveryMs > 0)
    text += QStringLiteral(", spikes of %1 to %2 ms about every %3 s")
                .arg(p.spikeMinMs)
                .arg(p.spikeMaxMs)
                .arg(p.spikeEveryMs / 1000.0);
  return text;
}

void ImpairedProxy::stall(Direction d, int ms) {
  QMetaObject::invokeMethod(
      m_worker,
      [this, d, ms] {
        // Replaces the current stall, so a smaller value shortens it and 0 ends it.
        m_worker->m_pipes[d == Direction::ToReceiver ? 0 : 1].stalledUntil = m_worker->m_clock.elapsed() + ms;
        if (!m_worker->m_timer.isActive()) m_worker->m_timer.start(1);
      },
      Qt::BlockingQueuedConnection);
}

// A running total over all connections, counted when bytes are handed to the outgoing socket.
std::uint64_t ImpairedProxy::forwarded(Direction d) const {
  return m_worker->m_pipes[d == Direction::ToReceiver ? 0 : 1].forwarded.load();
}

}  // namespace vktsim
