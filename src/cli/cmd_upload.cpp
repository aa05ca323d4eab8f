#include <QFileInfo>

#include "cli/recorder_cli.h"

namespace vkt::cli {

int cmdUpload(Context& ctx, const Args& args) {
  const QString path = args.positional().first();
  if (QFileInfo(path).isDir()) return args.usageError(Vktctl::tr("%1 is a folder, not a .HEX file").arg(path));
  if (const int rc = refuseUnreadableInput(QStringLiteral("upload"), path); rc != kOk) return rc;
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  TerminalRecorderView view;
  view.label = Vktctl::tr("Uploading %1").arg(QFileInfo(path).fileName());
  Recorder recorder(*ctx.session, view);
  const Result result = uploadFile(*ctx.session, path, view);
  showResult(ctx.prompter, result);
  // Refused before anything was sent (a name the receiver does not take, a file too large or unreadable):
  // the input was wrong, not the operation.
  if (result.outcome == Outcome::InputError || result.outcome == Outcome::FileError) return kUsage;
  return exitCode(result);
}

}  // namespace vkt::cli
