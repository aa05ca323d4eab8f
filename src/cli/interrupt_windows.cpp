// Ctrl+C (and Ctrl+Break) through the console control handler, which the system calls on a thread of
// its own: it hands each one to the event loop.
#include <windows.h>

#include <QMetaObject>
#include <QSocketNotifier>

#include "cli/interrupt.h"
#include "cli/interrupt_platform.h"

namespace vkt::cli {

using detail::g_instance;
using detail::g_stopping;

namespace {

BOOL WINAPI onConsoleControl(DWORD type) {
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
  // Asked to stop once already and still here: the system's own handler ends the program.
  Interrupts* const target = g_instance;
  if (g_stopping || !target) return FALSE;
  QMetaObject::invokeMethod(target, &Interrupts::onInterrupt, Qt::QueuedConnection);
  return TRUE;
}

}  // namespace

Interrupts::Interrupts() {
  g_stopping = false;
  if (!SetConsoleCtrlHandler(onConsoleControl, TRUE)) return;
  g_instance = this;
}

Interrupts::~Interrupts() {
  if (g_instance != this) return;
  SetConsoleCtrlHandler(onConsoleControl, FALSE);
  g_instance = nullptr;
}

}  // namespace vkt::cli
