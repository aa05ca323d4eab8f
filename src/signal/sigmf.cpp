/*
 * Converts decoded WAV recordings into SigMF pairs and reads such pairs back. writeSigmf checks
 * the paths first, takes over what an earlier meta knows, runs the samples piece by piece through
 * convertFrames into the data file, and writes the meta once the data is committed. convertFrames
 * turns the sample width into a template argument and convert picks the output type, so both
 * choices are made once per call and not per sample. readSigmf takes the datatype and rate from
 * the meta, and the frame count from the data file's size.
 */
#include "signal/sigmf.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <memory>

#include "common/fileidentity.h"
#include "common/outputfile.h"
#include "common/streamfile.h"
#include "common/writefully.h"

namespace vkt {

namespace {
// Gives the free functions below a tr(); their texts are looked up under the context SigMF, so
// renaming the class would detach existing translations.
class SigMF {
  Q_DECLARE_TR_FUNCTIONS(SigMF)
};

// Only the last suffix goes, with its dot: "a.b.wav" becomes "a.b". A path without a suffix comes
// back unchanged.
QString withoutExtension(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
}

struct DatatypeName {
  SigmfDatatype type;
  const char* name;
  int frameBytes;
};
// The one table behind the name, parsing and size lookups. A new datatype needs a row here and a
// case in convert; frameBytes counts both parts, so cf32 is 2 x 4 = 8.
constexpr DatatypeName kDatatypes[] = {
    {SigmfDatatype::Cf32, "cf32_le", 8},
    {SigmfDatatype::Ci16, "ci16_le", 4},
    {SigmfDatatype::Ci32, "ci32_le", 8},
};

// A sample as a signed 32-bit value with full scale at 2^31: narrower samples in its top bytes.
inline std::int32_t topAligned(const std::uint8_t* p, int bytes) {
  // The sign comes from the top byte landing in bits 24 to 31: the 24-bit bytes FF FF FF (-1)
  // become 0xFFFFFF00, which is -256, the same fraction of full scale.
  switch (bytes) {
    case 2:
      return std::int32_t(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 24);
    case 3:
      return std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24);
    default:
      return qFromLittleEndian<std::int32_t>(p);
  }
}

template <int Bytes>
void toCf32(const std::uint8_t* in, std::size_t samples, std::uint8_t* out) {
  // 2^-31: full scale becomes 1.0. Up to 24 significant bits the product is exact.
  constexpr float kScale = 1.0f / 2147483648.0f;
  // The 16-bit sample 0x4000 is top-aligned to 2^30 and comes out as 0.5; -32768 becomes exactly
  // -1.0.
  for (std::size_t i = 0; i < samples; ++i, in += Bytes, out += 4)
    qToLittleEndian<float>(float(topAligned(in, Bytes)) * kScale, out);
}

// A top-aligned sample rounded to its top 16 bits, to the nearest (ties to even) and held at full scale: cutting
// the low bits off would bias every sample by half a step downwards.
inline std::int16_t roundToTop16(std::int32_t v) {
  // The shift rounds down, for negative values too, so rounding can only add one. 0x00018000 is a
  // tie with q = 1, odd, and gives 2; 0x00008000 is a tie with q = 0 and stays 0. 0x7FFFFFFF would
  // reach 32768, which the limit below holds at 32767.
  std::int32_t q = v >> 16;
  const std::uint32_t rest = std::uint32_t(v) & 0xFFFFu;
  if (rest > 0x8000u || (rest == 0x8000u && (q & 1))) ++q;
  return std::int16_t(std::min<std::int32_t>(q, 32767));
}

template <int Bytes>
void toCi16(const std::uint8_t* in, std::size_t samples, std::uint8_t* out) {
  for (std::size_t i = 0; i < samples; ++i, in += Bytes, out += 2) {
    // 16-bit input already has the output's format, so its bytes are copied without rounding.
    if constexpr (Bytes == 2) {
      out[0] = in[0];
      out[1] = in[1];
    } else {
      qToLittleEndian<std::int16_t>(roundToTop16(topAligned(in, Bytes)), out);
    }
  }
}

template <int Bytes>
void toCi32(const std::uint8_t* in, std::size_t samples, std::uint8_t* out) {
  if constexpr (Bytes == 4) {
    std::memcpy(out, in, samples * 4);
  } else {
    for (std::size_t i = 0; i < samples; ++i, in += Bytes, out += 4) {
      // Little-endian order puts the zero padding first: the 24-bit bytes 56 34 12 become 00 56 34
      // 12, which is 0x12345600.
      for (int k = 0; k < 4 - Bytes; ++k) out[k] = 0;
      for (int k = 0; k < Bytes; ++k) out[4 - Bytes + k] = in[k];
    }
  }
}

template <int Bytes>
void convert(const std::uint8_t* in, std::size_t samples, SigmfDatatype type, std::uint8_t* out) {
  switch (type) {
    case SigmfDatatype::Cf32:
      return toCf32<Bytes>(in, samples, out);
    case SigmfDatatype::Ci16:
      return toCi16<Bytes>(in, samples, out);
    case SigmfDatatype::Ci32:
      return toCi32<Bytes>(in, samples, out);
  }
}

}  // namespace

