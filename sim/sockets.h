#pragma once

#include <QTcpServer>

namespace vktsim {

// A QTcpServer whose accepted connections stay with this process. On Windows an accepted socket is a
// handle that every process started afterwards with inherited handles gets a copy of (QProcess starts its
// programs so, for their standard channels), and while a copy lives, closing the socket here does not end
// the connection. Tests start the programs that connect while the emulator serves others: each accepted
// socket is kept from them as soon as it is accepted, before the server hands it out.
class Listener : public QTcpServer {
 public:
  using QTcpServer::QTcpServer;

 protected:
  void incomingConnection(qintptr socket) override;
};

// The system's part, per system.
// Marks a socket as not handed to processes started later (a no-op where sockets already are so).
// False when the system refused.
bool keepFromChildProcesses(qintptr socket);

}  // namespace vktsim
