#include "cli/cli.h"
#include "common/fileidentity.h"

namespace vkt::cli {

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
