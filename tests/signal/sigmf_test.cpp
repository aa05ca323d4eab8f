// SigMF pairs from decoded recordings: for every datatype, 24- and 32-bit files (one RF64) and a
// swapped copy, the data sample by sample against the WAV and the meta field by field and against the
// SigMF 1.2 rules; names without a frequency; a WAV cut short; inputs that must not be harmed or
// waited on; the pair read back.

#include <gtest/gtest.h>

#include <QtGlobal>
#include <cmath>
#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

#include "signal/sigmf.h"
#include "sigmf_schema.h"
#include "test_files.h"
#include "wav_fixtures.h"

using vkttest::readFile;

using vkt::SigmfDatatype;
using wavtest::Frame;

namespace {

std::vector<Frame> rampFrames(std::size_t n) {
  // Values across the whole range, both signs, with low bits set (the 24-bit files drop them).
  std::vector<Frame> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = {std::int32_t(std::uint32_t(i) * 2654435761u), -std::int32_t(std::uint32_t(i) * 40503u + 7)};
  return v;
}

// What a sample of the WAV (`v`: the int32 the fixture wrote, `bytes` of it kept) becomes in `type`,
// worked out independently of the conversion: as a value with full scale at 1, then written.
void expectSample(SigmfDatatype type, std::int32_t v, int bytes, const char* at, std::size_t i) {
  const std::int32_t kept = bytes == 3 ? std::int32_t(std::uint32_t(v) & 0xFFFFFF00u) : v;
  switch (type) {
    case SigmfDatatype::Cf32: {
      const float f = qFromLittleEndian<float>(at);
      ASSERT_EQ(f, float(double(kept) / 2147483648.0)) << i;
      // 24-bit samples are exact: the float times 2^23 is the sample itself.
      if (bytes == 3) {
        ASSERT_EQ(double(f) * 8388608.0, double(kept >> 8)) << i;
      }
      break;
    }
    case SigmfDatatype::Ci16: {
      // Rounded to the nearest 16-bit value (ties to even), held at full scale: not cut, which biased every
      // sample half a step down.
      const double exact = double(kept) / 65536.0;
      double nearest = std::nearbyint(exact);
      nearest = std::min(nearest, 32767.0);
      ASSERT_EQ(qFromLittleEndian<std::int16_t>(at), std::int16_t(nearest)) << i << " from " << kept;
      break;
    }
    case SigmfDatatype::Ci32:
      ASSERT_EQ(qFromLittleEndian<std::int32_t>(at), kept) << i;
      break;
  }
}

struct Case {
  const char* label;
  std::uint8_t flags;
  bool rf64;
  SigmfDatatype type;
  bool swapped;
};

TEST(Sigmf, DataAndMetaForEveryDatatypeDepthAndSwap) {
  const Case cases[] = {
      {"cf32 24-bit", 0x00, false, SigmfDatatype::Cf32, false},
      {"cf32 32-bit swapped", 0x84, false, SigmfDatatype::Cf32, true},
      {"cf32 RF64 32-bit", 0xC0, true, SigmfDatatype::Cf32, false},
      {"ci16 24-bit swapped", 0x04, false, SigmfDatatype::Ci16, true},
      {"ci16 32-bit", 0x40, false, SigmfDatatype::Ci16, false},
      {"ci32 24-bit", 0x00, false, SigmfDatatype::Ci32, false},
      {"ci32 RF64 32-bit swapped", 0xC0, true, SigmfDatatype::Ci32, true},
  };
  QTemporaryDir dir;
  // More frames than one conversion piece, so the data crosses piece boundaries.
  const auto frames = rampFrames(70000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const QByteArray wav = wavtest::makeWav(c.flags, frames, c.rf64);
    ASSERT_EQ(wav.left(4), c.rf64 ? QByteArray("RF64") : QByteArray("RIFF"));
    const QString path = dir.filePath(QStringLiteral("File3_%1Spls_7055000Hz.WAV").arg(vkt::sampleRate(c.flags)));
    ASSERT_TRUE(wavtest::writeFile(path, wav));

    vkt::SigmfInfo info;
    info.description = QStringLiteral("00003 B1 0:12:03 7,055,000");
    info.datatype = c.type;
    info.swapped = c.swapped;
    info.sha512 = true;
    QString warning = QStringLiteral("unset");
    const vkt::Result r = vkt::writeSigmf(path, info, {}, &warning);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(warning.isEmpty());

    const QString base = path.chopped(4);
    EXPECT_EQ(vkt::sigmfMetaPath(path), base + QStringLiteral(".sigmf-meta"));
    const QByteArray data = readFile(base + QStringLiteral(".sigmf-data"));
    const QJsonDocument doc = QJsonDocument::fromJson(readFile(base + QStringLiteral(".sigmf-meta")));
    ASSERT_TRUE(doc.isObject());
    EXPECT_EQ(sigmftest::schemaProblems(doc.object()), QStringList());
    const QJsonObject global = doc[QStringLiteral("global")].toObject();
    EXPECT_EQ(global[QStringLiteral("core:datatype")].toString(), vkt::sigmfDatatypeName(c.type));
    EXPECT_EQ(global[QStringLiteral("core:sample_rate")].toDouble(), double(vkt::sampleRate(c.flags)));
    EXPECT_EQ(global[QStringLiteral("core:version")].toString(), QStringLiteral("1.2.0"));
    EXPECT_EQ(global[QStringLiteral("core:recorder")].toString(),
              QStringLiteral("vktlink %1").arg(QLatin1String(VKT_VERSION)));
    EXPECT_EQ(global[QStringLiteral("core:hw")].toString(), QStringLiteral("VKT3x receiver"));
    EXPECT_EQ(global[QStringLiteral("core:description")].toString(), QStringLiteral("00003 B1 0:12:03 7,055,000"));
    EXPECT_EQ(global[QStringLiteral("core:sha512")].toString(),
              QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha512).toHex()));
    EXPECT_EQ(global[QStringLiteral("vktlink:iq_swapped")].toVariant(), QVariant(c.swapped));
    const QJsonArray ext = global[QStringLiteral("core:extensions")].toArray();
    ASSERT_EQ(ext.size(), 1);
    EXPECT_EQ(ext[0][QStringLiteral("name")].toString(), QStringLiteral("vktlink"));
    EXPECT_TRUE(ext[0][QStringLiteral("optional")].toBool());
    const QJsonArray captures = doc[QStringLiteral("captures")].toArray();
    ASSERT_EQ(captures.size(), 1);
    EXPECT_EQ(captures[0][QStringLiteral("core:sample_start")].toInteger(-1), 0);
    EXPECT_EQ(captures[0][QStringLiteral("core:frequency")].toDouble(), 7055000.0);
    EXPECT_TRUE(doc[QStringLiteral("annotations")].toArray().isEmpty());

