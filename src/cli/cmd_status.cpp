#include "cli/cli.h"
#include "link/connection.h"
#include "link/statusprobe.h"

namespace vkt::cli {

namespace {
class NoView : public ProbeView {
 public:
  void setImageStatus(bool, bool) override {}
  void setUpdateGroupEnabled(bool) override {}
  void setSyncEnabled(bool) override {}
};
}  // namespace

int cmdStatus(Context& ctx, const Args&) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  NoView view;
  const ProbeResult probe = runStatusProbe(*ctx.session, view);
  switch (probe.image) {
    case ActiveImage::Factory:
      out(QStringLiteral("image: factory"));
      break;
    case ActiveImage::Software:
      out(QStringLiteral("image: software"));
      break;
    case ActiveImage::None:
      out(QStringLiteral("image: none"));
      if (!probe.result.message.isEmpty()) err(probe.result.message);
      return kFailed;
  }
  if (waitForVersionText(*ctx.session, 2000)) out(QStringLiteral("version: %1").arg(ctx.session->versionText()));
  return kOk;
}

}  // namespace vkt::cli
