#include "cli/console.h"

#include <windows.h>

#include <initializer_list>

namespace vkt::cli::console {

namespace {
bool isConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}
}  // namespace

void prepare() {
  // The texts are written as UTF-8 (German ones included).
  SetConsoleOutputCP(CP_UTF8);
  // The progress line's "erase to the end of the line".
  for (const DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE h = GetStdHandle(which);
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode)) SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

bool stderrIsTerminal() { return isConsole(STD_ERROR_HANDLE); }

}  // namespace vkt::cli::console
