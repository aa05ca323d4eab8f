#include "cli/cli.h"
#include "signal/sigmf.h"

namespace vkt::cli {

// SigMF pairs beside decoded recordings, for SDR software. Every file is tried; the exit code is the
// worst of them.
int cmdSigmf(Context&, const Args& args) {
  int rc = kOk;
  qsizetype failed = 0;
  const QStringList files = args.positional();
  for (const QString& path : files) {
    const Result r = writeSigmf(path, {}, [&](qint64 done, qint64 total) {
      progressLine().showPercent(Vktctl::tr("sigmf"), done, total);
      return true;
    });
    progressLine().clear();
    if (!r.ok()) {
      err(Vktctl::tr("sigmf: %1").arg(r.message));
      rc = std::max(rc, r.outcome == Outcome::InputError ? int(kUsage) : int(kFailed));
      ++failed;
      continue;
    }
    out(sigmfDataPath(path));
    out(sigmfMetaPath(path));
  }
  // The result last on stderr; a single file's failure already is.
  if (failed > 0 && files.size() > 1)
    err(Vktctl::tr("%1 of %2 files failed").arg(failed).arg(files.size()));
  else if (failed == 0)
    err(files.size() == 1 ? Vktctl::tr("SigMF recording written beside %1").arg(files.first())
                          : Vktctl::tr("SigMF recordings written beside all %1 files").arg(files.size()));
  return rc;
}

}  // namespace vkt::cli
