// SigMF pairs from decoded recordings: the meta file field by field, the data sample by sample
// against the WAV, for 24- and 32-bit files and an RF64 one; names without a frequency; bad input.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>

#include "signal/sigmf.h"
#include "test_files.h"
#include "wav_fixtures.h"

using vkttest::readFile;
using vkttest::writeFile;

using wavtest::Frame;

namespace {

std::vector<Frame> rampFrames(std::size_t n) {
  // Values across the whole range, both signs, with low bits set (the 24-bit files drop them).
  std::vector<Frame> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = {std::int32_t(std::uint32_t(i) * 2654435761u), -std::int32_t(std::uint32_t(i) * 40503u + 7)};
  return v;
}

struct Case {
  const char* label;
  std::uint8_t flags;
  bool rf64;
};

TEST(Sigmf, PairMatchesTheWavFieldByField) {
  const Case cases[] = {
      {"24-bit", 0x00, false}, {"32-bit", 0x84, false}, {"RF64 32-bit", 0xC0, true}, {"RF64 24-bit", 0x04, true}};
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // More frames than one conversion piece, so the data crosses piece boundaries.
    const auto frames = rampFrames(70000);
    const QByteArray wav = wavtest::makeWav(c.flags, frames, c.rf64);
    ASSERT_EQ(wav.left(4), c.rf64 ? QByteArray("RF64") : QByteArray("RIFF"));
    const QString path = dir.filePath(QStringLiteral("File3_%1Spls_7055000Hz.WAV").arg(vkt::sampleRate(c.flags)));
    ASSERT_TRUE(wavtest::writeFile(path, wav));

    const vkt::Result r = vkt::writeSigmf(path, {QStringLiteral("00003 B1 0:12:03 7,055,000"), {}});
    ASSERT_TRUE(r.ok()) << r.message.toStdString();

    const QString base = path.chopped(4);
    EXPECT_EQ(vkt::sigmfMetaPath(path), base + QStringLiteral(".sigmf-meta"));
    const QJsonDocument doc = QJsonDocument::fromJson(readFile(base + QStringLiteral(".sigmf-meta")));
    ASSERT_TRUE(doc.isObject());
    const QJsonObject global = doc[QStringLiteral("global")].toObject();
    EXPECT_EQ(global[QStringLiteral("core:datatype")].toString(), QStringLiteral("ci32_le"));
    EXPECT_EQ(global[QStringLiteral("core:sample_rate")].toDouble(), double(vkt::sampleRate(c.flags)));
    EXPECT_TRUE(global[QStringLiteral("core:version")].toString().startsWith(QLatin1String("1.")));
    EXPECT_EQ(global[QStringLiteral("core:recorder")].toString(),
              QStringLiteral("vktlink %1").arg(QLatin1String(VKT_VERSION)));
    EXPECT_EQ(global[QStringLiteral("core:hw")].toString(), QStringLiteral("VKT3x receiver"));
    EXPECT_EQ(global[QStringLiteral("core:description")].toString(), QStringLiteral("00003 B1 0:12:03 7,055,000"));
    const QJsonArray captures = doc[QStringLiteral("captures")].toArray();
    ASSERT_EQ(captures.size(), 1);
    EXPECT_EQ(captures[0][QStringLiteral("core:sample_start")].toInteger(-1), 0);
    EXPECT_EQ(captures[0][QStringLiteral("core:frequency")].toDouble(), 7055000.0);
    ASSERT_TRUE(doc[QStringLiteral("annotations")].isArray());
    EXPECT_TRUE(doc[QStringLiteral("annotations")].toArray().isEmpty());

    // I then Q per frame, full scale kept: 24-bit samples land in the top three bytes.
    const QByteArray data = readFile(base + QStringLiteral(".sigmf-data"));
    ASSERT_EQ(std::size_t(data.size()), frames.size() * 8);
    const std::uint32_t keep = vkt::sampleBytes(c.flags) == 3 ? 0xFFFFFF00u : 0xFFFFFFFFu;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const auto iq = qFromLittleEndian<std::int32_t>(data.constData() + 8 * i);
      const auto qq = qFromLittleEndian<std::int32_t>(data.constData() + 8 * i + 4);
      ASSERT_EQ(std::uint32_t(iq), std::uint32_t(frames[i].left) & keep) << i;
      ASSERT_EQ(std::uint32_t(qq), std::uint32_t(frames[i].right) & keep) << i;
    }
  }
}

TEST(Sigmf, NameWithoutFrequencyAndBadInput) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("recording.wav"));
  ASSERT_TRUE(wavtest::writeFile(path, wavtest::makeWav(0x40, rampFrames(10))));
  const vkt::Result r = vkt::writeSigmf(path, {});
  ASSERT_TRUE(r.ok()) << r.message.toStdString();
  const QJsonDocument doc = QJsonDocument::fromJson(readFile(dir.filePath(QStringLiteral("recording.sigmf-meta"))));
  EXPECT_FALSE(doc[QStringLiteral("captures")][0].toObject().contains(QStringLiteral("core:frequency")));
  EXPECT_FALSE(doc[QStringLiteral("global")].toObject().contains(QStringLiteral("core:description")));
  EXPECT_EQ(doc[QStringLiteral("global")][QStringLiteral("core:sample_rate")].toDouble(), 81920.0);

  // Not a WAV, a mono one, a missing one: an error, and no pair.
  QByteArray mono = wavtest::makeWav(0x40, rampFrames(10));
  mono[22] = 1;
  const QByteArray bad[] = {QByteArray("not audio at all"), mono};
  for (const QByteArray& b : bad) {
    const QString p = dir.filePath(QStringLiteral("bad.wav"));
    ASSERT_TRUE(wavtest::writeFile(p, b));
    const vkt::Result bad = vkt::writeSigmf(p, {});
    EXPECT_EQ(bad.outcome, vkt::Outcome::InputError);
    EXPECT_FALSE(bad.message.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad.sigmf-data"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad.sigmf-meta"))));
  }
  EXPECT_EQ(vkt::writeSigmf(dir.filePath(QStringLiteral("missing.wav")), {}).outcome, vkt::Outcome::InputError);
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
