#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include "cli/recorder_cli.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"

namespace vkt::cli {

int cmdDownload(Context& ctx, const QStringList& args) {
  QCommandLineParser parser;
  const QCommandLineOption dirOpt(QStringLiteral("dir"), QStringLiteral("Target folder."), QStringLiteral("D"));
  const QCommandLineOption rawOpt(QStringLiteral("raw"), QStringLiteral("Save the raw data (.HEX)."));
  const QCommandLineOption swapOpt(QStringLiteral("swap"), QStringLiteral("Swap L/R."));
  const QCommandLineOption overwriteOpt(QStringLiteral("overwrite"), QStringLiteral("Replace existing files."));
  const QCommandLineOption imageOpt(QStringLiteral("image"), QStringLiteral("Save the display image."),
                                    QStringLiteral("FILE.bmp"));
  const QCommandLineOption allOpt(QStringLiteral("all"), QStringLiteral("Every row."));
  parser.addOptions({dirOpt, rawOpt, swapOpt, overwriteOpt, imageOpt, allOpt});
  if (!parseRecorderArgs(parser, QStringLiteral("download"), args)) return kUsage;

  const QStringList pos = parser.positionalArguments();
  const bool all = parser.isSet(allOpt);
  int row = -1;
  if (all != pos.isEmpty() || pos.size() > 1) {
    err(QStringLiteral("usage: download ROW|--all [--dir D] [--raw] [--swap] [--overwrite] [--image FILE.bmp]"));
    return kUsage;
  }
  if (!all) {
    bool ok = false;
    row = pos.first().toInt(&ok);
    if (!ok || row < 0) {
      err(QStringLiteral("download: ROW must be a row number from 0 on, not %1").arg(pos.first()));
      return kUsage;
    }
  }
  const QString folder = parser.isSet(dirOpt) ? parser.value(dirOpt) : QDir::currentPath();
  if (!QFileInfo(folder).isDir()) {
    err(QStringLiteral("download: no such folder: %1").arg(folder));
    return kUsage;
  }

  if (const int rc = ctx.connect(); rc != kOk) return rc;
  ctx.session->setRecorderShown(true);
  ctx.prompter.answerYes = parser.isSet(overwriteOpt);
  TerminalRecorderView view;
  DisplayImage image;
  Recorder recorder(*ctx.session, view, &image);
  if (const Result listed = recorder.B_ListClick(); !listed.ok()) return exitCode(listed);

  QList<int> rows;
  if (all) {
    for (int r = 0; r < recorder.entries().size(); ++r) rows << r;
  } else {
    rows << row;
  }
  bool allOk = true;
  for (const int r : rows) {
    view.label = QStringLiteral("Row %1").arg(r);
    Recorder::DownloadOptions o;
    o.row = r;
    o.decode = !parser.isSet(rawOpt);
    o.swap = parser.isSet(swapOpt);
    o.folder = folder;
    const DownloadResult copied = recorder.B_FilesClick(o);
    if (copied.savedTo == SavedTo::File) out(copied.path);
    if (!copied.ok()) allOk = false;
  }
  if (parser.isSet(imageOpt)) {
    QString error;
    if (!saveBmpFile(image, parser.value(imageOpt), &error)) {
      err(QStringLiteral("Cannot save %1: %2").arg(parser.value(imageOpt), error));
      return kFailed;
    }
  }
  return allOk ? kOk : kFailed;
}

}  // namespace vkt::cli
