/*
 * Implements the socket calls with Winsock and select(). connectTcp() starts Winsock before
 * anything else, then resolves the host and goes through the addresses until connectOne() delivers
 * a connected socket. selectOne() does the waiting for both the connect and waitReadable(), and
 * watches the error set as well, since Winsock reports a failed connect there. Sockets are
 * non-blocking only while connecting, so receiveSome() relies on a wait before it, and sendAll()
 * blocks until the data is taken over.
 */
#include "link/platformsocket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>

namespace vkt::platform {

namespace {

// Winsock is started once for the program's whole life.
void startWinsock() {
  // The initialiser of a function-local static runs once even when several threads arrive
  // together, and the others wait until it is done.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
}

// Waits in select() for one socket; a handle always fits in one fd_set.
int selectOne(SOCKET s, bool forWrite, int timeoutMs) {
  fd_set ready, failed;
  FD_ZERO(&ready);
  FD_ZERO(&failed);
  FD_SET(s, &ready);
  FD_SET(s, &failed);
  // select() takes seconds and microseconds: 1250 ms becomes 1 s and 250000 microseconds.
  timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  const int rc = forWrite ? ::select(0, nullptr, &ready, &failed, &tv) : ::select(0, &ready, nullptr, &failed, &tv);
  if (rc <= 0) return rc;
  // A socket in both sets counts as ready, so the caller goes on and collects the error itself;
  // the error set alone gives -1.
  return FD_ISSET(s, &failed) && !FD_ISSET(s, &ready) ? -1 : 1;
}

// Connects one resolved address, waiting in short slices so that an abort request is seen quickly.
SOCKET connectOne(const addrinfo* ai, int timeoutMs, const std::atomic<bool>* abort) {
  // Not inherited by programs started from this one.
  const SOCKET s = ::WSASocketW(ai->ai_family, ai->ai_socktype, ai->ai_protocol, nullptr, 0,
                                WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return INVALID_SOCKET;
  u_long nonBlocking = 1;
  ::ioctlsocket(s, FIONBIO, &nonBlocking);
  if (::connect(s, ai->ai_addr, int(ai->ai_addrlen)) != 0) {
    // On a non-blocking socket WSAEWOULDBLOCK means that the connect is under way; other errors
    // end the attempt for this address.
    if (::WSAGetLastError() != WSAEWOULDBLOCK) {
      ::closesocket(s);
      return INVALID_SOCKET;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || (abort && abort->load())) {
        ::closesocket(s);
        return INVALID_SOCKET;
      }
      const int rc = selectOne(s, true, int(left < 50 ? left : 50));
      if (rc < 0) {
        ::closesocket(s);
        return INVALID_SOCKET;
      }
      if (rc > 0) break;
    }
    int err = 0;
    int len = sizeof err;
    // A socket reported as ready can still carry an error, so the outcome of the connect is read
    // before the socket is handed out.
    if (::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0 || err != 0) {
      ::closesocket(s);
      return INVALID_SOCKET;
    }
  }
  // Back to blocking, since sendAll() treats WSAEWOULDBLOCK as a failure.
  nonBlocking = 0;
  ::ioctlsocket(s, FIONBIO, &nonBlocking);
  return s;
}

}  // namespace

SocketHandle connectTcp(const QString& host, quint16 port, int timeoutMs, const std::atomic<bool>* abort) {
  startWinsock();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  const QByteArray hostName = host.toUtf8();
  const QByteArray service = QByteArray::number(port);
  if (::getaddrinfo(hostName.constData(), service.constData(), &hints, &list) != 0 || !list) return kNoSocket;
  SOCKET s = INVALID_SOCKET;
  for (addrinfo* ai = list; ai && s == INVALID_SOCKET; ai = ai->ai_next) s = connectOne(ai, timeoutMs, abort);
  ::freeaddrinfo(list);
  return s == INVALID_SOCKET ? kNoSocket : SocketHandle(s);
}

void setNoDelay(SocketHandle socket, bool on) {
  const BOOL value = on ? TRUE : FALSE;
  ::setsockopt(SOCKET(socket), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&value), sizeof value);
}

Readiness waitReadable(SocketHandle socket, int timeoutMs) {
  const int rc = selectOne(SOCKET(socket), false, timeoutMs);
  if (rc < 0) return Readiness::Readable;  // the error is collected by the receive that follows
  return rc == 0 ? Readiness::Timeout : Readiness::Readable;
}

Received receiveSome(SocketHandle socket, char* buf, int cap) {
  // Only called after waitReadable() found input, so the blocking socket returns at once.
  const int n = ::recv(SOCKET(socket), buf, cap, 0);
  if (n > 0) return {Received::Bytes, n};
  if (n == 0) return {Received::Ended};
  const int e = ::WSAGetLastError();
  if (e == WSAEWOULDBLOCK || e == WSAEINTR) return {Received::Nothing};
  return {Received::Failed};
}

bool sendAll(SocketHandle socket, const char* data, qsizetype size) {
  qsizetype done = 0;
  while (done < size) {
    // send() takes an int length, so larger data goes out in pieces: 3 GiB needs at least three
    // calls of up to 1 GiB.
    const int chunk = int(qMin<qsizetype>(size - done, 1 << 30));
    const int n = ::send(SOCKET(socket), data + done, chunk, 0);
    if (n == SOCKET_ERROR) {
      if (::WSAGetLastError() == WSAEINTR) continue;
      return false;
    }
    done += n;
  }
  return true;
}

void shutdownSocket(SocketHandle socket) { ::shutdown(SOCKET(socket), SD_BOTH); }

void closeSocket(SocketHandle socket) { ::closesocket(SOCKET(socket)); }

}  // namespace vkt::platform
