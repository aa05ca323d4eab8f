#pragma once

#include <atomic>
#include <functional>

#include "common/settings.h"
#include "link/platformsocket.h"

namespace vkt {

// One TCP connection to the receiver (a plain system socket, so that one thread can read while another
// writes on the same connection). Connect, read and disconnect are called by the receive thread;
// readNow, write, connected and disconnect by the GUI thread (the link's own). The object itself is kept
// alive by shared ownership while any thread uses it.
class LinkClient {
 public:
  using Notify = std::function<void()>;
  LinkClient(const LinkSettings& settings, Notify onConnected, Notify onDisconnected);
  ~LinkClient();
  LinkClient(const LinkClient&) = delete;
  LinkClient& operator=(const LinkClient&) = delete;

  // Opens the connection within the connect time-out. Gives up early once *abort turns true.
  // Fires the connect notification on success.
  bool connect(const std::atomic<bool>* abort = nullptr);
  bool connected() const { return m_connected.load(std::memory_order_acquire); }
  // Closes the connection if it is open, then fires the disconnect notification.
  void disconnect();

  enum class ReadResult { Data, Timeout, Closed };
  // Waits at most timeoutMs for input and reads what is there (up to cap bytes) into buf.
  ReadResult read(char* buf, int cap, int timeoutMs, int& got);
  // Reads what is there without waiting (Timeout when nothing is).
  ReadResult readNow(char* buf, int cap, int& got);
  // Input is waiting (or the connection has ended) right now.
  bool readable() const;
  // The system's handle of the open connection (kNoSocket when none); it stays valid while this object lives.
  platform::SocketHandle handle() const { return m_socket.load(); }
  // Ends a read that is waiting, without the disconnect notification (the link is going away).
  void wake();
  // Writes all bytes; false when the connection is gone or the write fails.
  bool write(const char* data, qsizetype size);

 private:
  LinkSettings m_settings;
  Notify m_onConnected, m_onDisconnected;
  std::atomic<platform::SocketHandle> m_socket{platform::kNoSocket};
  std::atomic<bool> m_connected{false};
};

}  // namespace vkt
