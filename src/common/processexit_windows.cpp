#include <process.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "common/processexit.h"

namespace vkt {

void endProcess(int code) {
  // What exit() would do for the program itself: its static objects' destructors and atexit handlers,
  // and every stream flushed and closed.
  _cexit();
  // The libraries' own teardown is all in memory: nothing is lost by leaving it out.
  TerminateProcess(GetCurrentProcess(), UINT(code));
  std::_Exit(code);  // not reached
}

}  // namespace vkt
