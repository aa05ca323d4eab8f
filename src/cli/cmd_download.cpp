#include <QDir>
#include <QFileInfo>

#include "cli/recorder_cli.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"

namespace vkt::cli {

int cmdDownload(Context& ctx, const Args& args) {
  const QStringList pos = args.positional();
  const bool all = args.isSet("all");
  int row = -1;
  if (all != pos.isEmpty()) return args.usageError(Vktctl::tr("give ROW or --all, one of them"));
  if (!all) {
    bool ok = false;
    row = pos.first().toInt(&ok);
    if (!ok || row < 0) {
      err(Vktctl::tr("download: ROW must be a row number from 0 on, not %1").arg(pos.first()));
      return kUsage;
    }
  }
  const QString folder = args.isSet("dir") ? args.value("dir") : QDir::currentPath();
  if (!QFileInfo(folder).isDir()) {
    err(Vktctl::tr("download: no such folder: %1").arg(folder));
    return kUsage;
  }

  if (const int rc = ctx.connect(); rc != kOk) return rc;
  ctx.session->setRecorderShown(true);
  ctx.prompter.answerYes = args.isSet("overwrite");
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
    view.label = Vktctl::tr("Row %1").arg(r);
    Recorder::DownloadOptions o;
    o.row = r;
    o.decode = !args.isSet("raw");
    o.swap = args.isSet("swap");
    o.folder = folder;
    const DownloadResult copied = recorder.B_FilesClick(o);
    if (copied.savedTo == SavedTo::File) out(copied.path);
    if (!copied.ok()) allOk = false;
  }
  if (args.isSet("image")) {
    QString error;
    if (!saveBmpFile(image, args.value("image"), &error)) {
      err(Vktctl::tr("Cannot save %1: %2").arg(args.value("image"), error));
      return kFailed;
    }
  }
  return allOk ? kOk : kFailed;
}

}  // namespace vkt::cli
