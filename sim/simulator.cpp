#include "simulator.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>
#include <memory>
#include <vector>

#include "link/framing.h"
#include "sockets.h"

namespace vktsim {

// One client's connection: its socket, its session of the protocol while another client's is in the device,
// and the sending side's running faults.
struct SimConnection {
  QPointer<QTcpSocket> socket;
  SimDevice::Session session;
  bool stalled = false;
  QByteArray splitQueue;
  QByteArray held;
  int heldCount = 0;
};

class SimServer : public QObject {
 public:
  SimServer() {
    QObject::connect(&m_splitTimer, &QTimer::timeout, this, [this] { writeNextPieces(); });
    // Logged before the answer goes out, so a test that saw the answer also sees the command.
    m_device.setCommandObserver([this](const QByteArray& cmd) {
      std::lock_guard lock(m_logMutex);
      m_commands.append(cmd);
      if (m_commands.size() > SimDevice::kCommandLogLimit)
        m_commands.remove(0, m_commands.size() - SimDevice::kCommandLogLimit / 2);
    });
    m_device.setSender([this](const QByteArray& p) { transmit(vkt::makeFrame(p)); });
    m_device.setScheduler([this](int ms, std::function<void()> f) {
      if (!m_several) {
        QTimer::singleShot(ms, this, std::move(f));
        return;
      }
      later(ms, std::move(f));
    });
  }

  quint16 listen(quint16 port, const QHostAddress& addr) {
    m_tcp = new Listener(this);
    QObject::connect(m_tcp, &QTcpServer::newConnection, this, [this] { accept(); });
    if (!m_tcp->listen(addr, port)) return 0;
    return m_tcp->serverPort();
  }

