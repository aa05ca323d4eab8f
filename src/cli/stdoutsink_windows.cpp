/*
 * Sends the sink's bytes straight to the standard output handle, in pieces.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "cli/stdoutsink.h"

namespace vkt::cli {

void StdoutSink::prepare() {
  // No line-end translation: the bytes as they are.
  _setmode(_fileno(stdout), _O_BINARY);
}

bool StdoutSink::isTerminal() {
  DWORD mode = 0;
  // The call succeeds only for a console, so a file or a pipe gives false.
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// Returns len once everything is out; a failure part way gives -1, though earlier pieces have
// already left.
qint64 StdoutSink::writeData(const char* data, qint64 len) {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  qint64 done = 0;
  while (done < len) {
    DWORD written = 0;
    // At most 1 MiB per call, so the length fits a DWORD: 2.5 MiB takes at least three calls.
    const DWORD piece = DWORD(std::min<qint64>(len - done, 1 << 20));
    if (!WriteFile(out, data + done, piece, &written, nullptr) || written == 0) {
      setErrorString(qt_error_string(int(GetLastError())));
      return -1;
    }
    done += written;
  }
  return len;
}

}  // namespace vkt::cli
