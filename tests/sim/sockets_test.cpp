// The emulator's sockets: what it accepts stays with it, also when programs are started meanwhile.

#include <gtest/gtest.h>

#include <QTcpSocket>

#include "sockets.h"

#ifdef Q_OS_WIN
#include <winsock2.h>

#include <windows.h>
#else
#include <fcntl.h>
#endif

namespace {

// Whether a program started from here would get a copy of the socket.
bool handedToStartedPrograms(qintptr socket) {
#ifdef Q_OS_WIN
  DWORD flags = 0;
  return ::GetHandleInformation(reinterpret_cast<HANDLE>(SOCKET(socket)), &flags) &&
         (flags & HANDLE_FLAG_INHERIT) != 0;
#else
  const int flags = ::fcntl(int(socket), F_GETFD);
  return flags >= 0 && (flags & FD_CLOEXEC) == 0;
#endif
}

}  // namespace

TEST(EmulatorSockets, AcceptedConnectionsAreNotHandedToStartedPrograms) {
  vktsim::Listener server;
  ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
  EXPECT_FALSE(handedToStartedPrograms(server.socketDescriptor()));
  QTcpSocket client;
  client.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
  ASSERT_TRUE(client.waitForConnected(5000));
  ASSERT_TRUE(server.waitForNewConnection(5000));
  QTcpSocket* accepted = server.nextPendingConnection();
  ASSERT_NE(accepted, nullptr);
  EXPECT_FALSE(handedToStartedPrograms(accepted->socketDescriptor()));
  // The connections the emulator and its WLAN model open themselves, as every program's, are made so by Qt.
  EXPECT_FALSE(handedToStartedPrograms(client.socketDescriptor()));
}