QString sigmfDatatypeName(SigmfDatatype type) {
  for (const auto& d : kDatatypes)
    if (d.type == type) return QLatin1String(d.name);
  return {};
}

std::optional<SigmfDatatype> sigmfDatatypeFromName(const QString& name) {
  for (const auto& d : kDatatypes)
    if (name == QLatin1String(d.name)) return d.type;
  return std::nullopt;
}

QStringList sigmfDatatypeNames() {
  QStringList names;
  for (const auto& d : kDatatypes) names << QLatin1String(d.name);
  return names;
}

int sigmfFrameBytes(SigmfDatatype type) {
  for (const auto& d : kDatatypes)
    if (d.type == type) return d.frameBytes;
  return 8;
}

QString sigmfDataPath(const QString& wavPath) { return withoutExtension(wavPath) + QStringLiteral(".sigmf-data"); }
QString sigmfMetaPath(const QString& wavPath) { return withoutExtension(wavPath) + QStringLiteral(".sigmf-meta"); }

bool isWavPath(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0;
}

bool isSigmfPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.compare(QLatin1String("sigmf-meta"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("sigmf-data"), Qt::CaseInsensitive) == 0;
}

QString sigmfCollision(const QString& wavPath) {
  // A recording itself named NAME.sigmf-data would be its own output and be replaced while it is
  // read. Both names are tested, and the first that is the WAV gives the reason.
  for (const QString& out : {sigmfDataPath(wavPath), sigmfMetaPath(wavPath)})
    if (sameFile(out, wavPath))
      return SigMF::tr("%1: the SigMF pair would be written over it (as %2); give the recording another name")
          .arg(wavPath, out);
  return {};
}

QString describeRecordingName(const QString& path) {
  static const QRegularExpression row(QStringLiteral("^File(\\d{1,5})_"));
  const QString name = QFileInfo(path).completeBaseName();
  const auto m = row.match(name);
  if (!m.hasMatch()) return {};
  const RecordingName r = parseRecordingName(path);
  // Data, not a message: the same words in every language.
  QString text = QStringLiteral("Recording in row %1 of the receiver's list").arg(m.captured(1).toInt() - 1);
  if (r.sampleRate) text += QStringLiteral(", %1 samples/s").arg(*r.sampleRate);
  if (r.centreHz) text += QStringLiteral(", around %1 Hz").arg(*r.centreHz);
  return text;
}

