#pragma once

#include <QString>

// Where the user's files go before the user has chosen a folder.
namespace vkt {

// The folder the Recorder copies into and the file dialogs open in on a first start: the folder the program
// was started in when a terminal started it on Linux (the user chose it there), otherwise the user's Music
// folder, else Documents, else home. Never the program's own folder.
QString defaultUserFolder();

// Whether `folder` is the program's folder or lies below it (where a user may not be able to write, and
// from where an uninstaller would take the files with it or leave them behind).
bool isProgramFolder(const QString& folder);

// Whether a terminal started the program (its standard input is one); false on Windows, where a window
// program is started from a shortcut or Explorer whatever the folder it is given.
bool startedFromTerminal();

}  // namespace vkt
