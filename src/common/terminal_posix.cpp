#include <unistd.h>

#include "common/userfolders.h"

namespace vkt {

// A desktop entry starts the program with no terminal on its standard input.
bool startedFromTerminal() { return ::isatty(STDIN_FILENO) == 1; }

}  // namespace vkt