  void accept() {
    while (QTcpSocket* s = m_tcp->nextPendingConnection()) {
      if (m_refuse) {
        closeInOrder(s);
        continue;
      }
      if (!m_several) closeAll();  // one client: the newer connection takes the receiver
      auto owned = std::make_unique<SimConnection>();
      SimConnection* c = owned.get();
      c->socket = s;
      m_connectionsOpen.push_back(std::move(owned));
      ++m_connections;
      m_clientConnected = true;
      s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      if (!m_several) {
        // The device's own running state serves the only client.
        m_device.resetConnection();
        m_loaded = c;
      } else if (!m_loaded) {
        m_device.putSession({});  // what a client that has gone left behind is not this one's
        m_loaded = c;
      }  // else a fresh session waits in c until its first bytes
      m_current = c;
      QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
        SimConnection* from = find(s);
        if (!from) return;
        enter(from);
        const QByteArray b = s->readAll();
        {
          std::lock_guard lock(m_logMutex);
          m_received.append(b);
          // Bounded as the device's log is: the newest half kept once the limit is passed.
          if (m_received.size() > SimDevice::kByteLogLimit)
            m_received.remove(0, m_received.size() - SimDevice::kByteLogLimit / 2);
        }
        m_device.receive(b.constData(), b.size());
      });
      QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
        forget(s);
        s->deleteLater();
      });
    }
  }

  SimConnection* find(const QTcpSocket* s) const {
    if (!s) return nullptr;
    for (const auto& c : m_connectionsOpen)
      if (c->socket == s) return c.get();
    return nullptr;
  }

  // Puts this connection's session in the device and sends to it from now on.
  void enter(SimConnection* c) {
    m_current = c;
    if (!m_several || m_loaded == c) return;
    if (m_loaded) m_loaded->session = m_device.takeSession();
    m_device.putSession(std::move(c->session));
    m_loaded = c;
  }

  // Runs f after ms for the connection served now; not at all once that client has gone.
  void later(int ms, std::function<void()> f) {
    const bool forClient = m_current != nullptr;
    const QPointer<QTcpSocket> s = m_current ? m_current->socket : nullptr;
    QTimer::singleShot(ms, this, [this, forClient, s, f = std::move(f)] {
      if (forClient) {
        SimConnection* c = find(s);
        if (!c) return;
        enter(c);
      }
      f();
    });
  }

  // The connection a test's frames go to: the newest.
  void enterNewest() {
    if (!m_connectionsOpen.empty()) enter(m_connectionsOpen.back().get());
  }

  void forget(const QTcpSocket* s) {
    for (auto it = m_connectionsOpen.begin(); it != m_connectionsOpen.end(); ++it) {
      if ((*it)->socket != s) continue;
      SimConnection* c = it->get();
      if (m_loaded == c) m_loaded = nullptr;  // its running state stays in the device until another takes it
      if (m_current == c) m_current = nullptr;  // what was left for it goes nowhere, not to another client
      m_connectionsOpen.erase(it);
      break;
    }
    m_clientConnected = !m_connectionsOpen.empty();
  }

  void closeConnection(SimConnection* c) {
    if (!c) return;
    QTcpSocket* s = c->socket;
    forget(s);
    closeInOrder(s);
  }

  void closeAll() {
    while (!m_connectionsOpen.empty()) closeConnection(m_connectionsOpen.back().get());
  }

  // The sending side with its faults, towards the connection served now.
  void transmit(QByteArray frame) {
    SimConnection* c = m_current;
    if (!c || c->stalled) return;
    if (m_faults.garbageBeforeNext > 0) {
      QByteArray junk(m_faults.garbageBeforeNext, '\0');
      for (auto& ch : junk) ch = char(QRandomGenerator::global()->bounded(256));
      m_faults.garbageBeforeNext = 0;
      writeOut(junk);
      if (m_current != c) return;  // the junk closed it
    }
    if (m_faults.badLengthNext) {
      m_faults.badLengthNext = false;
      const std::uint32_t bad = vkt::kMaxPayload + 5;  // one past the largest frame
      for (int i = 0; i < 4; ++i) frame[i] = char((bad >> (8 * i)) & 0xFF);
    }
    if (m_faults.stallMidFrame) {
      m_faults.stallMidFrame = false;
      writeOut(frame.left(frame.size() / 2));
      if (m_current == c) c->stalled = true;
      return;
    }
    if (m_faults.coalesce > 1) {
      c->held.append(frame);
      if (++c->heldCount < m_faults.coalesce) return;
      frame = std::exchange(c->held, {});
      c->heldCount = 0;
    }
    if (m_faults.delayMs > 0) {
      later(m_faults.delayMs, [this, frame] { writeOut(frame); });
      return;
    }
    writeOut(frame);
  }

  void writeOut(const QByteArray& bytes) {
    SimConnection* c = m_current;
    if (!c || c->stalled || !c->socket) return;
    QTcpSocket* s = c->socket;
    QByteArray data = bytes;
    if (m_faults.stallAfterBytes >= 0) {
      if (data.size() >= m_faults.stallAfterBytes) {
        data.truncate(m_faults.stallAfterBytes);
        m_faults.stallAfterBytes = -1;
        c->stalled = true;
        s->write(data);
        s->flush();
        return;
      }
      m_faults.stallAfterBytes -= data.size();
    }
    if (m_faults.closeAfterBytes >= 0) {
      if (data.size() >= m_faults.closeAfterBytes) {
        data.truncate(m_faults.closeAfterBytes);
        m_faults.closeAfterBytes = -1;
        s->write(data);
        s->flush();
        closeConnection(find(s));  // unless a failed write has closed it already
        return;
      }
      m_faults.closeAfterBytes -= data.size();
    }
    if (m_faults.splitSize > 0 || !c->splitQueue.isEmpty()) {
      // Pieces leave one per timer tick, in order, so they travel as separate segments.
      c->splitQueue.append(data);
      if (!m_splitTimer.isActive()) m_splitTimer.start(1);
      return;
    }
    s->write(data);
    s->flush();
  }

  // One piece to every connection with pieces waiting.
  void writeNextPieces() {
    bool more = false;
    // A failed write may close a connection while this goes through them.
    std::vector<QPointer<QTcpSocket>> sockets;
    for (const auto& c : m_connectionsOpen) sockets.push_back(c->socket);
    for (const auto& s : sockets) {
      SimConnection* c = find(s);
      if (!c || c->splitQueue.isEmpty()) continue;
      const int n = m_faults.splitSize > 0 ? m_faults.splitSize : int(c->splitQueue.size());
      const QByteArray piece = c->splitQueue.left(n);
      c->splitQueue.remove(0, n);  // before writing: the write may close c
      more = more || !c->splitQueue.isEmpty();
      s->write(piece);
      s->flush();
    }
    if (!more) m_splitTimer.stop();
  }

  SimDevice m_device;
  QTimer m_splitTimer{this};  // a child, so it moves to the emulator thread with the server
  Listener* m_tcp = nullptr;
  std::vector<std::unique_ptr<SimConnection>> m_connectionsOpen;  // oldest first
  SimConnection* m_current = nullptr;  // the connection served now: frames go to it
  SimConnection* m_loaded = nullptr;   // the connection whose session is in the device
  bool m_several = false;
  LinkFaults m_faults;
  bool m_refuse = false;

  mutable std::mutex m_logMutex;
  QByteArray m_received;
  QList<QByteArray> m_commands;
  std::atomic<int> m_connections{0};
  std::atomic<bool> m_clientConnected{false};
};

