#pragma once

#include <QTcpServer>

class QTcpSocket;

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

// Ends a connection in order, as a receiver lets a client go: what was written still goes out, then the end
// of the stream; what the client sends meanwhile is read and dropped until it closes its side too (at most
// kLingerMs). The socket is deleted then; nothing else may use it from this call on.
// Not an abort: that resets the connection whenever unread input waits (or input comes after it), and a
// reset can go unseen. Wine drops one that arrives while a program has its socket's notifications off for a
// moment (Qt turns them off around each notification it handles) and never looks at that socket again: the
// client waits for an answer until its reply timer runs out. The end of a stream it finds once they are on.
void closeInOrder(QTcpSocket* socket);
inline constexpr int kLingerMs = 10000;

// The system's part, per system.
// Marks a socket as not handed to processes started later (a no-op where sockets already are so).
// False when the system refused.
bool keepFromChildProcesses(qintptr socket);
// Sends the end of the stream; the socket still reads.
bool shutdownSending(qintptr socket);

}  // namespace vktsim