QByteArray sigmfMeta(const WavInfo& wav, const RecordingName& name, const SigmfInfo& info, const QByteArray& sha512) {
  QJsonObject global{
      {QStringLiteral("core:datatype"), sigmfDatatypeName(info.datatype)},
      {QStringLiteral("core:sample_rate"), double(wav.sampleRate)},
      {QStringLiteral("core:version"), QLatin1String(kSigmfVersion)},
      {QStringLiteral("core:recorder"),
       info.recorder.isEmpty() ? QStringLiteral("vktlink %1").arg(QLatin1String(VKT_VERSION)) : info.recorder},
      {QStringLiteral("core:hw"), QLatin1String(kSigmfHardware)},
  };
  if (!info.description.isEmpty()) global.insert(QStringLiteral("core:description"), info.description);
  if (!sha512.isEmpty()) global.insert(QStringLiteral("core:sha512"), QString::fromLatin1(sha512));
  // The extension is declared only when its key is written. It is marked optional so that a reader
  // that does not know it may still use the recording.
  if (info.swapped) {
    global.insert(QStringLiteral("core:extensions"),
                  QJsonArray{QJsonObject{{QStringLiteral("name"), QLatin1String(kSigmfExtension)},
                                         {QStringLiteral("version"), QLatin1String(kSigmfExtensionVersion)},
                                         {QStringLiteral("optional"), true}}});
    global.insert(QLatin1String(kSigmfSwappedKey), *info.swapped);
  }
  QJsonObject capture{{QStringLiteral("core:sample_start"), 0}};
  if (name.centreHz) capture.insert(QStringLiteral("core:frequency"), double(*name.centreHz));
  QJsonArray annotations;
  // A blank label or a recording without frames gets no annotation; the annotations array is then
  // written empty.
  if (!info.label.trimmed().isEmpty() && wav.frames() > 0)
    annotations.append(QJsonObject{{QStringLiteral("core:sample_start"), 0},
                                   {QStringLiteral("core:sample_count"), double(wav.frames())},
                                   {QStringLiteral("core:label"), info.label.trimmed()}});
  const QJsonObject meta{
      {QStringLiteral("global"), global},
      {QStringLiteral("captures"), QJsonArray{capture}},
      {QStringLiteral("annotations"), annotations},
  };
  return QJsonDocument(meta).toJson(QJsonDocument::Indented);
}

void convertFrames(const std::uint8_t* in, std::size_t frames, int bytesPerSample, SigmfDatatype type,
                   std::uint8_t* out) {
  // Both parts of a frame convert alike, so the loops below count single samples. A width other
  // than 2, 3 or 4 leaves the output untouched.
  const std::size_t samples = 2 * frames;
  switch (bytesPerSample) {
    case 2:
      return convert<2>(in, samples, type, out);
    case 3:
      return convert<3>(in, samples, type, out);
    case 4:
      return convert<4>(in, samples, type, out);
    default:
      break;
  }
}

namespace {

// What an existing meta at metaPath says about the recording of `wav` (its sample rate must agree): the swap,
// unless the caller knows it, and its description in place of one made from the file name.
SigmfInfo withExistingMeta(const QString& metaPath, const WavInfo& wav, SigmfInfo info) {
  // Whatever stops the old meta from being used (none there, too large, unreadable, another rate)
  // is no error: the caller's info goes on unchanged.
  if (!info.keepExistingMeta || !notARegularFile(metaPath).isEmpty()) return info;
  QFile file(metaPath);
  constexpr qint64 kMaxMetaBytes = 16 << 20;
  if (file.size() > kMaxMetaBytes || !file.open(QIODevice::ReadOnly)) return info;
  const QJsonObject global =
      QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("global")).toObject();
  // The rate is the test that the old meta describes the same data. A missing rate reads as -1 and
  // so does not match.
  if (global.value(QStringLiteral("core:sample_rate")).toDouble(-1) != double(wav.sampleRate)) return info;
  // The two fields have opposite priorities: a swap given by the caller wins over the file's,
  // while a description in the file replaces the caller's.
  if (const QJsonValue swapped = global.value(QLatin1String(kSigmfSwappedKey)); !info.swapped && swapped.isBool())
    info.swapped = swapped.toBool();
  if (const QString d = global.value(QStringLiteral("core:description")).toString(); !d.isEmpty()) info.description = d;
  return info;
}

}  // namespace

