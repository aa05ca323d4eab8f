#pragma once

// Shared between the Ctrl+C logic and the system's way of delivering it (interrupt_posix.cpp,
// interrupt_windows.cpp).

#include <atomic>

namespace vkt::cli {
class Interrupts;
namespace detail {
// A stop was asked of the running operation. Lock-free, so a signal handler may read it.
extern std::atomic<bool> g_stopping;
static_assert(std::atomic<bool>::is_always_lock_free);
extern Interrupts* g_instance;
// POSIX: the pipe the signal handler writes a byte into for each Ctrl+C (-1 when none is installed); a blocking
// write elsewhere can wait on it too, so that Ctrl+C ends that wait.
int interruptPipe();
}  // namespace detail
}  // namespace vkt::cli
