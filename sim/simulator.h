#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>

#include "simdevice.h"

class QTcpServer;
class QTcpSocket;

namespace vktsim {

// Faults on the emulator's sending side, applied to the frames it sends from then on.
struct LinkFaults {
  qint64 closeAfterBytes = -1;   // close the connection once this many more bytes went out
  qint64 stallAfterBytes = -1;   // send nothing more once this many more bytes went out (until reconnected)
  bool stallMidFrame = false;    // send only the first half of the next frame, then nothing more
  int splitSize = 0;             // write frames in pieces of this many bytes, one piece per event
  int coalesce = 0;              // hold frames and write this many together in one write
  bool badLengthNext = false;    // give the next frame a length outside the accepted range
  int garbageBeforeNext = 0;     // write this many random bytes before the next frame
  int delayMs = 0;               // delay before each frame leaves
};

class SimServer;

// The emulator on a loopback port, on its own thread. Every method may be called from any thread.
class Simulator {
 public:
  Simulator();
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Starts listening; returns the port (a free one when port is 0), or 0 on failure.
  quint16 start(quint16 port = 0, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
  quint16 port() const { return m_port; }
  void stop();

  // Runs f on the emulator's thread with its device and waits for it.
  void withDevice(const std::function<void(SimDevice&)>& f);
  void setFaults(const LinkFaults& faults);
  // One client (the default): a new connection closes the older one, as a receiver with a single TCP
  // server does. Several: every connection is served, each with its own session of the protocol (a
  // command in progress, a running exchange) against the one device state. Set before clients connect.
  void setSeveralClients(bool several);
  // Sends a frame with this payload to the connected client (the newest of several).
  void sendPayload(const QByteArray& payload);
  // Writes raw bytes to the connected client (the newest of several), unframed.
  void sendRaw(const QByteArray& bytes);
  // Closes the connections.
  void dropConnection();
  // While refusing, new connections are closed at once.
  void setRefuseConnections(bool refuse);

  // All bytes received from clients, in order, and every complete command.
  QByteArray received() const;
  QList<QByteArray> commands();
  void clearReceived();
  int connectionCount() const;
  bool clientConnected() const;

 private:
  QThread m_thread;
  SimServer* m_server = nullptr;
  quint16 m_port = 0;
};

}  // namespace vktsim
