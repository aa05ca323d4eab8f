/*
 * Gives the benchmarks a median, a ready-connected link and session, and a bare blocking-socket
 * client. In that client connectLoopback opens the descriptor, readFull gathers exact byte counts,
 * readFrame cuts frames on top of it, and rawFullScan runs a whole exchange over both. The caller
 * owns the descriptor and closes it.
 */
#include "bench_support.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QtEndian>
#include <algorithm>

#include "link/framing.h"

namespace vktbench {

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  // An even count averages the middle two: {1, 2, 4, 9} gives 3.
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

LoopbackSession::LoopbackSession(quint16 port, bool answer)
    : prompter(answer), link(vkt::loopbackSettings(port)), session(&link, &prompter) {
  connected = link.startBlocking();
  if (connected) session.setWlan(true);
}

int connectLoopback(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

bool readFull(int fd, char* buf, int n) {
  int got = 0;
  while (got < n) {
    const ssize_t r = ::recv(fd, buf + got, size_t(n - got), 0);
    // 0 means the peer closed, negative an error; bytes already read are lost to the caller.
    if (r <= 0) return false;
    got += int(r);
  }
  return true;
}

int readFrame(int fd, std::vector<char>& buf) {
  if (!readFull(fd, buf.data(), 4)) return -1;
  const std::uint32_t length = qFromLittleEndian<quint32>(buf.data());
  // The length field counts its own 4 bytes, so 488 announces a payload of 484. Checking it first
  // bounds the read into buf.
  if (length < vkt::kMinPayload + 4 || length > vkt::kMaxPayload + 4) return -1;
  const int payload = int(length - 4);
  return readFull(fd, buf.data(), payload) ? payload : -1;
}

bool rawFullScan(int fd) {
  const unsigned char request[10] = {0x08, 0, 0, 0, 0, 0x20, 0x03, 0xE0, 0x01, 0};
  std::vector<char> buf(8200);
  bool ok = ::send(fd, request, sizeof request, 0) == sizeof request;
  int columns = 0;
  while (ok && columns < 800) {
    const int len = readFrame(fd, buf);
    ok = len >= 0;
    // Frames of other lengths are dropped, neither counted nor answered.
    if (ok && len == 484) {
      ++columns;
      const char c = 0;
      ok = ::send(fd, &c, 1, 0) == 1;
    }
  }
  return ok;
}

}  // namespace vktbench
