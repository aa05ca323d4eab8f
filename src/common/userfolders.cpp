/*
 * Picks the first-start folder by trying candidates in order and passing over those inside the
 * program's folder.
 */
#include "common/userfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/fileidentity.h"

namespace vkt {

bool isProgramFolder(const QString& folder) {
  // applicationDirPath() needs an application object; without one the answer is false.
  return QCoreApplication::instance() && liesWithin(folder, QCoreApplication::applicationDirPath());
}

QString defaultUserFolder() {
  if (startedFromTerminal()) {
    const QString here = fullPath(QDir::currentPath());
    if (!isProgramFolder(here)) return here;
  }
  for (const auto location :
       {QStandardPaths::MusicLocation, QStandardPaths::DocumentsLocation, QStandardPaths::HomeLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    // An empty or nonexistent location is skipped, so the next one gets its turn.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && !isProgramFolder(folder)) return fullPath(folder);
  }
  return fullPath(QDir::homePath());
}

}  // namespace vkt
