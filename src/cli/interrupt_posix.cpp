// Ctrl+C as SIGINT: the handler only writes a byte into a pipe, which the event loop reads.
#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "cli/interrupt.h"
#include "cli/interrupt_platform.h"

namespace vkt::cli {

using detail::g_instance;
using detail::g_stopping;

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_previous {};

extern "C" void onSigint(int) {
  if (g_stopping) {
    // Asked to stop once already: the program did not get back to its event loop. End it.
    sigaction(SIGINT, &g_previous, nullptr);
    std::raise(SIGINT);
    return;
  }
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

int detail::interruptPipe() { return g_pipe[0]; }

Interrupts::Interrupts() {
  g_stopping = false;
  // Started with Ctrl+C ignored (in the background of a script): left so.
  struct sigaction current {};
  if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    ssize_t n;
    while ((n = read(g_pipe[0], bytes, sizeof bytes)) > 0)
      for (ssize_t i = 0; i < n; ++i) onInterrupt();
  });
  struct sigaction sa {};
  sa.sa_handler = onSigint;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, &g_previous);
  g_instance = this;
}

Interrupts::~Interrupts() {
  if (g_instance != this) return;
  sigaction(SIGINT, &g_previous, nullptr);
  g_instance = nullptr;
  m_notifier.reset();
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace vkt::cli
