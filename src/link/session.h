#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <utility>

#include "common/outcome.h"
#include "common/prompter.h"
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

// The outcome an exchange ended with, the same for every operation: a stop asked for first, then
// the state. A plain reply is Ok when it is the acknowledge and Refused otherwise; a broken part is
// Failed; Waiting or Idle (a wait ended from outside) is Failed too.
Outcome exchangeOutcome(ExchangeState state, int replyCode, bool cancelled);

// Installs a handler into one of the session's dispatch slots for the token's lifetime and puts back
// what it replaced when it goes, however the owner leaves. The session outlives every token: the
// main window destroys its pages before its session.
template <class Fn>
class [[nodiscard]] HookToken {
 public:
  HookToken() = default;
  HookToken(Fn& slot, Fn handler) : m_slot(&slot), m_previous(std::exchange(slot, std::move(handler))) {}
  HookToken(HookToken&& o) noexcept : m_slot(std::exchange(o.m_slot, nullptr)), m_previous(std::move(o.m_previous)) {}
  HookToken& operator=(HookToken&& o) noexcept {
    if (this != &o) {
      reset();
      m_slot = std::exchange(o.m_slot, nullptr);
      m_previous = std::move(o.m_previous);
    }
    return *this;
  }
  HookToken(const HookToken&) = delete;
  HookToken& operator=(const HookToken&) = delete;
  ~HookToken() { reset(); }
  void reset() {
    if (m_slot) *std::exchange(m_slot, nullptr) = std::move(m_previous);
  }

 private:
  Fn* m_slot = nullptr;
  Fn m_previous;
};

// The program-wide conversation state with the receiver, on the GUI thread: the reply variables
// (exchange state, awaiting reply, scan active, result message), the command sender with its reply timer,
// the waits, and the walk over each received frame. Operations talk to it through an Exchange.
class Session : public QObject {
  Q_OBJECT
 public:
  using RecorderHandler = std::function<std::size_t(const unsigned char*, std::size_t)>;  // returns bytes used
  using ScanHandler = std::function<void(const unsigned char*, std::size_t)>;             // the whole frame
  using SlotHandler = std::function<void(const unsigned char*)>;                          // 256 bytes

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
  // A new command goes out: plain replies queued before it answered what came before.
  void dropQueuedReplies() { m_laterReplies.clear(); }
  // The text of the operation's closing message.
  const QString& resultMessage() const { return m_resultMessage; }
  void setResultMessage(const QString& text) { m_resultMessage = text; }

  // The timers: the reply timer of every exchange and the window's status probe delay.
  QTimer& replyTimer() { return m_replyTimer; }
  QTimer& probeDelay() { return m_probeDelay; }

  Link* link() const { return m_link; }
  Prompter& prompter() const { return *m_prompter; }
  void setPrompter(Prompter* p) { m_prompter = p; }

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
  void clearCancel() { m_cancelled = false; }
  // The program is closing: every wait, running or later, returns at once, as if the link was lost.
  void abortWaits();
  bool waitsAborted() const { return m_waitsAborted; }

  // The frame walk with its routing.
  void dispatchFrame(const QByteArray& payload);

  // Which dispatch takes the frames: the generic walk, the Recorder page's (while it is the shown
  // page: set by the GUI on each page change, by vktctl per command; every record, even during a
  // scan) or a running scan's (the whole frame).
  enum class Routing { Generic, Recorder, Scan };
  Routing routing() const { return m_routing; }
  void setRecorderShown(bool shown) {
    if (shown)
      m_routing = Routing::Recorder;
    else if (m_routing == Routing::Recorder)
      m_routing = Routing::Generic;
  }
  bool recorderShown() const { return m_routing == Routing::Recorder; }
  // A scan takes the frames from its start to its end, unless the Recorder page is shown.
  void setScanActive(bool on) {
    if (on && m_routing == Routing::Generic)
      m_routing = Routing::Scan;
    else if (!on && m_routing == Routing::Scan)
      m_routing = Routing::Generic;
  }
  bool scanActive() const { return m_routing == Routing::Scan; }

  // The dispatch of the feature that owns the records, for the token's lifetime.
  HookToken<RecorderHandler> hookRecorder(RecorderHandler h) { return {m_recorderHandler, std::move(h)}; }
  HookToken<ScanHandler> hookScan(ScanHandler h) { return {m_scanHandler, std::move(h)}; }
  HookToken<SlotHandler> hookSlots(SlotHandler h) { return {m_slotHandler, std::move(h)}; }
  bool hasRecorderHook() const { return bool(m_recorderHandler); }
  bool hasSlotHook() const { return bool(m_slotHandler); }

  // The version text (versionEdit): the only store of the receiver's versions.
  const QString& versionText() const { return m_versionText; }
  void setVersionText(const QString& text);

 Q_SIGNALS:
  void stateChanged();
  void wlanChanged(bool checked);
  void versionTextChanged(const QString& text);

 private:
  void replyTimerExpired();
  bool writeCommand(const QByteArray& bytes);
  // The link went down: an exchange still waiting ends as LinkLost at once.
  void linkWentDown();
  void genericDispatch(const unsigned char*& p, std::size_t& n);

  ExchangeState m_exchangeState = ExchangeState::Idle;
  int m_replyCode = 0;
  // Plain replies that came while the one before was not yet taken (an erase acknowledge right behind
  // the "ready", a progress reply and the acknowledge in one frame), in order: each is the exchange's
  // reply in turn when the operation waits again, none overwrites another.
  QList<int> m_laterReplies;
  bool m_awaitingReply = false;
  Routing m_routing = Routing::Generic;
  bool m_cancelled = false;
  QString m_resultMessage;
  QTimer m_replyTimer, m_probeDelay;
  RecorderHandler m_recorderHandler;
  ScanHandler m_scanHandler;
  SlotHandler m_slotHandler;

  Link* m_link;
  Prompter* m_prompter;
  bool m_wlan = false;
  bool m_waitsAborted = false;
  bool m_slotErrorOpen = false;  // the "Error on reading!" box of the frame walk is open
  QString m_versionText;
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

// The version text of a version reply record (8 bytes).
QString versionTextFromRecord(const unsigned char* record);

}  // namespace vkt
