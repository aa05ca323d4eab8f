#include <QCoreApplication>
#include <QHash>

#include "cli/cli.h"
#include "cli/interrupt.h"
#include "common/fileidentity.h"
#include "signal/sigmf.h"

namespace vkt::cli {

// The datatype of --datatype (default cf32_le); false after saying why.
bool sigmfOptions(const Args& args, SigmfInfo* info, int* rc) {
  if (args.isSet("datatype")) {
    const std::optional<SigmfDatatype> type = sigmfDatatypeFromName(args.value("datatype"));
    if (!type) {
      *rc = args.usageError(Vktctl::tr("--datatype takes %1, not %2")
                                .arg(sigmfDatatypeNames().join(QStringLiteral(", ")), args.value("datatype")));
      return false;
    }
    info->datatype = *type;
  }
  info->sha512 = args.isSet("sha512");
  return true;
}

// Why writing the pairs beside `wavs` would harm a file: a pair lands on one of the inputs, or two of
// them on one pair. Empty when none does. Files are compared, not the spelling of their paths.
QString sigmfOutputClash(const QStringList& wavs) {
  QHash<QString, QString> inputs, outputs;  // file key -> the path that named it first
  for (const QString& wav : wavs) {
    const QString key = fileKey(wav);
    if (inputs.contains(key))
      return Vktctl::tr("%1 and %2 are one file; a SigMF pair would be written twice").arg(inputs.value(key), wav);
    inputs.insert(key, wav);
  }
  for (const QString& wav : wavs) {
    for (const QString& out : {sigmfDataPath(wav), sigmfMetaPath(wav)}) {
      const QString key = fileKey(out);
      if (inputs.contains(key))
        return Vktctl::tr("the SigMF pair of %1 would be written over %2").arg(wav, inputs.value(key));
      if (outputs.contains(key))
        return Vktctl::tr("%1 and %2 would both write %3").arg(outputs.value(key), wav, out);
      outputs.insert(key, wav);
    }
  }
  return {};
}

// A SigMF pair beside each decoded recording, for SDR software. Every file is tried; the exit code is
// the worst of them. Nothing is written when a pair would land on an input or two on one file.
int cmdSigmf(Context&, const Args& args) {
  SigmfInfo info;
  if (int rc = kOk; !sigmfOptions(args, &info, &rc)) return rc;
  const QStringList files = args.positional();
  if (const QString clash = sigmfOutputClash(files); !clash.isEmpty()) {
    err(Vktctl::tr("sigmf: %1; nothing was written").arg(clash));
    return kUsage;
  }
  QStringList outputs;
  for (const QString& path : files) outputs << sigmfDataPath(path) << sigmfMetaPath(path);
  if (const int rc = refuseSpecialOutputs(QStringLiteral("sigmf"), outputs); rc != kOk) return rc;
  int rc = kOk;
  qsizetype failed = 0;
  for (const QString& path : files) {
    if (Interrupts::stopped()) {
      err(Vktctl::tr("Stopped by Ctrl+C: %1 was not written.").arg(sigmfDataPath(path)));
      return kCancelled;
    }
    SigmfInfo fileInfo = info;
    fileInfo.description = describeRecordingName(path);
    fileInfo.keepExistingMeta = true;
    QString warning;
    const Result r = writeSigmf(
        path, fileInfo,
        [&](qint64 done, qint64 total) {
          progressLine().showPercent(Vktctl::tr("sigmf"), done, total);
          // Lets a Ctrl+C be seen.
          QCoreApplication::processEvents();
          return !Interrupts::stopped();
        },
        &warning);
    progressLine().clear();
    if (r.outcome == Outcome::Cancelled) {
      err(Vktctl::tr("Stopped by Ctrl+C: %1 was not written.").arg(sigmfDataPath(path)));
      return kCancelled;
    }
    if (!warning.isEmpty()) err(Vktctl::tr("sigmf: %1").arg(warning));
    if (!r.ok()) {
      err(Vktctl::tr("sigmf: %1").arg(r.message));
      rc = std::max(rc, r.outcome == Outcome::InputError ? int(kUsage) : int(kFailed));
      ++failed;
      continue;
    }
    outFile(sigmfDataPath(path));
    outFile(sigmfMetaPath(path));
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
