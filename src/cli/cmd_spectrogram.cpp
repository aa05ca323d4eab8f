#include <QFile>
#include <QFileInfo>

#include "cli/cli.h"
#include "signal/spectrogram.h"

namespace vkt::cli {

// A picture of a decoded recording: frequency across, time down, power as colour.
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
  const QString inPath = args.positional().first();
  const QString outPath = args.value("output");
  QFile in(inPath);
  if (!in.open(QIODevice::ReadOnly)) {
    err(Vktctl::tr("spectrogram: cannot read %1: %2").arg(inPath, in.errorString()));
    return kUsage;
  }
  QString error;
  const std::optional<Spectrogram> s = computeSpectrogram(in, options, &error, [](qint64 done, qint64 total) {
    progressLine().showPercent(Vktctl::tr("spectrogram"), done, total);
    return true;
  });
  progressLine().clear();
  if (!s) {
    err(Vktctl::tr("spectrogram: %1: %2").arg(inPath, error));
    return kUsage;
  }
  const PlotImage picture = renderSpectrogram(*s, {QFileInfo(inPath).fileName(), parseRecordingName(inPath).centreHz});
  if (!savePng(picture, outPath, &error)) {
    err(Vktctl::tr("spectrogram: cannot write %1: %2").arg(outPath, error));
    return kFailed;
  }
  out(outPath);
  err(Vktctl::tr("%1: spectrogram of %2 saved").arg(outPath, inPath));
  return kOk;
}

}  // namespace vkt::cli
