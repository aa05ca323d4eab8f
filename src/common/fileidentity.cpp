#include "common/fileidentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace vkt {

namespace {
class FileIdentity {
  Q_DECLARE_TR_FUNCTIONS(FileIdentity)
};

#ifndef Q_OS_WIN
bool statOf(const QString& path, struct stat* st) { return ::stat(QFile::encodeName(path).constData(), st) == 0; }
#endif

// The folder a path lies in, and its name there.
QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

}  // namespace

QString fileKey(const QString& path) {
  if (path.isEmpty()) return {};
#ifndef Q_OS_WIN
  struct stat st {};
  if (statOf(path, &st)) return QStringLiteral("file %1:%2").arg(st.st_dev).arg(st.st_ino);
  // Not there yet: the folder it would be made in, and its name there.
  const QString name = QFileInfo(path).fileName();
  if (statOf(folderOf(path), &st)) return QStringLiteral("new %1:%2/%3").arg(st.st_dev).arg(st.st_ino).arg(name);
  return QStringLiteral("path ") + QDir::cleanPath(QFileInfo(path).absoluteFilePath());
#else
  // Names on Windows ignore letter case.
  const QFileInfo info(path);
  return (info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath())).toCaseFolded();
#endif
}

bool sameFile(const QString& a, const QString& b) {
  return !a.isEmpty() && !b.isEmpty() && fileKey(a) == fileKey(b);
}

QString notARegularFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return FileIdentity::tr("no such file");
  if (info.isDir()) return FileIdentity::tr("a folder, not a file");
  // A pipe, a device or a socket: opening or reading it may wait for a writer that never comes.
  if (!info.isFile()) return FileIdentity::tr("not a regular file (a pipe, a device or a socket)");
  return {};
}

QString notAnOutputFile(const QString& path) {
  const QFileInfo info(path);
  // A dangling link: the writer makes a regular file in its place, as for a free name.
  if (!info.exists()) return {};
  if (info.isDir()) return FileIdentity::tr("a folder, not a file");
  if (!info.isFile()) return FileIdentity::tr("not a regular file (a pipe, a device or a socket); it is not replaced");
  return {};
}

}  // namespace vkt
