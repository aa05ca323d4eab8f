#include <QCommandLineParser>
#include <QFileInfo>

#include "cli/recorder_cli.h"

namespace vkt::cli {

int cmdUpload(Context& ctx, const QStringList& args) {
  QCommandLineParser parser;
  if (!parseRecorderArgs(parser, QStringLiteral("upload"), args)) return kUsage;
  if (parser.positionalArguments().size() != 1) {
    err(QStringLiteral("usage: upload FILE.HEX"));
    return kUsage;
  }
  const QString path = parser.positionalArguments().first();
  if (!QFileInfo(path).isFile()) {
    err(QStringLiteral("upload: no such file: %1").arg(path));
    return kUsage;
  }
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  // The upload's replies come through the Recorder page's dispatch.
  ctx.session->setRecorderShown(true);
  TerminalRecorderView view;
  view.label = QStringLiteral("Uploading %1").arg(QFileInfo(path).fileName());
  Recorder recorder(*ctx.session, view);
  return exitCode(B_UploadClick(*ctx.session, path, view));
}

}  // namespace vkt::cli
