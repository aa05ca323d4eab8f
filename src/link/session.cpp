#include "link/session.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "common/timing.h"
#include "common/trace.h"
#include "link/framing.h"
#include "link/link.h"

namespace vkt {

const char* exchangeStateName(ExchangeState s) {
  switch (s) {
    case ExchangeState::Idle:
      return "idle";
    case ExchangeState::Waiting:
      return "waiting";
    case ExchangeState::Replied:
      return "replied";
    case ExchangeState::Progress:
      return "progress";
    case ExchangeState::Complete:
      return "complete";
    case ExchangeState::Broken:
      return "broken";
    case ExchangeState::TimedOut:
      return "timed out";
    case ExchangeState::LinkLost:
      return "link lost";
    case ExchangeState::NotSent:
      return "not sent";
  }
  return "?";
}

Outcome exchangeOutcome(ExchangeState state, int replyCode, bool cancelled) {
  if (cancelled) return Outcome::Cancelled;
  switch (state) {
    case ExchangeState::Replied:
      return replyCode == reply::kAck ? Outcome::Ok : Outcome::Refused;
    case ExchangeState::Progress:
    case ExchangeState::Complete:
      return Outcome::Ok;
    case ExchangeState::TimedOut:
      return Outcome::Timeout;
    case ExchangeState::LinkLost:
    case ExchangeState::NotSent:
      return Outcome::LinkLost;
    case ExchangeState::Idle:
    case ExchangeState::Waiting:
    case ExchangeState::Broken:
      break;
  }
  return Outcome::Failed;
}

QString replyTimeoutText() { return Session::tr("Timeout: Device doesn't respond!"); }
QString linkLostText() { return Session::tr("The connection to the receiver was lost."); }

namespace {
// The ends the program decided itself: only a new command or a reset replaces them.
bool settledByProgram(ExchangeState s) {
  return s == ExchangeState::TimedOut || s == ExchangeState::LinkLost || s == ExchangeState::NotSent;
}
}  // namespace

Session::Session(Link* link, Prompter* prompter, QObject* parent)
    : QObject(parent), m_link(link), m_prompter(prompter) {
  m_replyTimer.setSingleShot(true);
  m_replyTimer.setInterval(timing::scaledMs(timing::kReplyTimerLayoutMs));
  connect(&m_replyTimer, &QTimer::timeout, this, &Session::replyTimerExpired);
  if (m_link) {
    connect(m_link, &Link::frameReceived, this, &Session::dispatchFrame);
    connect(m_link, &Link::connected, this, [this] {
      trace::note(QStringLiteral("connected"));
      setWlan(true);
    });
    connect(m_link, &Link::disconnected, this, [this] {
      trace::note(QStringLiteral("disconnected"));
      setWlan(false);
    });
  }
}

void Session::setWlan(bool on) {
  const bool changed = on != m_wlan;
  m_wlan = on;
  if (changed && !on) {
    linkWentDown();
    // The versions are those of the receiver at the other end of the link: with the link they go.
    setVersions(std::nullopt);
  }
  if (changed) Q_EMIT wlanChanged(on);
  notify();
}

void Session::linkWentDown() {
  if (!m_awaitingReply) return;
  // The operation's own text follows; a terminal gets the cause before it, also between two parts of an
  // exchange (a list between its entries).
  trace::note(QStringLiteral("exchange ended: link lost"));
  if (m_prompter) m_prompter->explain(linkLostText());
  // A reply that came before the link went is still the operation's to take; what it sends next is not
  // written, and a wait that follows ends at once (Exchange::wait).
  if (m_exchangeState != ExchangeState::Waiting) return;
  endExchange(ExchangeState::LinkLost);
}

void Session::endExchange(ExchangeState state) {
  m_replyTimer.stop();
  setAwaitingReply(false);
  setExchangeState(state);
}

void Session::setExchangeState(ExchangeState state) {
  if (state == ExchangeState::Waiting && m_awaitingReply && !m_laterReplies.isEmpty()) {
    // The next reply is there already.
    m_replyCode = m_laterReplies.takeFirst();
    m_exchangeState = ExchangeState::Replied;
    return;
  }
  if (settledByProgram(m_exchangeState) && state != ExchangeState::Waiting && state != ExchangeState::Idle &&
      !settledByProgram(state))
    return;
  m_exchangeState = state;
}

void Session::setReply(int code) {
  if (settledByProgram(m_exchangeState)) return;
  m_replyCode = code;
  m_exchangeState = ExchangeState::Replied;
}

void Session::setVersions(const std::optional<ReceiverVersions>& versions) {
  const bool changed = versions != m_versions;
  m_versions = versions;
  // Every version reply is announced, a repeated one too: whoever waits for the versions learns they came.
  if (changed || versions) Q_EMIT versionTextChanged(versionText());
}

void Session::takePlainReply(int code) {
  if (m_awaitingReply && m_exchangeState == ExchangeState::Replied)
    m_laterReplies.append(code);  // the one before is not yet taken
  else
    setReply(code);
}

void Session::takeTerminalReply(int code) {
  setReply(code);
  setAwaitingReply(false);
}

void Session::restartReplyTimer(int ms) {
  m_replyTimer.stop();
  m_replyTimer.setInterval(timing::scaledMs(ms));
  m_replyTimer.start();
}

bool Session::writeCommand(const QByteArray& bytes) {
  if (!m_wlan) {
    if (!bytes.isEmpty()) trace::note(QStringLiteral("not sent: no link"));
    setAwaitingReply(false);
    setExchangeState(ExchangeState::NotSent);
    notify();
    return false;
  }
  if (bytes.isEmpty()) return true;
  trace::sent(bytes);
  if (m_link && m_link->write(bytes)) return true;
  trace::note(QStringLiteral("write failed"));
  if (m_link) m_link->writeFailed();
  m_prompter->information(tr("Access Point VKT3x not found!"));
  if (m_link) m_link->deactivate();
  setAwaitingReply(false);
  setExchangeState(ExchangeState::NotSent);
  setWlan(false);
  notify();
  return false;
}

bool Session::sendCommand(const QByteArray& bytes) {
  if (!writeCommand(bytes)) return false;
  restartReplyTimer(timing::kReplyTimeoutMs);
  return true;
}

bool Session::post(const QByteArray& bytes) { return writeCommand(bytes); }

void Session::replyTimerExpired() {
  trace::note(QStringLiteral("reply timer expired"));
  m_replyTimer.stop();
  setAwaitingReply(false);
  setExchangeState(ExchangeState::TimedOut);
  notify();
}

void Session::cancel() {
  m_cancelled = true;
  setAwaitingReply(false);
  notify();
}

void Session::abortWaits() {
  m_waitsAborted = true;
  setAwaitingReply(false);
  setExchangeState(ExchangeState::LinkLost);
  m_replyTimer.stop();
  setWlan(false);
}

void Session::waitWhile(const std::function<bool()>& cond) {
#ifdef Q_OS_WIN
  // There a pass of the event loop that waits for more events does not reliably wake for a timer (a reply
  // timer of a few milliseconds was seen never to end such a wait under Wine): a nested loop, quit when the
  // state changes, does. Every change a wait looks at is announced by notify().
  while (!m_waitsAborted && cond()) {
    QEventLoop loop;
    const auto c = connect(this, &Session::stateChanged, &loop, [&] {
      if (m_waitsAborted || !cond()) loop.quit();
    });
    loop.exec();
    disconnect(c);
  }
#else
  // One pass of the event loop at a time (it sleeps until a frame, a timer or a posted event is there
  // and handles all that is due), looking at the condition after each: nothing wakes the loop on
  // purpose, so a reply costs no more than its own arrival.
  while (!m_waitsAborted && cond()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
#endif
}

void Session::processPendingEvents() { QCoreApplication::processEvents(); }

Exchange::Exchange(Session& session) : m_s(session) {
  m_s.clearCancel();
  m_s.setAwaitingReply(true);
  m_s.setExchangeState(ExchangeState::Waiting);
}

Exchange::~Exchange() {
  m_s.replyTimer().stop();
  m_s.setAwaitingReply(false);
}

bool Exchange::send(const QByteArray& command) {
  if (!command.isEmpty()) m_s.dropQueuedReplies();
  m_s.setExchangeState(ExchangeState::Waiting);
  return m_s.sendCommand(command);
}

ExchangeState Exchange::wait(const std::function<bool()>& also) {
  m_s.waitWhile([&] {
    return m_s.exchangeState() == ExchangeState::Waiting && m_s.awaitingReply() && m_s.wlan() && (!also || also());
  });
  // Nothing comes over a link that is down: the wait ends now, not when the reply timer runs out.
  if (m_s.exchangeState() == ExchangeState::Waiting && m_s.awaitingReply() && !m_s.wlan())
    m_s.endExchange(ExchangeState::LinkLost);
  return m_s.exchangeState();
}

}  // namespace vkt
