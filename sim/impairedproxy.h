#pragma once

#include <QHostAddress>
#include <QThread>
#include <cstdint>

namespace vktsim {

// What a WLAN does to the bytes between the program and the receiver.
struct WlanProfile {
  int delayMs = 20;             // one-way delay per direction
  int jitterMs = 10;            // +- around the delay (order is kept)
  double bytesPerSecond = 2e6;  // 0: unlimited
  int segment = 0;              // largest piece written at once; 0: as it comes
  std::uint32_t seed = 1;
};

class ProxyWorker;

// A loopback TCP proxy that delays, throttles and cuts the traffic of one connection at a time, and
// stalls a direction on request. Runs on its own thread; methods may be called from any thread.
class ImpairedProxy {
 public:
  enum class Direction { ToReceiver, ToProgram };

  ImpairedProxy(quint16 targetPort, const WlanProfile& profile);
  ~ImpairedProxy();
  ImpairedProxy(const ImpairedProxy&) = delete;
  ImpairedProxy& operator=(const ImpairedProxy&) = delete;

  // Listens on a free loopback port and returns it (0 on failure).
  quint16 start();
  // Holds back everything in one direction for ms milliseconds from now.
  void stall(Direction d, int ms);
  std::uint64_t forwarded(Direction d) const;

 private:
  QThread m_thread;
  ProxyWorker* m_worker;
};

}  // namespace vktsim
