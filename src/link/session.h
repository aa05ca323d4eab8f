#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

#include "link/prompter.h"

namespace vkt {

class Link;

// Reply values the operations watch for.
namespace reply {
inline constexpr int kNone = -1;       // the usual sentinel: no reply yet
inline constexpr int kAck = 0;
inline constexpr int kFailure = 4;
inline constexpr int kTimeout = 5;     // reply timer, or a failed write
inline constexpr int kOutOfOrder = 6;
inline constexpr int kSoftware = 85;   // receiver software running; progress
inline constexpr int kFactory = 90;    // factory image running; ready
}  // namespace reply

// Generic record codes (low byte of the code word).
namespace record {
inline constexpr std::uint8_t kAck = 0;
inline constexpr std::uint8_t kSkipWord = 2;
inline constexpr std::uint8_t kSlot = 16;
inline constexpr std::uint8_t kVersion = 18;
inline constexpr std::uint8_t kSoftware = 85;
inline constexpr std::uint8_t kFactory = 90;
inline constexpr std::uint8_t kSkipPair = 192;
inline constexpr int kSlotRecordSize = 256;
}  // namespace record

// The program-wide conversation state with the receiver, on the GUI thread: the reply variables, the
// command sender with its reply timer, the waits, and the walk over each received frame.
class Session : public QObject {
  Q_OBJECT
 public:
  Session(Link* link, Prompter* prompter, QObject* parent = nullptr);

  // The reply variables. Operations set them directly; call notify() after a change made outside a
  // frame or timer so that waits look at them again.
  int ReplyState = 0;
  bool AwaitingReply = false;
  bool ScanActive = false;
  QString ResultMessage;

  // The timers of the main window: the reply timer, the erase ticker and the probe delay.
  QTimer Timer, Timer2, Timer3;

  Link* link() const { return m_link; }
  Prompter& prompter() const { return *m_prompter; }
  void setPrompter(Prompter* p) { m_prompter = p; }

  // CB_WLAN: the link is usable. Every operation tests it first.
  bool wlan() const { return m_wlan; }
  void setWlan(bool on);

  // Writes one command; restarts the reply timer with 6000 ms. Writes nothing while CB_WLAN is
  // unchecked. Returns true when the write failed (after reporting it and marking the link lost).
  bool SendCommand(const QByteArray& bytes);
  bool SendCommand(const char* data, qsizetype size) { return SendCommand(QByteArray::fromRawData(data, size)); }
  // Stops the reply timer, sets its interval and starts it.
  void restartReplyTimer(int ms);

  // Runs nested event loops while cond() holds, re-checking it after every handled frame, timer and
  // notify(). Uses no CPU while nothing happens.
  void waitWhile(const std::function<bool()>& cond);
  // Lets pending events (frames, timers) be handled once.
  void processPendingEvents();
  void notify() { Q_EMIT stateChanged(); }
  // The program is closing: every wait, running or later, returns at once, as if the link was lost.
  void abortWaits();
  bool waitsAborted() const { return m_waitsAborted; }

  // The frame walk with its routing.
  void FrameWndProc(const QByteArray& payload);

  // Routing: the Recorder page is the shown page (set by the GUI on each page change, by vktctl per command).
  void setRecorderShown(bool shown) { m_recorderShown = shown; }
  bool recorderShown() const { return m_recorderShown; }

  // Handlers filled by the feature that owns the records. Each gets the record and the bytes left
  // in the frame counted from it.
  std::function<std::size_t(const unsigned char*, std::size_t)> recorderHandler;  // returns bytes consumed
  std::function<void(const unsigned char*, std::size_t)> scanHandler;             // takes the whole frame
  std::function<void(const unsigned char*)> slotHandler;                          // 256 bytes

  // The version text (EWLANDevice): the only store of the receiver's versions.
  const QString& versionText() const { return m_versionText; }
  void setVersionText(const QString& text);

 Q_SIGNALS:
  void stateChanged();
  void wlanChanged(bool checked);
  void versionTextChanged(const QString& text);

 private:
  void TimerTimer();
  void genericDispatch(const unsigned char*& p, std::size_t& n);

  Link* m_link;
  Prompter* m_prompter;
  bool m_wlan = false;
  bool m_recorderShown = false;
  bool m_waitsAborted = false;
  bool m_slotErrorOpen = false;  // the "Error on reading!" box of the frame walk is open
  QString m_versionText;
};

// The version text of a version reply record (8 bytes).
QString versionTextFromRecord(const unsigned char* record);

}  // namespace vkt