Result writeSigmf(const QString& wavPath, const SigmfInfo& givenInfo,
                  const std::function<bool(qint64, qint64)>& progress, QString* warning) {
  // All checks on the input and both output names come before an output is opened, so a refusal
  // here leaves an earlier pair as it was.
  if (const QString why = notARegularFile(wavPath); !why.isEmpty())
    return {Outcome::InputError, SigMF::tr("cannot read %1: %2").arg(wavPath, why)};
  if (const QString why = sigmfCollision(wavPath); !why.isEmpty()) return {Outcome::InputError, why};
  for (const QString& out : {sigmfDataPath(wavPath), sigmfMetaPath(wavPath)})
    if (const QString why = notAnOutputFile(out); !why.isEmpty())
      return {Outcome::InputError, SigMF::tr("cannot write %1: %2").arg(out, why)};
  QFile in(wavPath);
  if (!in.open(QIODevice::ReadOnly))
    return {Outcome::InputError, SigMF::tr("cannot read %1: %2").arg(wavPath, in.errorString())};
  QString why;
  const std::optional<WavInfo> wav = readWavInfo(in, &why);
  if (!wav) return {Outcome::InputError, QStringLiteral("%1: %2").arg(wavPath, why)};
  const qint64 total = wav->frames();
  if (total == 0) return {Outcome::InputError, SigMF::tr("%1 holds no whole sample frame").arg(wavPath)};
  if (warning) *warning = truncationWarning(wavPath, *wav);
  // This has to happen before the new meta is committed, since that replaces the file read here.
  const SigmfInfo info = withExistingMeta(sigmfMetaPath(wavPath), *wav, givenInfo);

  const QString dataPath = sigmfDataPath(wavPath);
  StreamFile data(dataPath);
  if (!data.open(QIODevice::WriteOnly))
    return {Outcome::FileError, SigMF::tr("cannot write %1: %2").arg(dataPath, data.errorString())};
  QCryptographicHash hash(QCryptographicHash::Sha512);
  // A piece of the WAV, converted straight into the output's buffers.
  const qint64 frameBytes = wav->frameBytes();
  const int outFrameBytes = sigmfFrameBytes(info.datatype);
  // The piece is measured by the output, so that convertFrames cannot write more than kMaxAppend
  // bytes into the space it gets. The input buffer follows from the frame count: for a 16-bit WAV
  // to cf32_le it is half as large, 4 bytes a frame against 8.
  const qint64 pieceFrames = qint64(StreamFile::kMaxAppend) / outFrameBytes;
  const auto piece = std::make_unique_for_overwrite<char[]>(std::size_t(pieceFrames * frameBytes));
  for (qint64 done = 0; done < total;) {
    const qint64 n = std::min(pieceFrames, total - done);
    // Reading goes on from where readWavInfo left the file, so nothing may move its position in
    // between. A short read is a failure, because n stays within the frames counted from the
    // header.
    if (in.read(piece.get(), n * frameBytes) != n * frameBytes) {
      data.cancelWriting();
      return {Outcome::FileError, SigMF::tr("cannot read %1: %2").arg(wavPath, in.errorString())};
    }
    std::uint8_t* out = data.appendSpace();
    convertFrames(reinterpret_cast<const std::uint8_t*>(piece.get()), std::size_t(n), wav->bytesPerSample(),
                  info.datatype, out);
    if (info.sha512) hash.addData(QByteArrayView(out, n * outFrameBytes));
    // A failed append only leaves the loop; the commit below then decides what is reported.
    if (!data.appended(std::size_t(n * outFrameBytes))) break;
    done += n;
    // Called after each piece, the last one included, so a false return at done == total still
    // cancels and drops the data.
    if (progress && !progress(done, total)) {
      data.cancelWriting();
      return {Outcome::Cancelled, SigMF::tr("cancelled")};
    }
  }
  if (!data.commit()) return {Outcome::FileError, SigMF::tr("cannot write %1: %2").arg(dataPath, data.errorString())};

  const QString metaPath = sigmfMetaPath(wavPath);
  OutputFile meta(metaPath);
  // The hash covers the converted bytes of the data file, not the WAV. An empty digest makes
  // sigmfMeta leave the key out.
  const QByteArray digest = info.sha512 ? hash.result().toHex() : QByteArray();
  if (!meta.open(QIODevice::WriteOnly) ||
      !writeFully(meta, sigmfMeta(*wav, parseRecordingName(wavPath), info, digest)) || !commitFully(meta)) {
    // Without its description the data file is of no use.
    QFile::remove(dataPath);
    return {Outcome::FileError, SigMF::tr("cannot write %1: %2").arg(metaPath, meta.errorString())};
  }
  return Result::success();
}

