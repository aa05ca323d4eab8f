/*
 * Accepts connections and ends them in order, with the socket's own signals driving the close
 * until it is deleted.
 */
#include "sockets.h"

#include <QTcpSocket>
#include <QTimer>

namespace vktsim {

void Listener::incomingConnection(qintptr socket) {
  // A refusal leaves the connection as the system made it; it still works, only not alone.
  keepFromChildProcesses(socket);
  QTcpServer::incomingConnection(socket);
}

void closeInOrder(QTcpSocket* s) {
  if (!s) return;
  // Cuts the former owner's slots off first; run later, it would also remove the connections made
  // below.
  s->disconnect();
  if (s->state() != QAbstractSocket::ConnectedState) {
    s->abort();
    s->deleteLater();
    return;
  }
  const auto drop = [s] {
    s->abort();
    s->deleteLater();
  };
  QObject::connect(s, &QIODevice::readyRead, s, [s] { s->readAll(); });
  QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
  QObject::connect(s, &QAbstractSocket::errorOccurred, s, drop);
  const auto endOnceWritten = [s] {
    if (s->bytesToWrite() == 0) shutdownSending(s->socketDescriptor());
  };
  QObject::connect(s, &QIODevice::bytesWritten, s, endOnceWritten);
  QTimer::singleShot(kLingerMs, s, drop);
  s->readAll();
  // Needed when nothing is waiting to be written, as bytesWritten would then not come.
  endOnceWritten();
}

}  // namespace vktsim
