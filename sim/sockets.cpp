#include "sockets.h"

namespace vktsim {

void Listener::incomingConnection(qintptr socket) {
  // A refusal leaves the connection as the system made it; it still works, only not alone.
  keepFromChildProcesses(socket);
  QTcpServer::incomingConnection(socket);
}

}  // namespace vktsim