std::optional<SigmfRecording> readSigmf(const QString& path, QString* error) {
  auto fail = [&](const QString& why) -> std::optional<SigmfRecording> {
    if (error) *error = why;
    return std::nullopt;
  };
  SigmfRecording r;
  // Both names are derived by replacing the suffix, so either file of the pair leads to the same
  // two paths.
  r.metaPath = sigmfMetaPath(path);
  r.dataPath = sigmfDataPath(path);
  if (const QString why = notARegularFile(r.metaPath); !why.isEmpty())
    return fail(SigMF::tr("cannot read %1: %2").arg(r.metaPath, why));
  QFile metaFile(r.metaPath);
  // A description is small; anything larger is not one.
  constexpr qint64 kMaxMetaBytes = 16 << 20;
  if (!metaFile.open(QIODevice::ReadOnly)) return fail(SigMF::tr("cannot read %1: %2").arg(r.metaPath, metaFile.errorString()));
  if (metaFile.size() > kMaxMetaBytes) return fail(SigMF::tr("%1 is too large for a SigMF description").arg(r.metaPath));
  QJsonParseError parse{};
  const QJsonDocument doc = QJsonDocument::fromJson(metaFile.readAll(), &parse);
  // This catches both text that does not parse and valid JSON of another kind, such as an array.
  // Only the first has a parser error to show.
  if (!doc.isObject())
    return fail(SigMF::tr("%1 is no SigMF description: %2")
                    .arg(r.metaPath, parse.error != QJsonParseError::NoError
                                         ? parse.errorString()
                                         : SigMF::tr("it holds no JSON object, which a description is")));
  const QJsonObject global = doc.object().value(QStringLiteral("global")).toObject();
  const QString datatype = global.value(QStringLiteral("core:datatype")).toString();
  const std::optional<SigmfDatatype> type = sigmfDatatypeFromName(datatype);
  if (!type)
    return fail(SigMF::tr("%1: datatype \"%2\"; %3 can be read").arg(r.metaPath, datatype,
                                                                      sigmfDatatypeNames().join(QStringLiteral(", "))));
  r.datatype = *type;
  // A missing or non-numeric rate reads as 0, which the range check refuses.
  const double rate = global.value(QStringLiteral("core:sample_rate")).toDouble(0);
  if (!(rate >= 1 && rate <= 4294967295.0))
    return fail(SigMF::tr("%1 gives no usable sample rate").arg(r.metaPath));
  r.sampleRate = std::uint32_t(std::lround(rate));
  const QJsonArray captures = doc.object().value(QStringLiteral("captures")).toArray();
  if (!captures.isEmpty()) {
    // Only the first capture counts. The type test keeps a missing frequency apart from a real 0
    // Hz, and the limit of 1e15 keeps the rounded value well inside 64 bits; a frequency that
    // fails either is left unset without an error.
    const QJsonValue f = captures.first().toObject().value(QStringLiteral("core:frequency"));
    if (f.isDouble() && std::abs(f.toDouble()) < 1e15) r.centreHz = std::llround(f.toDouble());
  }
  if (const QString why = notARegularFile(r.dataPath); !why.isEmpty())
    return fail(SigMF::tr("cannot read %1: %2").arg(r.dataPath, why));
  // Division drops an incomplete frame at the end: 20 bytes of cf32_le are 2 frames.
  r.frames = QFileInfo(r.dataPath).size() / sigmfFrameBytes(r.datatype);
  return r;
}

}  // namespace vkt
