#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "common/outcome.h"
#include "common/prompter.h"
#include "link/framerouter.h"
#include "link/receiverversions.h"
#include "link/wire.h"

namespace vkt {

class Link;

// Where the running exchange stands: the program's own states, apart from the receiver's reply code.
// Replied means the receiver sent a plain reply, and Session::replyCode() holds its code.
enum class ExchangeState {
  Idle,      // no exchange has begun
  Waiting,   // a command went out (or is about to); nothing came back yet
  Replied,   // the receiver answered with a plain reply: replyCode()
  Progress,  // the operation's record handler took a part it waited for (a list entry, a header, a block)
  Complete,  // the operation's record handler took the last part (the scan's last column)
  Broken,    // the operation's record handler could not take a part (out of sequence, not written)
  TimedOut,  // the reply timer (or the operation's own bound) ran out
  LinkLost,  // the link went down while the exchange ran, or the program closes
  NotSent,   // the command was not written: the link was not usable, or the write failed
};

// For logs and tests.
const char* exchangeStateName(ExchangeState s);

// What an operation says when the reply timer ended its exchange: "Timeout: Device doesn't respond!".
QString replyTimeoutText();
// What is said of a connection lost while the receiver was being talked to: "The connection to the receiver was
// lost."
QString linkLostText();

// The outcome an exchange ended with, the same for every operation: a stop asked for first, then
// the state. A plain reply is Ok when it is the acknowledge and Refused otherwise; a broken part is
// Failed; Waiting or Idle (a wait ended from outside) is Failed too.
Outcome exchangeOutcome(ExchangeState state, int replyCode, bool cancelled);

// The conversation with the receiver, on the GUI thread: the running exchange (its state, the reply it
// took, the reply timer), whether the link is usable, the waits, the frame router and the receiver's
// versions. Operations talk to it through an Exchange.
class Session : public QObject {
  Q_OBJECT
 public:
  Session(Link* link, Prompter* prompter, QObject* parent = nullptr);

  // Where the running exchange stands, and the receiver's code when it replied.
  ExchangeState exchangeState() const { return m_exchangeState; }
  int replyCode() const { return m_replyCode; }
  // Sets the state. The ends the program decided itself (TimedOut, LinkLost, NotSent) stay until
  // a new command goes out (Waiting) or the exchange is reset (Idle): a reply or record handled
  // after them does not hide them.
  void setExchangeState(ExchangeState state);
  // The receiver sent a plain reply with this code.
  void setReply(int code);
  // Ends the running exchange with this state: the reply timer stops and nothing is awaited.
  void endExchange(ExchangeState state);
  // An exchange is running; the reply timer and terminal replies clear it.
  bool awaitingReply() const { return m_awaitingReply; }
  // A new exchange, or the end of one: plain replies still queued for the last one are dropped.
  void setAwaitingReply(bool on) {
    m_awaitingReply = on;
    m_laterReplies.clear();
  }

  // The reply timer of every exchange.
  QTimer& replyTimer() { return m_replyTimer; }

  Link* link() const { return m_link; }
  Prompter& prompter() const { return *m_prompter; }

  // The link is usable (the window's WLAN box). Every operation tests it first.
  bool wlan() const { return m_wlan; }
  void setWlan(bool on);

  // Writes one command; restarts the reply timer with 6000 ms. An empty command only restarts the
  // timer. Returns false when nothing was written: while the link is not usable (wlan() false) it
  // writes nothing, and a failed write is reported and marks the link lost. Either way the running
  // exchange ends as NotSent.
  bool sendCommand(const QByteArray& bytes);
  // Writes a command whose answer nobody waits for: the reply timer is left alone.
  bool post(const QByteArray& bytes);
  // Stops the reply timer, sets its interval and starts it.
  void restartReplyTimer(int ms);

  // Runs the event loop while cond() holds, one pass at a time, re-checking it after every pass that
  // handled a frame, timer, posted event or notify(). Uses no CPU while nothing happens.
  void waitWhile(const std::function<bool()>& cond);
  // Lets pending events (frames, timers) be handled once.
  void processPendingEvents();
  // Call after changing the reply variables outside a frame or timer, so that waits look again.
  void notify() { Q_EMIT stateChanged(); }
  // The user asked to stop the running operation (a Cancel button, Ctrl+C): its waits end and it
  // ends with Outcome::Cancelled. The next exchange starts afresh.
  void cancel();
  bool cancelRequested() const { return m_cancelled; }
  // The program is closing: every wait, running or later, returns at once, as if the link was lost.
  void abortWaits();
  bool waitsAborted() const { return m_waitsAborted; }

