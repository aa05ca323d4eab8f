#pragma once

#include <QHostAddress>
#include <QString>
#include <QThread>
#include <cstdint>
#include <optional>

namespace vktsim {

// What a WLAN does to the bytes between the program and the receiver.
struct WlanProfile {
  int delayMs = 20;             // one-way delay per direction
  int delayBackMs = -1;         // the delay towards the program, when it differs (-1: delayMs)
  int jitterMs = 10;            // +- around the delay (order is kept)
  double bytesPerSecond = 2e6;  // 0: unlimited
  int segment = 0;              // largest piece written at once; 0: as it comes
  // Now and then nothing gets through for a while (interference, a scan for other networks): about every
  // spikeEveryMs (0: never), both directions are held for spikeMinMs..spikeMaxMs.
  int spikeEveryMs = 0;
  int spikeMinMs = 100;
  int spikeMaxMs = 200;
  std::uint32_t seed = 1;

  // The round trip the delays make, in ms.
  int roundTripMs() const { return delayMs + (delayBackMs < 0 ? delayMs : delayBackMs); }
};

// A profile by name ("good": 3 ms round trip and 2500 kB/s; "bad": 20 ms, 1000 kB/s, jitter and spikes of
// 100 to 200 ms) or as RTT_MS[:KBYTES_PER_S] (no jitter; no rate limit when the rate is left out). Nothing
// when the text is neither.
std::optional<WlanProfile> parseWlanProfile(const QString& text);
// A line that describes the profile, for people.
QString describeWlanProfile(const WlanProfile& profile);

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

  // Listens on the port (0: a free one) and returns it (0 on failure).
  quint16 start(quint16 port = 0, const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
  // Holds back everything in one direction for ms milliseconds from now.
  void stall(Direction d, int ms);
  std::uint64_t forwarded(Direction d) const;

 private:
  QThread m_thread;
  ProxyWorker* m_worker;
};

}  // namespace vktsim
