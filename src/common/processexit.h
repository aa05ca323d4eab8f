#pragma once

namespace vkt {

// Ends the window program with `code` once its own shutdown is done (window closed, settings saved, the
// application object gone): the program's static objects are destroyed and the C library's streams
// flushed as at any exit.
//
// On Windows the libraries are then not called a second time to tear themselves down: with MinGW's C++
// runtime, the main thread's thread-local objects of Qt (its animation timers, made as soon as the style
// animates a progress bar) are destroyed only when the C++ runtime DLL unloads, after Qt's own DLL has
// already ended, and that destruction waits forever on a condition variable. The process then stayed
// (without a window) until killed.
[[noreturn]] void endProcess(int code);

}  // namespace vkt
