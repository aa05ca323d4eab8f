#include "link/linkclient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace vkt {

LinkClient::LinkClient(const LinkSettings& settings, Notify onConnected, Notify onDisconnected)
    : m_settings(settings), m_onConnected(std::move(onConnected)), m_onDisconnected(std::move(onDisconnected)) {}

LinkClient::~LinkClient() {
  const int fd = m_fd.exchange(-1);
  if (fd >= 0) ::close(fd);
}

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
      rc = ::poll(&p, 1, int(left < 50 ? left : 50));
      if (rc < 0 && errno != EINTR) {
        ::close(fd);
        return -1;
      }
      if (rc > 0) break;
    }
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
      ::close(fd);
      return -1;
    }
  }
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool LinkClient::connect(const std::atomic<bool>* abort) {
  if (connected()) return true;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  const QByteArray host = m_settings.host.toUtf8();
  const QByteArray port = QByteArray::number(m_settings.port);
  if (::getaddrinfo(host.constData(), port.constData(), &hints, &list) != 0 || !list) return false;
  int fd = -1;
  for (addrinfo* ai = list; ai && fd < 0; ai = ai->ai_next)
    fd = connectOne(ai, timing::scaledLinkTimeoutMs(m_settings.connectTimeoutMs), abort);
  ::freeaddrinfo(list);
  if (fd < 0) return false;
  const int nodelay = m_settings.useNagle ? 0 : 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &nodelay, sizeof nodelay);
  const int old = m_fd.exchange(fd);
  if (old >= 0) ::close(old);
  m_connected.store(true, std::memory_order_release);
  if (m_onConnected) m_onConnected();
  return true;
}

void LinkClient::disconnect() {
  if (!m_connected.exchange(false)) return;
  // shutdown() wakes a reader blocked in poll; the descriptor itself is closed only when the last
  // user has let go of this object, so it can never be reused under a concurrent call.
  const int fd = m_fd.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
  if (m_onDisconnected) m_onDisconnected();
}

void LinkClient::wake() {
  const int fd = m_fd.load();
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);
}

LinkClient::ReadResult LinkClient::read(char* buf, int cap, int timeoutMs, int& got) {
  got = 0;
  const int fd = m_fd.load();
  if (fd < 0 || !connected()) return ReadResult::Closed;
  pollfd p{fd, POLLIN, 0};
  int rc;
  do {
    rc = ::poll(&p, 1, timeoutMs);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return ReadResult::Closed;
  if (rc == 0) return ReadResult::Timeout;
  const ssize_t n = ::recv(fd, buf, size_t(cap), MSG_DONTWAIT);
  if (n > 0) {
    got = int(n);
    return ReadResult::Data;
  }
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return ReadResult::Timeout;
  return ReadResult::Closed;
}

bool LinkClient::write(const char* data, qsizetype size) {
  if (size <= 0) return true;
  const int fd = m_fd.load();
  if (fd < 0 || !connected()) return false;
  qsizetype done = 0;
  while (done < size) {
    const ssize_t n = ::send(fd, data + done, size_t(size - done), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace vkt
