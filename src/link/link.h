#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>

#include "common/settings.h"
#include "link/framing.h"

class QTcpSocket;

namespace vkt {

// The pause before reconnecting (unscaled ms) after `shortCloses` connections in a row that the receiver
// ended right after they were made: none for the first (a link that breaks now and then comes back at
// once), then the back-off, doubling from kBackoffFirstMs up to kBackoffMaxMs.
int reconnectPauseMs(int shortCloses);

// How a connection that nobody asked to close came to its end.
enum class LinkLoss {
  Ended,     // the receiver closed it (or reset it): switched off on purpose, restarted, or serving another
  NoAnswer,  // the receiver stopped answering: keep-alive unanswered, or a frame's payload stalled
  Taken,     // closed right after it was made, again and again: the receiver serves another program
};

// The connection to the receiver, on the thread that owns it (the GUI thread): one socket at a time,
// connected, read and written from that thread's event loop, so that a frame reaches the operation
// waiting for it without a hand-over between threads, and a command reaches the socket at once.
//
// While active it keeps the connection: a failed attempt is followed by a new socket (the client
// renewal) after a short pause, a connection the receiver ended or that broke by a new attempt at once,
// connections the receiver keeps ending right after they were made by the back-off.
class Link : public QObject {
  Q_OBJECT
 public:
  explicit Link(const LinkSettings& settings, QObject* parent = nullptr);
  ~Link() override;  // the second shut-down step

  const LinkSettings& settings() const { return m_settings; }

  // Link start-up: the first connection attempt, in the background; startupFinished(connected) reports its
  // outcome. When it fails the link stays inactive until activate().
  void start();
  // Connects before it returns, handling no events meanwhile (for a front end that has nothing to show).
  bool startBlocking();

  // "Find WLAN Connection": activates the link; it connects unless it is connected or connecting.
  void activate();
  // A failed write deactivates the link: it disconnects and stops reconnecting.
  void deactivate();
  // A command could not be written. When this link gives up on a take-over and the connection had only
  // just been made, that is reported now (connectionTaken), before the end of the connection is handled.
  void writeFailed();
  bool isActive() const { return m_active; }
  // Closes the connection that is up and connects again at once (the receiver forgets an exchange that its
  // client left half-way only with the connection).
  void restartConnection();
  bool isConnected() const { return m_state == State::Connected; }
  // The link connects, is connected, or waits for its next attempt.
  bool isRunning() const { return m_state != State::Idle; }
  // The first shut-down step (the window is asked to close).
  void beginClose();
  bool isClosing() const { return m_closing; }

  // Writes one command; it is handed to the system before this returns. False when the write failed.
  bool write(const QByteArray& bytes);

  // Number of client renewals (new sockets after a failure) so far, for tests.
  int renewals() const { return m_renewals; }

  // For a program that runs one operation and ends (vktctl): when the receiver ends the connection, the
  // link does not reconnect (that would take the receiver from the program that just connected to it) but
  // deactivates, and reports connectionTaken(0) when the connection ended right after it was made, or
  // connectionLost otherwise. Set before start.
  void setGiveUpWhenTaken(bool on) { m_giveUpWhenTaken = on; }
  // The receiver's connection was taken by another program: since the last connection that lasted, the
  // receiver ended the link's connections right after they were made (giving up: the one it had).
  bool connectionWasTaken() const { return m_taken; }

 Q_SIGNALS:
  // A whole frame's payload, on the link's own thread, in the order received. The bytes are the link's
  // input itself, valid during the call only: connect directly, and copy what is kept.
  void frameReceived(QByteArrayView payload);
  void connected();
  void disconnected();
  void startupFinished(bool connected);
  // The receiver keeps ending the connections right after they were made, as it does when another program
  // connects to it: the link tries again after retryMs (unscaled), or, giving up, not at all (retryMs 0).
  void connectionTaken(int retryMs);
  // The back-off pause is over: the link tries again now.
  void retrying();
  // A connection lasted again after connectionTaken().
  void connectionSettled();
  // A connection ended that nobody asked to close; Taken comes as connectionTaken instead. The link
  // connects again at once unless it gives up.
  void connectionLost(vkt::LinkLoss why);

 private:
  enum class State { Idle, Connecting, Connected, Pausing };
  void connectNow();
  void wire(QTcpSocket* s);
  void onConnected();
  void onSocketEnded();
  void onConnectFailed();
  void readInput();
  void handOnFrames();
  void payloadStalled();
  void connectionEnded(LinkLoss why);
  void dropSocket();
  void pauseThenConnect(int ms);
  void settle();

  LinkSettings m_settings;
  QPointer<QTcpSocket> m_socket;
  State m_state = State::Idle;
  bool m_active = false;
  bool m_closing = false;
  bool m_startup = false;  // the start-up attempt runs: its outcome is reported, a failure leaves the link idle
  bool m_giveUpWhenTaken = false;
  bool m_taken = false;
  bool m_writing = false;  // inside write(): an end the socket reports now is handled after it
  int m_renewals = 0;
  int m_shortCloses = 0;      // connections in a row the receiver ended right after they were made
  QElapsedTimer m_lived;      // since the connection was made
  QElapsedTimer m_lastInput;  // the last input while a payload was incomplete
  QTimer m_connectTimer, m_stallTimer, m_pauseTimer, m_settleTimer;
  // What is read goes here; frames are handed on as slices of it. While any is still alive (handed on to
  // a receiver that runs a nested event loop) the next read takes a new buffer.
  QByteArray m_readBuffer;
  FrameCutter m_cutter;
  std::deque<FrameSlice> m_pending;  // cut, not yet handed on (a receiver may run a nested event loop)
};

}  // namespace vkt
