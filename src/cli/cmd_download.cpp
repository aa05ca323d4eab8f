#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "cli/interrupt.h"
#include "cli/recorder_cli.h"
#include "cli/stdoutsink.h"
#include "recorder/decoder.h"
#include "recorder/entry.h"
#include "signal/sigmf.h"

namespace vkt::cli {

namespace {

// A row the copy was not made for, and why: named again before the summary of `download --all`.
struct Failure {
  int row;
  QString why;
};

// Whether the copy of this row is in the folder already, under the name it would be saved as.
bool copyExists(const QString& entry, int row, bool decode, const QString& folder) {
  const QString name =
      goesToDisplayCopy(entry, decode) ? screenImageFileName(row, entry) : downloadFileName(row, entry, decode);
  const QString path = targetPathIn(folder, name);
  return !path.isEmpty() && QFileInfo::exists(path);
}

}  // namespace

// stdout: the path of every saved file. stderr: each row's messages; the last line is the result (for
// --all a summary, after the failed rows one a line).
int cmdDownload(Context& ctx, const Args& args) {
  const QStringList pos = args.positional();
  // --new: every row whose copy is not yet in the folder.
  const bool onlyNew = args.isSet("new");
  const bool all = args.isSet("all") || onlyNew;
  int row = -1;
  if (all != pos.isEmpty()) return args.usageError(Vktctl::tr("give ROW or --all, one of them"));
  if (onlyNew && args.isSet("overwrite"))
    return args.usageError(Vktctl::tr("--new copies only what is not there; --overwrite replaces what is"));
  if (!all) {
    bool ok = false;
    row = pos.first().toInt(&ok);
    if (!ok || row < 0)
      return args.usageError(Vktctl::tr("ROW must be a row number from 0 on, not %1").arg(pos.first()));
  }
  const bool image = args.isSet("image");
  if (image && all) return args.usageError(Vktctl::tr("--image takes one screen recording, not --all"));
  if (image && args.isSet("raw")) return args.usageError(Vktctl::tr("--image draws the screen; --raw does not"));
  const QString imagePath = args.value("image");
  if (image && (imagePath.isEmpty() || QFileInfo(imagePath).isDir()))
    return args.usageError(Vktctl::tr("--image names a folder: give the bitmap's file name"));
  if (image && QFileInfo(imagePath).suffix().toLower() != QLatin1String("bmp"))
    return args.usageError(Vktctl::tr("--image takes a file name ending in .bmp, not %1").arg(imagePath));
  if (image)
    if (const int rc = refuseSpecialOutputs(QStringLiteral("download"), {imagePath}); rc != kOk) return rc;
  const QString folder = args.isSet("dir") ? args.value("dir") : QDir::currentPath();
  if (!QFileInfo::exists(folder)) return args.usageError(Vktctl::tr("the folder %1 does not exist").arg(folder));
  if (!QFileInfo(folder).isDir()) return args.usageError(Vktctl::tr("%1 is not a folder").arg(folder));

  // --stdout: one recording into a pipe, as it comes.
  const bool toStdout = args.isSet("stdout");
  std::optional<SigmfDatatype> iq;
  if (args.isSet("iq")) {
    iq = sigmfDatatypeFromName(args.value("iq"));
    if (!iq)
      return args.usageError(
          Vktctl::tr("--iq takes %1, not %2").arg(sigmfDatatypeNames().join(QStringLiteral(", ")), args.value("iq")));
    if (!toStdout) return args.usageError(Vktctl::tr("--iq goes with --stdout"));
    if (args.isSet("raw")) return args.usageError(Vktctl::tr("--iq writes decoded samples; --raw does not decode"));
  }
  if (toStdout) {
    if (all) return args.usageError(Vktctl::tr("--stdout takes one recording: give its ROW"));
    for (const char* fileOption : {"dir", "image", "sigmf", "overwrite"})
      if (args.isSet(fileOption))
        return args.usageError(Vktctl::tr("--stdout writes no file: --%1 does not go with it").arg(fileOption));
    // Samples are no text for a terminal.
    if (StdoutSink::isTerminal())
      return args.usageError(Vktctl::tr("--stdout: standard output is a terminal; send it into a pipe or a file"));
  }

  const bool sigmf = args.isSet("sigmf");
  SigmfInfo pairInfo;
  if (int rc = kOk; !sigmfOptions(args, &pairInfo, &rc)) return rc;
  if (!sigmf && (args.isSet("datatype") || args.isSet("sha512")))
    return args.usageError(Vktctl::tr("--datatype and --sha512 go with --sigmf"));
  pairInfo.swapped = args.isSet("swap");
  // A raw copy has no samples for SDR software: said before anything is copied.
  if (sigmf && args.isSet("raw"))
    err(
        Vktctl::tr("download: --sigmf writes no SigMF pair for a raw copy (--raw): only decoded audio has samples "
                   "for SDR software"));

  if (const int rc = ctx.connect(); rc != kOk) return rc;
  ctx.prompter.answerYes = args.isSet("overwrite");
  TerminalRecorderView view;
  Recorder recorder(*ctx.session, view);
  const Result listed = recorder.loadList();
  showResult(ctx.prompter, listed);
  if (!listed.ok()) return exitCode(listed);

  QList<int> rows;
  if (all) {
    for (int r = 0; r < recorder.entries().size(); ++r) rows << r;
  } else {
    rows << row;
  }
  // --image is for a screen recording: on another row it is refused before anything is sent.
  if (const QString entry = recorder.entryAt(row); image && !entry.isEmpty() && !goesToDisplayCopy(entry, true)) {
    err(Vktctl::tr("Recording %1 is no screen recording: --image takes only rows of type \"S \"; nothing was "
                   "copied.")
            .arg(row));
    return kUsage;
  }

  std::unique_ptr<StdoutSink> sink;
  if (toStdout) sink = std::make_unique<StdoutSink>();
  QList<Failure> failures;
  int copied = 0;
  int skipped = 0;
  bool stopped = false;
  bool ran = false;  // a copy was started (and has said how it ended)
  Outcome lastFailure = Outcome::Failed;
  for (const int r : rows) {
    if (Interrupts::stopped()) {
      stopped = true;
      break;
    }
    // By the name the copy would get, before anything is asked of the receiver.
    if (onlyNew && copyExists(recorder.entryAt(r), r, !args.isSet("raw"), folder)) {
      ++skipped;
      continue;
    }
    view.label = Vktctl::tr("Row %1").arg(r);
    Recorder::DownloadOptions o;
    o.row = r;
    o.decode = !args.isSet("raw");
    o.swap = args.isSet("swap");
    o.folder = folder;
    o.imageToFile = true;
    o.imagePath = imagePath;
    o.keepExisting = onlyNew;
    ran = true;
    if (sigmf && o.decode) o.sigmf = pairInfo;
    o.output = sink.get();
    o.iq = iq;
    const DownloadResult result = recorder.copyRecording(o);
    // Ctrl+C while the reader of the pipe held the copy up.
    if (sink && sink->interrupted()) {
      err(stoppedText());
      stopped = true;
      break;
    }
    if (result.savedTo == SavedTo::File) outFile(result.path);
    switch (result.sigmf) {
      case SigmfPair::NotAsked:
        break;
      case SigmfPair::NoAudio:
        err(Vktctl::tr("Row %1: no SigMF pair: %2 holds no audio samples for SDR software")
                .arg(r)
                .arg(result.savedTo == SavedTo::File ? result.path : Vktctl::tr("the screen recording")));
        break;
      case SigmfPair::Written:
        outFile(sigmfDataPath(result.path));
        outFile(sigmfMetaPath(result.path));
        break;
      case SigmfPair::Cancelled:
        showResult(ctx.prompter, result);
        err(Vktctl::tr("Stopped by Ctrl+C: %1 was not written.").arg(sigmfDataPath(result.path)));
        stopped = true;
        break;
      case SigmfPair::Failed:
        showResult(ctx.prompter, result);
        err(Vktctl::tr("download: %1").arg(result.sigmfResult.message));
        failures.append({r, result.sigmfResult.message});
        break;
    }
    if (result.sigmf == SigmfPair::Cancelled) break;
    if (result.sigmf == SigmfPair::Failed) continue;
    // The copy's result, after what was said about its SigMF pair.
    showResult(ctx.prompter, result);
    if (result.ok()) {
      ++copied;
      continue;
    }
    if (result.outcome == Outcome::Cancelled) {
      stopped = true;
      break;
    }
    // The recording's header chose another name, and that one is there already.
    if (onlyNew && result.outcome == Outcome::Declined) {
      ++skipped;
      continue;
    }
    lastFailure = result.outcome;
    QString why = result.message;
    if (result.outcome == Outcome::Declined) {
      why = Vktctl::tr("%1 exists and was kept (--overwrite replaces it).")
                .arg(QDir::toNativeSeparators(recorder.lastTarget()));
      err(why);
    }
    failures.append({r, why});
  }

  if (!all) {
    if (stopped && !ran) err(stoppedText());
    if (stopped) return kCancelled;
    return failures.isEmpty() ? kOk : exitCode({lastFailure, {}});
  }
  for (const Failure& f : failures) err(Vktctl::tr("Row %1: %2").arg(f.row).arg(f.why));
  const qsizetype total = rows.size();
  const QString recordings = total == 1 ? Vktctl::tr("recording") : Vktctl::tr("recordings");
  if (stopped) {
    err(Vktctl::tr("Stopped by Ctrl+C: %1 of %2 %3 copied.").arg(copied).arg(total).arg(recordings));
    return kCancelled;
  }
  if (!failures.isEmpty()) {
    err(Vktctl::tr("%1 of %2 %3 failed").arg(failures.size()).arg(total).arg(recordings));
    return kFailed;
  }
  if (onlyNew && total > 0) {
    err(Vktctl::tr("%1 copied, %2 skipped: already in %3.")
            .arg(copied)
            .arg(skipped)
            .arg(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath())));
    return kOk;
  }
  err(total == 0 ? Vktctl::tr("The receiver lists no recordings.")
                 : Vktctl::tr("All %1 %2 copied.").arg(total).arg(recordings));
  return kOk;
}

}  // namespace vkt::cli
