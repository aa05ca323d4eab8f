#include "cli/cli.h"
#include "recorder/sigmf.h"

namespace vkt::cli {

// SigMF pairs beside decoded recordings, for SDR software. Every file is tried; the exit code is the
// worst of them.
int cmdSigmf(Context&, const Args& args) {
  int rc = kOk;
  for (const QString& path : args.positional()) {
    const Result r = writeSigmf(path, {}, [&](qint64 done, qint64 total) {
      progressLine().showPercent(QStringLiteral("sigmf"), done, total);
      return true;
    });
    progressLine().clear();
    if (!r.ok()) {
      err(QStringLiteral("sigmf: %1").arg(r.message));
      rc = std::max(rc, r.outcome == Outcome::InputError ? int(kUsage) : int(kFailed));
      continue;
    }
    out(sigmfDataPath(path));
    out(sigmfMetaPath(path));
  }
  return rc;
}

}  // namespace vkt::cli
