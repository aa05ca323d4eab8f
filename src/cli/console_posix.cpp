/*
 * Tests standard error with isatty(); prepare() has nothing to set up.
 */
#include "cli/console.h"

#include <unistd.h>

namespace vkt::cli::console {

void prepare() {}

bool stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace vkt::cli::console
