#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "cli/cli.h"
#include "cli/interrupt.h"
#include "common/fileidentity.h"
#include "signal/signalinput.h"
#include "signal/spectrogram.h"

namespace vkt::cli {

// A picture of a decoded recording or a SigMF pair: frequency across, time down, power as colour.
int cmdSpectrogram(Context&, const Args& args) {
  SpectrogramOptions options;
  if (args.isSet("fft")) {
    bool ok = false;
    options.fftSize = args.value("fft").toInt(&ok);
    if (!ok || !validFftSize(options.fftSize))
      return args.usageError(Vktctl::tr("--fft takes a power of two from %1 to %2, not %3")
                                 .arg(SpectrogramOptions::kMinFft)
                                 .arg(SpectrogramOptions::kMaxFft)
                                 .arg(args.value("fft")));
  }
  std::optional<DbRange> range;
  if (args.isSet("range")) {
    bool tooWide = false;
    range = parseDbRange(args.value("range"), &tooWide);
    if (!range && tooWide)
      return args.usageError(
          Vktctl::tr("--range spans at most %1 dB, not %2").arg(kMaxDbRangeSpan).arg(args.value("range")));
    if (!range)
      return args.usageError(
          Vktctl::tr("--range takes LOW:HIGH in dBFS, LOW below HIGH (for example -100:-20), not %1")
              .arg(args.value("range")));
  }
  const QString inPath = args.positional().first();
  const QString outPath = args.value("output");
  // The picture is a PNG: a name that promises another format is refused before the input is read.
  if (outPath.isEmpty() || QFileInfo(outPath).isDir())
    return args.usageError(Vktctl::tr("-o names a folder: give the picture's file name"));
  if (QFileInfo(outPath).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0)
    return args.usageError(Vktctl::tr("the picture is written as PNG: -o takes a name ending in .png, not %1")
                               .arg(outPath));
  if (const int rc = refuseSpecialOutputs(QStringLiteral("spectrogram"), {outPath}); rc != kOk) return rc;

  QString error;
  const std::optional<SignalInput> input = openSignalInput(inPath, &error);
  if (!input) {
    err(Vktctl::tr("spectrogram: %1").arg(error));
    return kUsage;
  }
  for (const QString& file : input->files)
    if (sameFile(file, outPath)) {
      err(Vktctl::tr("spectrogram: -o %1 is the input %2 itself; nothing was written").arg(outPath, file));
      return kUsage;
    }
  if (!input->warning.isEmpty()) err(Vktctl::tr("spectrogram: %1").arg(input->warning));

  QFile in(input->samplesPath);
  if (!in.open(QIODevice::ReadOnly)) {
    err(Vktctl::tr("spectrogram: cannot read %1: %2").arg(input->samplesPath, in.errorString()));
    return kUsage;
  }
  const std::optional<Spectrogram> s =
      computeSpectrogram(in, input->layout, options, &error, [](qint64 done, qint64 total) {
        progressLine().showPercent(Vktctl::tr("spectrogram"), done, total);
        // Lets a Ctrl+C be seen.
        QCoreApplication::processEvents();
        return !Interrupts::stopped();
      });
  progressLine().clear();
  if (Interrupts::stopped()) {
    err(Vktctl::tr("Stopped by Ctrl+C: %1 was not written.").arg(outPath));
    return kCancelled;
  }
  if (!s) {
    err(Vktctl::tr("spectrogram: %1: %2").arg(inPath, error));
    return kUsage;
  }
  if (s->padded)
    err(Vktctl::tr("spectrogram: %1 holds %2 frames, fewer than the FFT's %3: it is transformed once, windowed on "
                   "its own length and padded with zeros (levels are kept; the resolution is that of %2 frames)")
            .arg(inPath)
            .arg(s->frames)
            .arg(s->fftSize));
  const PlotImage picture = renderSpectrogram(*s, {QFileInfo(inPath).fileName(), input->centreHz, range});
  if (!savePng(picture, outPath, &error)) {
    err(Vktctl::tr("spectrogram: cannot write %1: %2").arg(outPath, error));
    return kFailed;
  }
  outFile(outPath);
  err(Vktctl::tr("%1: spectrogram of %2 saved").arg(outPath, inPath));
  return kOk;
}

}  // namespace vkt::cli
