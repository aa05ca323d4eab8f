/*
 * Writes console text through stdio as UTF-8 on POSIX systems, flushing each time so partial lines
 * appear at once.
 */
#include "cli/console.h"

#include <unistd.h>

#include <cstdio>

namespace vkt::cli::console {

void prepare() {}

bool stderrIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void write(Stream stream, const QString& text) {
  std::FILE* f = stream == Stream::Out ? stdout : stderr;
  std::fputs(text.toUtf8().constData(), f);
  std::fflush(f);
}

}  // namespace vkt::cli::console
