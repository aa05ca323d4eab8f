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
  return QStringLiteral("path ") + fullPath(path);
#else
  // Names on Windows ignore letter case.
  const QFileInfo info(fullPath(path));
  return (info.exists() ? info.canonicalFilePath() : info.filePath()).toCaseFolded();
#endif
}

QString fullPath(const QString& path) {
  if (path.isEmpty()) return {};
#ifdef Q_OS_WIN
  QString p = path;
  p.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // The long-path prefix only tells Windows to take the rest as it is; the rest is the path meant.
  if (p.startsWith(QLatin1String("//?/UNC/"), Qt::CaseInsensitive))
    p = QLatin1String("//") + p.mid(8);
  else if (p.startsWith(QLatin1String("//?/")))
    p = p.mid(4);
  // QFileInfo asks the system for what a rooted or drive-relative path means (QDir would only join it to
  // the folder as text and leave the drive out).
  QString full = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
  if (full.size() >= 2 && full.at(1) == QLatin1Char(':')) full[0] = full.at(0).toUpper();
  return full;
#else
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
#endif
}

namespace {
QString pathKey(const QString& path) {
#ifdef Q_OS_WIN
  return fullPath(path).toCaseFolded();
#else
  return fullPath(path);
#endif
}
}  // namespace

bool samePath(const QString& a, const QString& b) { return !a.isEmpty() && !b.isEmpty() && pathKey(a) == pathKey(b); }

bool liesWithin(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  const QString p = pathKey(path);
  QString f = pathKey(folder);
  if (p == f) return true;
  if (!f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');  // a root ("/", "C:/") ends in one already
  return p.startsWith(f);
}

bool liesDirectlyIn(const QString& path, const QString& folder) {
  const QString full = fullPath(path);
  if (full.isEmpty() || folder.isEmpty() || samePath(full, folder)) return false;
  return samePath(QFileInfo(full).path(), folder);
}

bool sameFile(const QString& a, const QString& b) { return !a.isEmpty() && !b.isEmpty() && fileKey(a) == fileKey(b); }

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
