#include "cli/console.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace vkt::cli::console {

namespace {

const QString kEraseLine = QStringLiteral("\033[K");

// Whether the console itself understands "\033[K" (Windows 10 and later, once asked to).
bool g_virtualTerminal[2] = {false, false};

HANDLE handleOf(Stream s) { return GetStdHandle(s == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE); }

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return GetConsoleMode(h, &mode) != 0;
}

void writeWide(HANDLE h, const QString& text) {
  const auto* p = reinterpret_cast<const wchar_t*>(text.utf16());
  qsizetype left = text.size();
  // A console takes a bounded amount per call.
  while (left > 0) {
    DWORD written = 0;
    const DWORD n = DWORD(std::min<qsizetype>(left, 8192));
    if (!WriteConsoleW(h, p, n, &written, nullptr) || written == 0) return;
    p += written;
    left -= written;
  }
}

// "Erase to the end of the line" for a console that does not know the sequence: blanks from the cursor on,
// the cursor left where it is.
void eraseToLineEnd(HANDLE h) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h, &info)) return;
  const DWORD count = DWORD(info.dwSize.X - info.dwCursorPosition.X);
  DWORD done = 0;
  FillConsoleOutputCharacterW(h, L' ', count, info.dwCursorPosition, &done);
  FillConsoleOutputAttribute(h, info.wAttributes, count, info.dwCursorPosition, &done);
}

}  // namespace

void prepare() {
  // Text that reaches the console through the C library (Qt's own messages) as UTF-8.
  SetConsoleOutputCP(CP_UTF8);
  for (const Stream s : {Stream::Out, Stream::Err}) {
    const HANDLE h = handleOf(s);
    DWORD mode = 0;
    g_virtualTerminal[int(s)] =
        GetConsoleMode(h, &mode) && SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
  }
}

bool stderrIsTerminal() { return isConsole(handleOf(Stream::Err)); }

void write(Stream stream, const QString& text) {
  std::FILE* f = stream == Stream::Out ? stdout : stderr;
  const HANDLE h = handleOf(stream);
  if (!isConsole(h)) {
    // A file or a pipe: UTF-8 bytes, whatever the system's code page.
    std::fputs(text.toUtf8().constData(), f);
    std::fflush(f);
    return;
  }
  // What the C library still holds goes first.
  std::fflush(f);
  if (g_virtualTerminal[int(stream)]) {
    writeWide(h, text);
    return;
  }
  qsizetype from = 0;
  for (qsizetype at; (at = text.indexOf(kEraseLine, from)) >= 0; from = at + kEraseLine.size()) {
    writeWide(h, text.mid(from, at - from));
    eraseToLineEnd(h);
  }
  writeWide(h, text.mid(from));
}

}  // namespace vkt::cli::console
