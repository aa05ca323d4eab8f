#pragma once

#include <QString>

// What vktctl needs of the console it runs in, one implementation per system.
namespace vkt::cli::console {

// Sets the console up for the program's output: in-place redrawing of the progress line (Windows consoles
// need to be told; terminals elsewhere already do it).
void prepare();

// Whether standard error is a console or terminal (the progress line redraws in place there).
bool stderrIsTerminal();

enum class Stream { Out, Err };
// Writes `text` as it is to standard output or error: to a Windows console as its characters (whatever its
// code page), everywhere else (files, pipes, terminals) as UTF-8. "\033[K" erases to the end of the line.
void write(Stream stream, const QString& text);

}  // namespace vkt::cli::console
