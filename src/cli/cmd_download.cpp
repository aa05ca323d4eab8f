#include <QDir>
#include <QFileInfo>

#include "cli/recorder_cli.h"
#include "display/bmpfile.h"
#include "display/displayimage.h"
#include "recorder/decoder.h"
#include "recorder/sigmf.h"

namespace vkt::cli {

int cmdDownload(Context& ctx, const Args& args) {
  const QStringList pos = args.positional();
  const bool all = args.isSet("all");
  int row = -1;
  if (all != pos.isEmpty()) return args.usageError(QStringLiteral("give ROW or --all, one of them"));
  if (!all) {
    bool ok = false;
    row = pos.first().toInt(&ok);
    if (!ok || row < 0) {
      err(QStringLiteral("download: ROW must be a row number from 0 on, not %1").arg(pos.first()));
      return kUsage;
    }
  }
  const QString folder = args.isSet("dir") ? args.value("dir") : QDir::currentPath();
  if (!QFileInfo(folder).isDir()) {
    err(QStringLiteral("download: no such folder: %1").arg(folder));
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
    view.label = QStringLiteral("Row %1").arg(r);
    Recorder::DownloadOptions o;
    o.row = r;
    o.decode = !args.isSet("raw");
    o.swap = args.isSet("swap");
    o.folder = folder;
    const DownloadResult copied = recorder.B_FilesClick(o);
    if (copied.savedTo == SavedTo::File) out(copied.path);
    if (!copied.ok()) allOk = false;
    // Only decoded audio has samples for SDR software (a raw-word recording may carry .WAV in its name).
    if (args.isSet("sigmf") && copied.ok() && copied.savedTo == SavedTo::File &&
        writesWavHeader(recorder.RecordingFlags(), o.decode)) {
      const Result pair = writeSigmf(copied.path, {recorder.entries().value(r), {}});
      if (pair.ok()) {
        out(sigmfDataPath(copied.path));
        out(sigmfMetaPath(copied.path));
      } else {
        err(QStringLiteral("download: %1").arg(pair.message));
        allOk = false;
      }
    }
  }
  if (args.isSet("image")) {
    QString error;
    if (!saveBmpFile(image, args.value("image"), &error)) {
      err(QStringLiteral("Cannot save %1: %2").arg(args.value("image"), error));
      return kFailed;
    }
  }
  return allOk ? kOk : kFailed;
}

}  // namespace vkt::cli
