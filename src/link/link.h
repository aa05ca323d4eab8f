#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "link/framing.h"
#include "link/linkclient.h"
#include "common/settings.h"

namespace vkt {

class Link;

// The pause before reconnecting (unscaled ms) after `shortCloses` connections in a row that the receiver
// ended right after they were made: none for the first (a link that breaks now and then comes back at
// once), then the back-off, doubling from kBackoffFirstMs up to kBackoffMaxMs.
int reconnectPauseMs(int shortCloses);

// The receive thread: keeps the connection and restores it after every failure. While a connection is
// up, the link's own thread reads it from its event loop (see Link), so that a frame reaches the
// operation waiting for it without a hand-over between threads; the receive thread watches the pass
// (its end, a stalled frame, a connection that lasts). Where the system does not allow that
// (platform::kOwnerThreadReads), the receive thread reads, cuts the stream into frames and queues
// each frame to the link's thread.
class ReceiveThread : public QThread {
  Q_OBJECT
 public:
  ReceiveThread(Link& link, bool firstConnect);
  // After wait(): makes everything run() did visible here (wait() alone orders it through Qt's own
  // lock, which ThreadSanitizer cannot see).
  void joined() const { (void)m_runDone.load(std::memory_order_acquire); }

 protected:
  void run() override;

 private:
  enum class PassEnd { Stopped, Broken, ClosedByReceiver };
  PassEnd readFrames(const std::shared_ptr<LinkClient>& client, qint64& livedMs);
  PassEnd watchOwnerRead(const std::shared_ptr<LinkClient>& client, const QElapsedTimer& lived);
  PassEnd readHere(LinkClient& client, const QElapsedTimer& lived);
  void connectionLasts(const QElapsedTimer& lived);
  void receiverClosed(qint64 livedMs);
  void pause(int ms);

  Link& m_link;
  bool m_firstConnect;
  int m_shortCloses = 0;  // connections in a row the receiver ended right after they were made
  std::atomic<bool> m_runDone{false};  // stored last by run()
};

// The connection to the receiver: the settings, the shared client with its renewal, the flags
// "active" and "closing", and the receive thread. Lives on the GUI thread; its signals arrive there.
class Link : public QObject {
  Q_OBJECT
 public:
  explicit Link(const LinkSettings& settings, QObject* parent = nullptr);
  ~Link() override;  // the second shut-down step

  const LinkSettings& settings() const { return m_settings; }

  // Link start-up. The first connection attempt runs off the GUI thread so the window never freezes;
  // startupFinished(connected) reports its outcome. When it fails no receive thread remains and the
  // link stays inactive until findConnection().
  void start();
  // Connects on the calling thread (for a front end that has nothing to show meanwhile).
  bool startBlocking();

  // "Find WLAN Connection": activates the link and starts a receive thread if none runs.
  void activate();
  // A failed write deactivates the link: the receive thread disconnects and stops reconnecting.
  void deactivate() {
    m_linkActive.store(false);
    wakeReceiveThread();
  }
  // A command could not be written: the receiver has ended the connection. When this link gives up on a
  // take-over, that is reported now (connectionTaken), before the reader notices the end.
  void writeFailed();
  bool isActive() const { return m_linkActive.load(); }
  // Closes the connection that is up; the receive thread makes a new one at once (the receiver forgets an
  // exchange that its client left half-way only with the connection).
  void restartConnection();
  bool isConnected() const;
  bool receiveThreadRunning() const;
  // The first shut-down step (the window is asked to close).
  void beginClose();
  bool isClosing() const { return m_closing.load(); }

  // Writes one command in one write. False when the write failed.
  bool write(const QByteArray& bytes);

  // Number of client renewals so far (for tests).
  int renewals() const { return m_renewals.load(); }

  // For a program that runs one operation and ends (vktctl): when the receiver ends the connection, the
  // link does not reconnect (that would take the receiver from the program that just connected to it) but
  // deactivates and reports connectionTaken(0). Set before start.
  void setGiveUpWhenTaken(bool on) { m_giveUpWhenTaken.store(on); }
  // The receiver's connection was taken by another program: since the last connection that lasted, the
  // receiver ended the link's connections right after they were made, or (giving up) ended it at all.
  bool connectionWasTaken() const { return m_taken.load(); }

 Q_SIGNALS:
  // A whole frame's payload, on the link's own thread, in the order received.
  void frameReceived(QByteArray payload);
  void connected();
  void disconnected();
  void startupFinished(bool connected);
  // The receiver keeps ending the connections right after they were made, as it does when another program
  // connects to it: the link tries again after retryMs (unscaled), or, giving up, not at all (retryMs 0).
  void connectionTaken(int retryMs);
  // A connection lasted again after connectionTaken().
  void connectionSettled();

 private:
  friend class ReceiveThread;
  std::shared_ptr<LinkClient> client() const;
  std::shared_ptr<LinkClient> makeClient();
  void renewClient();
  void startThread(bool firstConnect);
  void stopThread();

  // Reading on the link's own thread: one pass per connection, begun by the receive thread, read
  // whenever the event loop finds input, ended by whichever side sees the end first.
  enum class PassState { Reading, Closed, Stopped, Over };
  void beginOwnerRead(quint64 pass, const std::shared_ptr<LinkClient>& c);
  void ownerRead();
  void finishOwnerRead(PassState state);
  void dropOwnerReader();
  // Lets the receive thread look at the flags again at once.
  void wakeReceiveThread();

  LinkSettings m_settings;
  mutable std::mutex m_clientMutex;  // guards the pointer only, never held during I/O
  std::shared_ptr<LinkClient> m_client;
  std::atomic<bool> m_linkActive{false};
  std::atomic<bool> m_closing{false};
  std::atomic<int> m_renewals{0};
  std::atomic<bool> m_giveUpWhenTaken{false};
  std::atomic<bool> m_taken{false};
  ReceiveThread* m_thread = nullptr;

  std::mutex m_passMutex;  // guards the pass fields below
  std::condition_variable m_passCv;
  quint64 m_passId = 0;
  PassState m_passState = PassState::Over;
  qint64 m_partialSinceMs = -1;  // when the last read left a frame incomplete (steady ms), -1 when none
  // The reader's own, on the link's thread only.
  QSocketNotifier* m_notifier = nullptr;
  std::shared_ptr<LinkClient> m_readClient;
  quint64 m_readPass = 0;
  static constexpr int kOwnerReadBytes = 128 * 1024;
  QByteArray m_readBuffer;
  FrameCutter m_cutter;
  std::vector<QByteArray> m_cut;
  std::deque<QByteArray> m_pending;  // cut, not yet handed on (a receiver may run a nested event loop)
};

}  // namespace vkt
