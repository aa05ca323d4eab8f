#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <utility>

#include "common/prompter.h"
#include "link/wire.h"

namespace vkt {

class Link;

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

  // The exchange state: the last reply (or what an operation set while it waits for one).
  int exchangeState() const { return m_exchangeState; }
  void setExchangeState(int value) { m_exchangeState = value; }
  // An exchange is running; the reply timer and terminal replies clear it.
  bool awaitingReply() const { return m_awaitingReply; }
  void setAwaitingReply(bool on) { m_awaitingReply = on; }
  // While a scan is active every frame goes to the scan handler.
  bool scanActive() const { return m_scanActive; }
  void setScanActive(bool on) { m_scanActive = on; }
  // The reply timer ran out since the last exchange began (a timeout, not a reply).
  bool replyTimedOut() const { return m_timedOut; }
  void clearReplyTimedOut() { m_timedOut = false; }
  // The text of the operation's closing message.
  const QString& resultMessage() const { return m_resultMessage; }
  void setResultMessage(const QString& text) { m_resultMessage = text; }

  // The timers: the reply timer, the erase ticker of an update and the window's status probe delay.
  QTimer& replyTimer() { return m_replyTimer; }
  QTimer& eraseTicker() { return m_eraseTicker; }
  QTimer& probeDelay() { return m_probeDelay; }

  Link* link() const { return m_link; }
  Prompter& prompter() const { return *m_prompter; }
  void setPrompter(Prompter* p) { m_prompter = p; }

  // The link is usable (the window's WLAN box). Every operation tests it first.
  bool wlan() const { return m_wlan; }
  void setWlan(bool on);

  // Writes one command; restarts the reply timer with 6000 ms. Writes nothing while the link is not
  // usable (wlan() false) and still returns true then. Returns false when the write failed (after
  // reporting it and marking the link lost).
  bool sendCommand(const QByteArray& bytes);
  // Stops the reply timer, sets its interval and starts it.
  void restartReplyTimer(int ms);

  // Runs nested event loops while cond() holds, re-checking it after every handled frame, timer and
  // notify(). Uses no CPU while nothing happens.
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

  // Routing: the Recorder page is the shown page (set by the GUI on each page change, by vktctl per command).
  void setRecorderShown(bool shown) { m_recorderShown = shown; }
  bool recorderShown() const { return m_recorderShown; }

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
  void genericDispatch(const unsigned char*& p, std::size_t& n);

  int m_exchangeState = 0;
  bool m_awaitingReply = false;
  bool m_scanActive = false;
  bool m_timedOut = false;
  bool m_cancelled = false;
  QString m_resultMessage;
  QTimer m_replyTimer, m_eraseTicker, m_probeDelay;
  RecorderHandler m_recorderHandler;
  ScanHandler m_scanHandler;
  SlotHandler m_slotHandler;

  Link* m_link;
  Prompter* m_prompter;
  bool m_wlan = false;
  bool m_recorderShown = false;
  bool m_waitsAborted = false;
  bool m_slotErrorOpen = false;  // the "Error on reading!" box of the frame walk is open
  QString m_versionText;
};

// One exchange with the receiver, start to end. While it lives the session awaits a reply
// (awaitingReply()). send() puts the exchange state back to the value that means "no answer yet" and writes a
// command; wait() returns once a reply moved the exchange state away from it, the reply timer ran out, the
// link went down or the program closes. Leaving the scope ends the exchange (reply timer stopped,
// awaitingReply() cleared), however the operation leaves, unless leaveOpen() was called.
class Exchange {
 public:
  explicit Exchange(Session& session, int pending = reply::kNone);
  ~Exchange();
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // Sets the exchange state to the pending value and writes the command; an empty command only restarts
  // the reply timer. False when it could not be written (the session has said so and marked the
  // link lost).
  bool send(const QByteArray& command);
  bool send(char byte) { return send(QByteArray(1, byte)); }
  // Waits while the exchange state is the pending value and the exchange is still awaited, and while
  // `also` (when given) holds. Returns the exchange state.
  int wait(const std::function<bool()>& also = {});
  // The value that means "no answer yet" from now on; the exchange state takes it at once.
  void expect(int pending);

  int reply() const { return m_s.exchangeState(); }
  bool awaiting() const { return m_s.awaitingReply(); }
  // The reply timer ran out during this exchange.
  bool timedOut() const { return m_s.replyTimedOut(); }
  // The user stopped this exchange.
  bool cancelled() const { return m_s.cancelRequested(); }
  // Ends the exchange now (awaitingReply() cleared); the reply timer stops when the scope ends.
  void end() { m_s.setAwaitingReply(false); }
  // A request whose answer nobody waits for: the exchange stays open past this scope, and the
  // reply timer runs on.
  void leaveOpen() { m_open = true; }

 private:
  Session& m_s;
  int m_pending;
  bool m_open = false;
};

// The version text of a version reply record (8 bytes).
QString versionTextFromRecord(const unsigned char* record);

}  // namespace vkt
