#include "cli/cli.h"
#include "link/connection.h"
#include "link/statusprobe.h"

namespace vkt::cli {

// stdout: "image: ..." and "version: ..."; the result on stderr.
int cmdStatus(Context& ctx, const Args&) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  const ProbeResult probe = runStatusProbe(*ctx.session);
  QString runs;
  switch (probe.image) {
    case ActiveImage::Factory:
      out(QStringLiteral("image: factory"));
      runs = Vktctl::tr("The receiver runs its factory image");
      break;
    case ActiveImage::Software:
      out(QStringLiteral("image: software"));
      runs = Vktctl::tr("The receiver runs its software");
      break;
    case ActiveImage::None:
      out(QStringLiteral("image: none"));
      err(probeFailureText(probe));
      return exitCode(probe.result);
  }
  if (waitForVersionText(*ctx.session, kVersionWaitMs)) {
    out(QStringLiteral("version: %1").arg(ctx.session->versionText()));
    err(runs + QLatin1Char('.'));
    return kOk;
  }
  if (ctx.session->cancelRequested()) {
    err(stoppedText());
    return kCancelled;
  }
  err(runs + Vktctl::tr("; its versions did not arrive within %1 s.").arg(kVersionWaitMs / 1000));
  return kOk;
}

}  // namespace vkt::cli
