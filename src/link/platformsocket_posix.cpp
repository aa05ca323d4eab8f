/*
 * Implements the socket calls with POSIX sockets and poll(). connectTcp() resolves the host and
 * tries the addresses one after another through connectOne(), which makes the socket non-blocking
 * only for the connect itself. After that the socket blocks, so sendAll() can simply wait for
 * room, while receiveSome() asks for a non-waiting receive call by call. An interrupted poll, send
 * or receive is not treated as a failure.
 */
#include "link/platformsocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace vkt::platform {

namespace {

// Connects one resolved address, polling in short slices so that an abort request is seen quickly.
int connectOne(const addrinfo* ai, int timeoutMs, const std::atomic<bool>* abort) {
  const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
  if (fd < 0) return -1;
  const int flags = ::fcntl(fd, F_GETFL, 0);
  ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, ai->ai_addr, ai->ai_addrlen);
  if (rc != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  // A connect that succeeds at once skips the wait; otherwise EINPROGRESS means that it goes on in
  // the background.
  if (rc != 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0 || (abort && abort->load())) {
        ::close(fd);
        return -1;
      }
      pollfd p{fd, POLLOUT, 0};
      // With 120 ms left the polls last at most 50, 50 and 20 ms, and the abort flag is looked at
      // before each.
      rc = ::poll(&p, 1, int(left < 50 ? left : 50));
      if (rc < 0 && errno != EINTR) {
        ::close(fd);
        return -1;
      }
      if (rc > 0) break;
    }
    int err = 0;
    socklen_t len = sizeof err;
    // Writable only means that the attempt is over; SO_ERROR tells whether it succeeded, so a
    // refused connection is caught here.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      ::close(fd);
      return -1;
    }
  }
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

SocketHandle connectTcp(const QString& host, quint16 port, int timeoutMs, const std::atomic<bool>* abort) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  const QByteArray hostName = host.toUtf8();
  const QByteArray service = QByteArray::number(port);
  if (::getaddrinfo(hostName.constData(), service.constData(), &hints, &list) != 0 || !list) return kNoSocket;
  int fd = -1;
  for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next) fd = connectOne(ai, timeoutMs, abort);
  ::freeaddrinfo(list);
  return fd < 0 ? kNoSocket : SocketHandle(fd);
}

void setNoDelay(SocketHandle socket, bool on) {
  const int value = on ? 1 : 0;
  ::setsockopt(int(socket), IPPROTO_TCP, TCP_NODELAY, &value, sizeof value);
}

Readiness waitReadable(SocketHandle socket, int timeoutMs) {
  pollfd p{int(socket), POLLIN, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return Readiness::Failed;
  // poll() also returns above zero for a hang-up or a socket error, which is passed on as
  // Readable; the receive that follows tells them apart.
  return rc == 0 ? Readiness::Timeout : Readiness::Readable;
}

Received receiveSome(SocketHandle socket, char* buf, int cap) {
  const ssize_t n = ::recv(int(socket), buf, size_t(cap), MSG_DONTWAIT);
  if (n > 0) return {Received::Bytes, int(n)};
  if (n == 0) return {Received::Ended};
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {Received::Nothing};
  return {Received::Failed};
}

bool sendAll(SocketHandle socket, const char* data, qsizetype size) {
  qsizetype done = 0;
  while (done < size) {
    const ssize_t n = ::send(int(socket), data + done, size_t(size - done), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A send may take only part: if 600 of 1000 bytes went out, the next round sends the 400 from
    // offset 600.
    done += n;
  }
  return true;
}

void shutdownSocket(SocketHandle socket) { ::shutdown(int(socket), SHUT_RDWR); }

void closeSocket(SocketHandle socket) { ::close(int(socket)); }

}  // namespace vkt::platform