Simulator::Simulator() {
  m_thread.setObjectName(QStringLiteral("vktsim"));
  m_thread.start();
  m_server = new SimServer;
  m_server->moveToThread(&m_thread);
}

Simulator::~Simulator() {
  stop();
  QMetaObject::invokeMethod(m_server, [s = m_server] { delete s; }, Qt::BlockingQueuedConnection);
  m_thread.quit();
  m_thread.wait();
}

quint16 Simulator::start(quint16 port, const QHostAddress& address) {
  QMetaObject::invokeMethod(
      m_server, [&] { m_port = m_server->listen(port, address); }, Qt::BlockingQueuedConnection);
  return m_port;
}

void Simulator::stop() {
  QMetaObject::invokeMethod(
      m_server,
      [this] {
        m_server->closeAll();
        if (m_server->m_tcp) m_server->m_tcp->close();
      },
      Qt::BlockingQueuedConnection);
}

void Simulator::withDevice(const std::function<void(SimDevice&)>& f) {
  QMetaObject::invokeMethod(
      m_server,
      [&] {
        f(m_server->m_device);
        std::lock_guard lock(m_server->m_logMutex);
        m_server->m_commands = m_server->m_device.commands();
      },
      Qt::BlockingQueuedConnection);
}

void Simulator::setFaults(const LinkFaults& faults) {
  QMetaObject::invokeMethod(
      m_server,
      [&] {
        m_server->m_faults = faults;
        for (const auto& c : m_server->m_connectionsOpen) c->stalled = false;
      },
      Qt::BlockingQueuedConnection);
}

void Simulator::sendPayload(const QByteArray& payload) {
  QMetaObject::invokeMethod(
      m_server,
      [this, payload] {
        m_server->enterNewest();
        m_server->transmit(vkt::makeFrame(payload));
      },
      Qt::BlockingQueuedConnection);
}

void Simulator::sendRaw(const QByteArray& bytes) {
  QMetaObject::invokeMethod(
      m_server,
      [this, bytes] {
        m_server->enterNewest();
        m_server->writeOut(bytes);
      },
      Qt::BlockingQueuedConnection);
}

void Simulator::dropConnection() {
  QMetaObject::invokeMethod(m_server, [this] { m_server->closeAll(); }, Qt::BlockingQueuedConnection);
}

void Simulator::setSeveralClients(bool several) {
  QMetaObject::invokeMethod(m_server, [this, several] { m_server->m_several = several; }, Qt::BlockingQueuedConnection);
}

void Simulator::setRefuseConnections(bool refuse) {
  QMetaObject::invokeMethod(m_server, [this, refuse] { m_server->m_refuse = refuse; }, Qt::BlockingQueuedConnection);
}

QByteArray Simulator::received() const {
  std::lock_guard lock(m_server->m_logMutex);
  return m_server->m_received;
}

QList<QByteArray> Simulator::commands() {
  std::lock_guard lock(m_server->m_logMutex);
  return m_server->m_commands;
}

void Simulator::clearReceived() {
  withDevice([](SimDevice& d) { d.clearCommands(); });
  std::lock_guard lock(m_server->m_logMutex);
  m_server->m_received.clear();
  m_server->m_commands.clear();
}

int Simulator::connectionCount() const { return m_server->m_connections.load(); }

bool Simulator::clientConnected() const { return m_server->m_clientConnected.load(); }

}  // namespace vktsim
