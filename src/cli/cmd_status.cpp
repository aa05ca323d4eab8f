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
      out(Vktctl::tr("image: factory"));
      break;
    case ActiveImage::Software:
      out(Vktctl::tr("image: software"));
      break;
    case ActiveImage::None:
      out(Vktctl::tr("image: none"));
      if (!probe.result.message.isEmpty()) err(probe.result.message);
      return kFailed;
  }
  if (waitForVersionText(*ctx.session, 2000)) out(Vktctl::tr("version: %1").arg(ctx.session->versionText()));
  return kOk;
}

}  // namespace vkt::cli
