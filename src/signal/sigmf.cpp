#include "signal/sigmf.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstring>
#include <memory>

#include "common/writefully.h"
#include "common/streamfile.h"

namespace vkt {

namespace {
class SigMF {
  Q_DECLARE_TR_FUNCTIONS(SigMF)
};

QString withoutExtension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
}

}  // namespace

QString sigmfDataPath(const QString& wavPath) { return withoutExtension(wavPath) + QStringLiteral(".sigmf-data"); }
QString sigmfMetaPath(const QString& wavPath) { return withoutExtension(wavPath) + QStringLiteral(".sigmf-meta"); }

bool isWavPath(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
}

QByteArray sigmfMeta(const WavInfo& wav, const RecordingName& name, const SigmfInfo& info) {
  QJsonObject global{
      {QStringLiteral("core:datatype"), QLatin1String(kSigmfDatatype)},
      {QStringLiteral("core:sample_rate"), double(wav.sampleRate)},
      {QStringLiteral("core:version"), QLatin1String(kSigmfVersion)},
      {QStringLiteral("core:recorder"),
       info.recorder.isEmpty() ? QStringLiteral("vktlink %1").arg(QLatin1String(VKT_VERSION)) : info.recorder},
      {QStringLiteral("core:hw"), QLatin1String(kSigmfHardware)},
  };
  if (!info.description.isEmpty()) global.insert(QStringLiteral("core:description"), info.description);
  QJsonObject capture{{QStringLiteral("core:sample_start"), 0}};
  if (name.centreHz) capture.insert(QStringLiteral("core:frequency"), double(*name.centreHz));
  const QJsonObject meta{
      {QStringLiteral("global"), global},
      {QStringLiteral("captures"), QJsonArray{capture}},
      {QStringLiteral("annotations"), QJsonArray{}},
  };
  return QJsonDocument(meta).toJson(QJsonDocument::Indented);
}

void toCi32(const std::uint8_t* in, std::size_t frames, int bytesPerSample, std::uint8_t* out) {
  const std::size_t samples = 2 * frames;
  switch (bytesPerSample) {
    case 4:
      std::memcpy(out, in, samples * 4);
      break;
    case 3:
      // The 24-bit sample becomes the top three bytes.
      for (std::size_t i = 0; i < samples; ++i, in += 3, out += 4) {
        out[0] = 0;
        out[1] = in[0];
        out[2] = in[1];
        out[3] = in[2];
      }
      break;
    case 2:
      for (std::size_t i = 0; i < samples; ++i, in += 2, out += 4) {
        out[0] = 0;
        out[1] = 0;
        out[2] = in[0];
        out[3] = in[1];
      }
      break;
    default:
      break;
  }
}

Result writeSigmf(const QString& wavPath, const SigmfInfo& info, const std::function<bool(qint64, qint64)>& progress) {
  QFile in(wavPath);
  if (!in.open(QIODevice::ReadOnly))
    return {Outcome::InputError, SigMF::tr("cannot read %1: %2").arg(wavPath, in.errorString())};
  QString why;
  const std::optional<WavInfo> wav = readWavInfo(in, &why);
  if (!wav) return {Outcome::InputError, QStringLiteral("%1: %2").arg(wavPath, why)};

  const QString dataPath = sigmfDataPath(wavPath);
  StreamFile data(dataPath);
  if (!data.open(QIODevice::WriteOnly))
    return {Outcome::FileError, SigMF::tr("cannot write %1: %2").arg(dataPath, data.errorString())};
  // A piece of the WAV, converted straight into the output's buffers.
  const qint64 frameBytes = wav->frameBytes();
  const qint64 pieceFrames = qint64(StreamFile::kMaxAppend / 8);
  const auto piece = std::make_unique_for_overwrite<char[]>(std::size_t(pieceFrames * frameBytes));
  const qint64 total = wav->frames();
  for (qint64 done = 0; done < total;) {
    const qint64 n = std::min(pieceFrames, total - done);
    if (in.read(piece.get(), n * frameBytes) != n * frameBytes) {
      data.cancelWriting();
      return {Outcome::FileError, SigMF::tr("cannot read %1: %2").arg(wavPath, in.errorString())};
    }
    toCi32(reinterpret_cast<const std::uint8_t*>(piece.get()), std::size_t(n), wav->bytesPerSample(),
           data.appendSpace());
    if (!data.appended(std::size_t(n) * 8)) break;
    done += n;
    if (progress && !progress(done, total)) {
      data.cancelWriting();
      return {Outcome::Cancelled, SigMF::tr("cancelled")};
    }
  }
  if (!data.commit()) return {Outcome::FileError, SigMF::tr("cannot write %1: %2").arg(dataPath, data.errorString())};

  const QString metaPath = sigmfMetaPath(wavPath);
  QSaveFile meta(metaPath);
  if (!meta.open(QIODevice::WriteOnly) || !writeFully(meta, sigmfMeta(*wav, parseRecordingName(wavPath), info)) ||
      !commitFully(meta)) {
    // Without its description the data file is of no use.
    QFile::remove(dataPath);
    return {Outcome::FileError, SigMF::tr("cannot write %1: %2").arg(metaPath, meta.errorString())};
  }
  return Result::success();
}

}  // namespace vkt