  // The frame walk with its routing.
  void dispatchFrame(QByteArrayView payload) { m_router.dispatch(payload); }
  FrameRouter& router() { return m_router; }

  // The receiver's versions, as its last version reply gave them; none while unknown.
  const std::optional<ReceiverVersions>& versions() const { return m_versions; }
  void setVersions(const std::optional<ReceiverVersions>& versions);
  // The version text the window shows (versionEdit): empty while the versions are unknown.
  QString versionText() const { return m_versions ? m_versions->text() : QString(); }

 Q_SIGNALS:
  void stateChanged();
  void wlanChanged(bool checked);
  void versionTextChanged(const QString& text);

 private:
  // The exchange and the router work the reply variables from inside.
  friend class Exchange;
  friend class FrameRouter;
  // The generic dispatch's replies: a plain one (acknowledge, software, factory), which waits its turn
  // when the one before is untaken; a terminal one, which ends the exchange.
  void takePlainReply(int code);
  void takeTerminalReply(int code);
  // A new command goes out: plain replies queued before it answered what came before.
  void dropQueuedReplies() { m_laterReplies.clear(); }
  void clearCancel() { m_cancelled = false; }
  void replyTimerExpired();
  bool writeCommand(const QByteArray& bytes);
  // The link went down: an exchange still waiting ends as LinkLost at once.
  void linkWentDown();

  ExchangeState m_exchangeState = ExchangeState::Idle;
  int m_replyCode = 0;
  // Plain replies that came while the one before was not yet taken (an erase acknowledge right behind
  // the "ready", a progress reply and the acknowledge in one frame), in order: each is the exchange's
  // reply in turn when the operation waits again, none overwrites another.
  QList<int> m_laterReplies;
  bool m_awaitingReply = false;
  bool m_cancelled = false;
  QTimer m_replyTimer;
  FrameRouter m_router{*this};

  Link* m_link;
  Prompter* m_prompter;
  bool m_wlan = false;
  bool m_waitsAborted = false;
  std::optional<ReceiverVersions> m_versions;
};

// One exchange with the receiver, start to end. While it lives the session awaits a reply
// (awaitingReply()). send() puts the state back to Waiting and writes a command; wait() returns once
// the state moved away from Waiting (a reply, a record handler, the reply timer, a lost link, a
// command not sent) or the exchange was ended, or the program closes. Leaving the scope ends the
// exchange (reply timer stopped, awaitingReply() cleared), however the operation leaves.
class Exchange {
 public:
  explicit Exchange(Session& session);
  ~Exchange();
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Sets the state to Waiting and writes the command; an empty command only restarts the reply
  // timer. False when nothing was written (the state is then NotSent).
  bool send(const QByteArray& command);
  bool send(char byte) { return send(QByteArray(1, byte)); }
  // Waits while the state is Waiting and the exchange is still awaited, and while `also` (when
  // given) holds. Returns the state.
  ExchangeState wait(const std::function<bool()>& also = {});
  // The next exchange of a series in the same scope (one per memory slot): awaited again and
  // Waiting, keeping a stop the user asked for.
  void restart() {
    m_s.setAwaitingReply(true);
    m_s.setExchangeState(ExchangeState::Waiting);
  }
  // The reply or part was taken: Waiting again, without sending.
  void rearm() { m_s.setExchangeState(ExchangeState::Waiting); }

  ExchangeState state() const { return m_s.exchangeState(); }
  // The receiver's code; meaningful when state() is Replied.
  int replyCode() const { return m_s.replyCode(); }
  // The receiver sent a plain reply with this code.
  bool replied(int code) const { return state() == ExchangeState::Replied && replyCode() == code; }
  bool awaiting() const { return m_s.awaitingReply(); }
  bool timedOut() const { return state() == ExchangeState::TimedOut; }
  // The user stopped this exchange.
  bool cancelled() const { return m_s.cancelRequested(); }
  // How the exchange ended (exchangeOutcome()).
  Outcome outcome() const { return exchangeOutcome(state(), replyCode(), cancelled()); }
  // Ends the exchange now (awaitingReply() cleared); the reply timer stops when the scope ends.
  void end() { m_s.setAwaitingReply(false); }

 private:
  Session& m_s;
};

}  // namespace vkt