    // I then Q per frame: the WAV's left sample, then its right one.
    const int bytes = vkt::sampleBytes(c.flags);
    const int frameBytes = vkt::sigmfFrameBytes(c.type);
    const int sampleBytes = frameBytes / 2;
    ASSERT_EQ(std::size_t(data.size()), frames.size() * std::size_t(frameBytes));
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const char* at = data.constData() + i * std::size_t(frameBytes);
      expectSample(c.type, frames[i].left, bytes, at, i);
      expectSample(c.type, frames[i].right, bytes, at + sampleBytes, i);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(Sigmf, FullScaleIsOneAndNameWithoutFrequency) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("recording.wav"));
  const std::vector<Frame> extremes{{INT32_MIN, INT32_MAX}, {0, -256}};
  ASSERT_TRUE(wavtest::writeFile(path, wavtest::makeWav(0x00, extremes)));
  const vkt::Result r = vkt::writeSigmf(path, {});
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  const QByteArray data = readFile(dir.filePath(QStringLiteral("recording.sigmf-data")));
  ASSERT_EQ(data.size(), 16);
  EXPECT_EQ(qFromLittleEndian<float>(data.constData()), -1.0f);
  EXPECT_EQ(qFromLittleEndian<float>(data.constData() + 4), float(8388607.0 / 8388608.0));
  EXPECT_EQ(qFromLittleEndian<float>(data.constData() + 12), float(-1.0 / 8388608.0));
  const QJsonDocument doc = QJsonDocument::fromJson(readFile(dir.filePath(QStringLiteral("recording.sigmf-meta"))));
  EXPECT_EQ(sigmftest::schemaProblems(doc.object()), QStringList());
  EXPECT_FALSE(doc[QStringLiteral("captures")][0].toObject().contains(QStringLiteral("core:frequency")));
  // Neither a list entry nor a download's name: no description; the swap unknown: not said.
  const QJsonObject global = doc[QStringLiteral("global")].toObject();
  EXPECT_FALSE(global.contains(QStringLiteral("core:description")));
  EXPECT_FALSE(global.contains(QStringLiteral("vktlink:iq_swapped")));
  EXPECT_FALSE(global.contains(QStringLiteral("core:extensions")));
  EXPECT_EQ(global[QStringLiteral("core:datatype")].toString(), QStringLiteral("cf32_le"));

  // The hash only when asked for: it costs several times the conversion.
  EXPECT_FALSE(global.contains(QStringLiteral("core:sha512")));
}

TEST(Sigmf, DescriptionFromADownloadName) {
  EXPECT_EQ(vkt::describeRecordingName(QStringLiteral("/x/File4_81920Spls_7055000Hz.WAV")),
            QStringLiteral("Recording in row 3 of the receiver's list, 81920 samples/s, around 7055000 Hz"));
  EXPECT_EQ(vkt::describeRecordingName(QStringLiteral("File1_Hz.WAV")),
            QStringLiteral("Recording in row 0 of the receiver's list"));
  EXPECT_EQ(vkt::describeRecordingName(QStringLiteral("holiday_81920Spls_7055000Hz.wav")), QString());
}

