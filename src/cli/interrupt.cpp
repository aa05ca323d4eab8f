#include "cli/interrupt.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include <QSocketNotifier>
#include <atomic>
#include <csignal>

#include "cli/cli.h"
#include "link/session.h"

namespace vkt::cli {

namespace {

int g_pipe[2] = {-1, -1};
// A stop was asked of the running operation. Lock-free, so the signal handler may read it.
std::atomic<bool> g_stopping{false};
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction g_previous {};
Interrupts* g_instance = nullptr;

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

Interrupts* interrupts() { return g_instance; }

Interrupts::Interrupts() {
  g_stopping = false;
  // Started with Ctrl+C ignored (in the background of a script): left so.
  struct sigaction current {};
  if (sigaction(SIGINT, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  m_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  connect(m_notifier.get(), &QSocketNotifier::activated, this, &Interrupts::readPipe);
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

void Interrupts::setWarnFirst(bool on, const QString& warning) {
  m_warnFirst = on;
  m_warning = warning;
}

bool Interrupts::stopped() { return g_stopping; }

void Interrupts::readPipe() {
  char bytes[16];
  ssize_t n;
  while ((n = read(g_pipe[0], bytes, sizeof bytes)) > 0)
    for (ssize_t i = 0; i < n; ++i) onInterrupt();
}

void Interrupts::onInterrupt() {
  if (g_stopping) return;
  if (m_warnFirst && !m_warned) {
    m_warned = true;
    err(m_warning);
    return;
  }
  g_stopping = true;
  if (m_session) m_session->cancel();
}

}  // namespace vkt::cli
