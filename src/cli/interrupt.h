#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace vkt {
class Session;
}

namespace vkt::cli {

// Ctrl+C while a command runs. The system's handler (interrupt_posix.cpp, interrupt_windows.cpp) hands it to
// the event loop (every wait of an operation runs one), which asks the session to stop the running operation,
// which then ends as cancelled: its temporary file removed, an earlier file kept, exit 130.
// While an update transfer runs, the first Ctrl+C only warns (stopping can leave the receiver
// unusable); the second one stops. One more Ctrl+C after the stop was asked for ends the program at
// once, should it hang where no event loop runs.
class Interrupts : public QObject {
  Q_OBJECT
 public:
  Interrupts();
  ~Interrupts() override;
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;

  // The session whose running operation a Ctrl+C stops; none: it is only noted.
  void setSession(Session* session) { m_session = session; }
  // While set, the first Ctrl+C prints `warning` and carries on.
  void setWarnFirst(bool on, const QString& warning = {});

  // A Ctrl+C asked to stop. Commands look between their steps; a loop that runs no event loop lets
  // pending events be handled now and then so that it sees it.
  static bool stopped();

  // One Ctrl+C, in the event loop.
  void onInterrupt();

 private:
  std::unique_ptr<QSocketNotifier> m_notifier;
  Session* m_session = nullptr;
  bool m_warnFirst = false;
  bool m_warned = false;
  QString m_warning;
};

// The one instance while vktctl runs a command (installed by main); null before and after.
Interrupts* interrupts();

}  // namespace vkt::cli
