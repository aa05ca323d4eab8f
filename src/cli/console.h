#pragma once

// What vktctl needs of the console it runs in, one implementation per system.
namespace vkt::cli::console {

// Sets the console up for the program's output: UTF-8 text and in-place redrawing of the progress line
// (Windows consoles need to be told; terminals elsewhere already do both).
void prepare();

// Whether standard error is a console or terminal (the progress line redraws in place there).
bool stderrIsTerminal();

}  // namespace vkt::cli::console
