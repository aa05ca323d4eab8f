/*
 * Finds out where a recording's samples are and how they are laid out. The suffix decides the way:
 * SigMF names go through readSigmf, and any other path must be a regular file with a WAV header
 * that readWavInfo accepts. Both ways fill the same SignalInput, so callers need not care which it
 * was.
 */
#include "signal/signalinput.h"

#include <QCoreApplication>
#include <QFile>

#include "common/fileidentity.h"
#include "signal/sigmf.h"
#include "signal/wavfile.h"

namespace vkt {

namespace {
class SignalInputTexts {
  Q_DECLARE_TR_FUNCTIONS(SignalInput)
};
}  // namespace

std::optional<SignalInput> openSignalInput(const QString& path, QString* error) {
  // The reason is stored only when the caller passed a place for it.
  auto fail = [&](const QString& why) -> std::optional<SignalInput> {
    if (error) *error = why;
    return std::nullopt;
  };
  SignalInput input;
  if (isSigmfPath(path)) {
    QString why;
    const std::optional<SigmfRecording> r = readSigmf(path, &why);
    if (!r) return fail(why);
    input.samplesPath = r->dataPath;
    input.files = QStringList{r->metaPath, r->dataPath};
    // A ci16 part takes 2 bytes and the others 4; cf32 and ci32 share that width, so the flag
    // tells floats from integers.
    input.layout = {r->sampleRate, r->datatype == SigmfDatatype::Ci16 ? 2 : 4, r->datatype == SigmfDatatype::Cf32,
                    0, r->frames};
    input.centreHz = r->centreHz;
    return input;
  }
  if (const QString why = notARegularFile(path); !why.isEmpty())
    return fail(SignalInputTexts::tr("cannot read %1: %2").arg(path, why));
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly))
    return fail(SignalInputTexts::tr("cannot read %1: %2").arg(path, in.errorString()));
  QString why;
  const std::optional<WavInfo> wav = readWavInfo(in, &why);
  if (!wav) return fail(QStringLiteral("%1: %2").arg(path, why));
  // Said once: a header promising frames the file does not hold is no warning when none are there.
  if (wav->frames() == 0) return fail(SignalInputTexts::tr("%1 holds no whole sample frame").arg(path));
  input.samplesPath = path;
  input.files = QStringList{path};
  input.layout = SampleLayout::of(*wav);
  input.centreHz = parseRecordingName(path).centreHz;
  input.warning = truncationWarning(path, *wav);
  return input;
}

}  // namespace vkt
