/*
 * Holds one TCP connection as a socket handle plus a connected flag, both atomic, and leaves the
 * I/O itself to the platform calls. connect() publishes the handle first and the flag second; the
 * reads and write() check both and report a closed connection when either is missing. disconnect()
 * and wake() only shut the socket down, so the handle stays valid for calls still running in other
 * threads; it is closed by the destructor or by a later connect().
 */
#include "link/linkclient.h"


namespace vkt {

LinkClient::LinkClient(const LinkSettings& settings, Notify onConnected, Notify onDisconnected)
    : m_settings(settings), m_onConnected(std::move(onConnected)), m_onDisconnected(std::move(onDisconnected)) {}

LinkClient::~LinkClient() {
  const platform::SocketHandle socket = m_socket.exchange(platform::kNoSocket);
  if (socket != platform::kNoSocket) platform::closeSocket(socket);
}

bool LinkClient::connect(const std::atomic<bool>* abort) {
  if (connected()) return true;
  const platform::SocketHandle socket = platform::connectTcp(
      m_settings.host, quint16(m_settings.port), timing::scaledLinkTimeoutMs(m_settings.connectTimeoutMs), abort);
  if (socket == platform::kNoSocket) return false;
  platform::setNoDelay(socket, !m_settings.useNagle);
  // After a disconnect() the ended socket is still stored, so a new connect on the same object has
  // to take it out and close it, or its handle would leak.
  const platform::SocketHandle old = m_socket.exchange(socket);
  if (old != platform::kNoSocket) platform::closeSocket(old);
  m_connected.store(true, std::memory_order_release);
  if (m_onConnected) m_onConnected();
  return true;
}

void LinkClient::disconnect() {
  // The exchange lets one caller through per connection, so two threads that disconnect together
  // fire the notification once.
  if (!m_connected.exchange(false)) return;
  // Shutting down wakes a reader waiting for input; the socket itself is closed only when the last
  // user has let go of this object, so its handle can never be reused under a concurrent call.
  const platform::SocketHandle socket = m_socket.load();
  if (socket != platform::kNoSocket) platform::shutdownSocket(socket);
  if (m_onDisconnected) m_onDisconnected();
}

void LinkClient::wake() {
  const platform::SocketHandle socket = m_socket.load();
  if (socket != platform::kNoSocket) platform::shutdownSocket(socket);
}

LinkClient::ReadResult LinkClient::readNow(char* buf, int cap, int& got) {
  got = 0;
  const platform::SocketHandle socket = m_socket.load();
  if (socket == platform::kNoSocket || !connected()) return ReadResult::Closed;
  const platform::Received r = platform::receiveSome(socket, buf, cap);
  switch (r.kind) {
    case platform::Received::Bytes: got = r.count; return ReadResult::Data;
    case platform::Received::Nothing: return ReadResult::Timeout;
    case platform::Received::Ended:
    case platform::Received::Failed: break;
  }
  return ReadResult::Closed;
}

bool LinkClient::readable() const {
  const platform::SocketHandle socket = m_socket.load();
  // A failed wait counts as readable too, so that a read that follows can report the end.
  return socket != platform::kNoSocket && platform::waitReadable(socket, 0) != platform::Readiness::Timeout;
}

LinkClient::ReadResult LinkClient::read(char* buf, int cap, int timeoutMs, int& got) {
  got = 0;
  const platform::SocketHandle socket = m_socket.load();
  if (socket == platform::kNoSocket || !connected()) return ReadResult::Closed;
  switch (platform::waitReadable(socket, timeoutMs)) {
    case platform::Readiness::Failed: return ReadResult::Closed;
    case platform::Readiness::Timeout: return ReadResult::Timeout;
    case platform::Readiness::Readable: break;
  }
  return readNow(buf, cap, got);
}

bool LinkClient::write(const char* data, qsizetype size) {
  if (size <= 0) return true;
  const platform::SocketHandle socket = m_socket.load();
  if (socket == platform::kNoSocket || !connected()) return false;
  return platform::sendAll(socket, data, size);
}

}  // namespace vkt
