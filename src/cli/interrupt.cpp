/*
 * Turns each Ctrl+C that reaches the event loop into a warning, a stop or nothing, depending on
 * what earlier ones left set.
 */
#include "cli/interrupt.h"

#include "cli/cli.h"
#include "cli/interrupt_platform.h"
#include "link/session.h"

namespace vkt::cli {

namespace detail {
std::atomic<bool> g_stopping{false};
Interrupts* g_instance = nullptr;
}  // namespace detail

Interrupts* interrupts() { return detail::g_instance; }

void Interrupts::setWarnFirst(bool on, const QString& warning) {
  m_warnFirst = on;
  m_warning = warning;
}

bool Interrupts::stopped() { return detail::g_stopping; }

void Interrupts::onInterrupt() {
  if (detail::g_stopping) return;
  if (m_warnFirst && !m_warned) {
    m_warned = true;
    err(m_warning);
    return;
  }
  // Set before cancel(), so whatever cancel() runs already sees stopped() return true.
  detail::g_stopping = true;
  if (m_session) m_session->cancel();
}

}  // namespace vkt::cli
