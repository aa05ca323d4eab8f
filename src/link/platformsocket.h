#pragma once

// The few socket calls the link client needs, one implementation per system (POSIX sockets, Winsock),
// so that the client itself holds no system calls.

#include <QString>
#include <QtGlobal>
#include <atomic>

namespace vkt::platform {

using SocketHandle = qintptr;

// The thread that owns the link reads the connection itself, woken by its event loop; otherwise the
// receive thread reads and queues each frame. Winsock's readiness notifications would turn the socket
// non-blocking under the blocking writes, so there the receive thread reads.
#ifdef Q_OS_WIN
inline constexpr bool kOwnerThreadReads = false;
#else
inline constexpr bool kOwnerThreadReads = true;
#endif
inline constexpr SocketHandle kNoSocket = -1;

// Resolves host and connects to port within timeoutMs, trying each address in turn. Gives up early
// once *abort turns true. The socket returned is blocking; kNoSocket on failure.
SocketHandle connectTcp(const QString& host, quint16 port, int timeoutMs, const std::atomic<bool>* abort);
void setNoDelay(SocketHandle socket, bool on);

enum class Readiness { Readable, Timeout, Failed };
// Waits at most timeoutMs for input (or the end of the connection).
Readiness waitReadable(SocketHandle socket, int timeoutMs);

// What one receive call found: bytes (count > 0), nothing yet, the peer's end, or a failure.
struct Received {
  enum Kind { Bytes, Nothing, Ended, Failed } kind;
  int count = 0;
};
Received receiveSome(SocketHandle socket, char* buf, int cap);

// Writes all bytes; false when the connection is gone or a write fails. Never raises a signal.
bool sendAll(SocketHandle socket, const char* data, qsizetype size);

// Ends both directions (a reader waiting in waitReadable sees the end); the handle stays valid.
void shutdownSocket(SocketHandle socket);
void closeSocket(SocketHandle socket);

}  // namespace vkt::platform