TEST(Sigmf, WavCutShortIsConvertedAsFarAsItGoesWithAWarning) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("cut.wav"));
  // 100 frames promised, 60 and a half there.
  const QByteArray whole = wavtest::makeWav(0x40, rampFrames(100));
  ASSERT_TRUE(wavtest::writeFile(path, whole.left(44 + 60 * 8 + 4)));
  QString warning;
  const vkt::Result r = vkt::writeSigmf(path, {}, {}, &warning);
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  EXPECT_TRUE(warning.contains(QLatin1String("100 frames"))) << warning.toStdString();
  EXPECT_TRUE(warning.contains(QLatin1String("60"))) << warning.toStdString();
  EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("cut.sigmf-data"))).size(), 60 * 8);
}

#if defined(Q_OS_UNIX)  // FIFOs
TEST(Sigmf, InputsThatMustNotBeHarmedOrWaitedOn) {
  QTemporaryDir dir;
  const QByteArray wav = wavtest::makeWav(0x40, rampFrames(10));
  struct Bad {
    const char* name;
    QByteArray bytes;
  };
  QByteArray mono = wav;
  mono[22] = 1;
  // Not a WAV, a mono one, a header without frames, the pair's own names: an error, and the input kept.
  const Bad bad[] = {{"bad.wav", "not audio at all"},
                     {"mono.wav", mono},
                     {"empty.wav", wav.left(44)},
                     {"x.sigmf-data", wav},
                     {"y.sigmf-meta", wav}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    const QString p = dir.filePath(QLatin1String(b.name));
    ASSERT_TRUE(wavtest::writeFile(p, b.bytes));
    const vkt::Result r = vkt::writeSigmf(p, {});
    EXPECT_EQ(r.outcome, vkt::Outcome::InputError);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(readFile(p), b.bytes);
  }
  EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("bad.*"), QStringLiteral("mono.*"),
                                          QStringLiteral("empty.*")},
                                         QDir::Files)
                  .size() == 3);
  EXPECT_EQ(vkt::writeSigmf(dir.filePath(QStringLiteral("missing.wav")), {}).outcome, vkt::Outcome::InputError);

  // A pipe: refused at once, never opened (an open would wait for a writer).
  const QString fifo = dir.filePath(QStringLiteral("pipe.wav"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(vkt::writeSigmf(fifo, {}).outcome, vkt::Outcome::InputError);
  EXPECT_LT(t.elapsed(), 5000);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pipe.sigmf-data"))));
}
#endif

TEST(Sigmf, PairReadBack) {
  QTemporaryDir dir;
  const QString wav = dir.filePath(QStringLiteral("File2_163840Spls_433920000Hz.WAV"));
  ASSERT_TRUE(wavtest::writeFile(wav, wavtest::makeWav(0x80, rampFrames(1000))));
  for (const SigmfDatatype type : {SigmfDatatype::Cf32, SigmfDatatype::Ci16, SigmfDatatype::Ci32}) {
    vkt::SigmfInfo info;
    info.datatype = type;
    ASSERT_TRUE(vkt::writeSigmf(wav, info).ok());
    for (const QString& name : {vkt::sigmfMetaPath(wav), vkt::sigmfDataPath(wav)}) {
      QString error;
      const auto r = vkt::readSigmf(name, &error);
      ASSERT_TRUE(r) << error.toStdString();
      EXPECT_EQ(r->datatype, type);
      EXPECT_EQ(r->sampleRate, 163840u);
      EXPECT_EQ(r->centreHz, 433920000);
      EXPECT_EQ(r->frames, 1000);
      EXPECT_EQ(r->dataPath, vkt::sigmfDataPath(wav));
    }
  }
  // A type this program does not write, and a meta that is no JSON: refused with the reason.
  QString error;
  QByteArray meta = readFile(vkt::sigmfMetaPath(wav));
  meta.replace("ci32_le", "cu8");
  vkttest::writeFile(vkt::sigmfMetaPath(wav), meta);
  EXPECT_FALSE(vkt::readSigmf(vkt::sigmfMetaPath(wav), &error));
  EXPECT_TRUE(error.contains(QLatin1String("cu8"))) << error.toStdString();
  vkttest::writeFile(vkt::sigmfMetaPath(wav), "{ not json");
  EXPECT_FALSE(vkt::readSigmf(vkt::sigmfDataPath(wav), &error));
}

TEST(RecordingName, RateAndCentreFromTheDownloadName) {
  struct Row {
    const char* name;
    std::optional<std::uint32_t> rate;
    std::optional<std::int64_t> centre;
  };
  const Row rows[] = {
      {"/x/File1_40960Spls_145500000Hz.WAV", 40960, 145500000},
      {"File12_327680Spls_433920000Hz.wav", 327680, 433920000},
      {"File3_Hz.WAV", std::nullopt, std::nullopt},  // an entry without frequency or rate
      {"File4_1000Hz.WAV", std::nullopt, 1000},      // other type codes name no rate
      {"holiday.wav", std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) {
    const vkt::RecordingName n = vkt::parseRecordingName(QString::fromLatin1(r.name));
    EXPECT_EQ(n.sampleRate, r.rate) << r.name;
    EXPECT_EQ(n.centreHz, r.centre) << r.name;
  }
}

}  // namespace
