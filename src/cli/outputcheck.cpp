/*
 * Checks a command's paths and turns the first obstacle found into a printed error and kUsage, or
 * returns kOk.
 */
#include <QFile>
#include <QFileInfo>

#include "cli/cli.h"
#include "common/fileidentity.h"

namespace vkt::cli {

int refuseUnreadableInput(const QString& command, const QString& path) {
  // exists() follows links, so a dangling link would count as missing; isSymLink() sends it on to
  // the "cannot read" message instead.
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
    err(Vktctl::tr("%1: no such file: %2").arg(command, path));
    return kUsage;
  }
  QString why = notARegularFile(path);
  if (why.isEmpty()) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) why = f.errorString();
  }
  if (why.isEmpty()) return kOk;
  err(Vktctl::tr("%1: cannot read %2: %3").arg(command, path, why));
  return kUsage;
}

int refuseSpecialOutputs(const QString& command, const QStringList& outputs) {
  for (const QString& path : outputs) {
    if (const QString why = notAnOutputFile(path); !why.isEmpty()) {
      err(Vktctl::tr("%1: cannot write %2: %3; nothing was done").arg(command, path, why));
      return kUsage;
    }
  }
  return kOk;
}

}  // namespace vkt::cli
