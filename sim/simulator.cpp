#include "simulator.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <atomic>

#include "link/framing.h"

namespace vktsim {

class SimServer : public QObject {
 public:
  SimServer() {
    QObject::connect(&m_splitTimer, &QTimer::timeout, this, [this] { writeNextPiece(); });
    // Logged before the answer goes out, so a test that saw the answer also sees the command.
    m_device.setCommandObserver([this](const QByteArray& cmd) {
      std::lock_guard lock(m_logMutex);
      m_commands.append(cmd);
    });
    m_device.setSender([this](const QByteArray& p) { transmit(vkt::makeFrame(p)); });
    m_device.setScheduler([this](int ms, std::function<void()> f) { QTimer::singleShot(ms, this, std::move(f)); });
  }

  quint16 listen(quint16 port, const QHostAddress& addr) {
    m_tcp = new QTcpServer(this);
    QObject::connect(m_tcp, &QTcpServer::newConnection, this, [this] { accept(); });
    if (!m_tcp->listen(addr, port)) return 0;
    return m_tcp->serverPort();
  }

  void accept() {
    while (QTcpSocket* s = m_tcp->nextPendingConnection()) {
      if (m_refuse) {
        s->abort();
        s->deleteLater();
        continue;
      }
      if (m_client) closeClient();
      m_client = s;
      ++m_connections;
      m_clientConnected = true;
      s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      m_device.resetConnection();
      m_stalled = false;
      QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
        const QByteArray b = s->readAll();
        {
          std::lock_guard lock(m_logMutex);
          m_received.append(b);
        }
        m_device.receive(b.constData(), b.size());
      });
      QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
        if (m_client == s) {
          m_client = nullptr;
          m_clientConnected = false;
        }
        s->deleteLater();
      });
    }
  }

  void closeClient() {
    if (!m_client) return;
    QTcpSocket* s = m_client;
    m_client = nullptr;
    m_clientConnected = false;
    m_splitQueue.clear();
    s->abort();
    s->deleteLater();
  }

  // The sending side with its faults.
  void transmit(QByteArray frame) {
    if (!m_client || m_stalled) return;
    if (m_faults.garbageBeforeNext > 0) {
      QByteArray junk(m_faults.garbageBeforeNext, '\0');
      for (auto& c : junk) c = char(QRandomGenerator::global()->bounded(256));
      m_faults.garbageBeforeNext = 0;
      writeOut(junk);
    }
    if (m_faults.badLengthNext) {
      m_faults.badLengthNext = false;
      const std::uint32_t bad = vkt::kMaxPayload + 5;  // one past the largest frame
      for (int i = 0; i < 4; ++i) frame[i] = char((bad >> (8 * i)) & 0xFF);
    }
    if (m_faults.stallMidFrame) {
      m_faults.stallMidFrame = false;
      writeOut(frame.left(frame.size() / 2));
      m_stalled = true;
      return;
    }
    if (m_faults.coalesce > 1) {
      m_held.append(frame);
      if (++m_heldCount < m_faults.coalesce) return;
      frame = std::exchange(m_held, {});
      m_heldCount = 0;
    }
    if (m_faults.delayMs > 0) {
      QTimer::singleShot(m_faults.delayMs, this, [this, frame] { writeOut(frame); });
      return;
    }
    writeOut(frame);
  }

  void writeOut(const QByteArray& bytes) {
    if (!m_client || m_stalled) return;
    QByteArray data = bytes;
    if (m_faults.stallAfterBytes >= 0) {
      if (data.size() >= m_faults.stallAfterBytes) {
        data.truncate(m_faults.stallAfterBytes);
        m_faults.stallAfterBytes = -1;
        m_stalled = true;
        m_client->write(data);
        m_client->flush();
        return;
      }
      m_faults.stallAfterBytes -= data.size();
    }
    if (m_faults.closeAfterBytes >= 0) {
      if (data.size() >= m_faults.closeAfterBytes) {
        data.truncate(m_faults.closeAfterBytes);
        m_faults.closeAfterBytes = -1;
        m_client->write(data);
        m_client->flush();
        closeClient();
        return;
      }
      m_faults.closeAfterBytes -= data.size();
    }
    if (m_faults.splitSize > 0 || !m_splitQueue.isEmpty()) {
      // Pieces leave one per timer tick, in order, so they travel as separate segments.
      m_splitQueue.append(data);
      if (!m_splitTimer.isActive()) m_splitTimer.start(1);
      return;
    }
    m_client->write(data);
    m_client->flush();
  }

  void writeNextPiece() {
    if (!m_client || m_splitQueue.isEmpty()) {
      m_splitQueue.clear();
      m_splitTimer.stop();
      return;
    }
    const int n = m_faults.splitSize > 0 ? m_faults.splitSize : int(m_splitQueue.size());
    m_client->write(m_splitQueue.left(n));
    m_client->flush();
    m_splitQueue.remove(0, n);
    if (m_splitQueue.isEmpty()) m_splitTimer.stop();
  }

  SimDevice m_device;
  QTimer m_splitTimer{this};  // a child, so it moves to the emulator thread with the server
  QByteArray m_splitQueue;
  QTcpServer* m_tcp = nullptr;
  QTcpSocket* m_client = nullptr;
  LinkFaults m_faults;
  bool m_refuse = false;
  bool m_stalled = false;
  QByteArray m_held;
  int m_heldCount = 0;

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
        m_server->closeClient();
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
        m_server->m_stalled = false;
      },
      Qt::BlockingQueuedConnection);
}

void Simulator::sendPayload(const QByteArray& payload) {
  QMetaObject::invokeMethod(m_server, [this, payload] { m_server->transmit(vkt::makeFrame(payload)); },
                            Qt::BlockingQueuedConnection);
}

void Simulator::sendRaw(const QByteArray& bytes) {
  QMetaObject::invokeMethod(m_server, [this, bytes] { m_server->writeOut(bytes); }, Qt::BlockingQueuedConnection);
}

void Simulator::dropConnection() {
  QMetaObject::invokeMethod(m_server, [this] { m_server->closeClient(); }, Qt::BlockingQueuedConnection);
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
