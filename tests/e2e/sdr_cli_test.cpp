// The SDR commands end to end: SigMF pairs from download --sigmf (against the emulator), from decode
// --sigmf and from sigmf on several files; a spectrogram picture; their input errors.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "../signal/sigmf_schema.h"
#include "recorder/decoder.h"
#include "recorder_sim.h"
#include "run_process.h"
#include "signal/sigmf.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;

using vkttest::runProgram;
using vkttest::runVktctl;

namespace {

// Takes the path of the WAV, not of the meta file. Text that is no JSON object gives an empty
// object, so a broken file shows up as failed comparisons in the caller.
QJsonObject metaOf(const QString& wav) { return QJsonDocument::fromJson(readFile(vkt::sigmfMetaPath(wav))).object(); }

// Runs vktctl without a host or port, for the commands that work on files alone.
vkttest::ProcessResult offline(const QStringList& args) { return runProgram(QStringLiteral(VKTCTL_PATH), args); }

// sigmf run again over a swapped copy's WAV keeps what the copy's meta said about the same data: the swap and
// the list entry as the description, not only what the file name tells.
TEST(SdrCli, SigmfOverASwappedCopyKeepsItsMeta) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  auto r = runVktctl(port, {QStringLiteral("download"), QStringLiteral("3"), QStringLiteral("--swap"),
                            QStringLiteral("--sigmf"), QStringLiteral("--dir"), dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString wav = QDir(dir.path()).absoluteFilePath(QStringLiteral("File4_81920Spls_7055000Hz.WAV"));
  const QJsonObject copied = metaOf(wav)[QStringLiteral("global")].toObject();
  ASSERT_TRUE(copied[QStringLiteral("vktlink:iq_swapped")].toBool());

  r = offline({QStringLiteral("sigmf"), QStringLiteral("--datatype"), QStringLiteral("ci16_le"), wav});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject again = metaOf(wav)[QStringLiteral("global")].toObject();
  EXPECT_TRUE(again[QStringLiteral("vktlink:iq_swapped")].toBool());
  EXPECT_EQ(again[QStringLiteral("core:description")].toString(),
            QString::fromLatin1(vktsim::demoRecordings().at(3).entry));
  EXPECT_EQ(again[QStringLiteral("core:datatype")].toString(), QStringLiteral("ci16_le"));
  EXPECT_EQ(sigmftest::schemaProblems(metaOf(wav)), QStringList());
}

TEST(SdrCli, SigmfFromDownloadDecodeAndFiles) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  ASSERT_NE(port, 0);
  QTemporaryDir dir;
  const auto demo = vktsim::demoRecordings();

  // download --sigmf: the pair beside the WAV, described by the list entry; a raw copy gets none.
  auto r = runVktctl(port, {QStringLiteral("download"), QStringLiteral("3"), QStringLiteral("--sigmf"),
                            QStringLiteral("--dir"), dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString wav = QDir(dir.path()).absoluteFilePath(QStringLiteral("File4_81920Spls_7055000Hz.WAV"));
  EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList{QDir::toNativeSeparators(wav), QDir::toNativeSeparators(vkt::sigmfDataPath(wav)),
                         QDir::toNativeSeparators(vkt::sigmfMetaPath(wav))}));
  QJsonObject meta = metaOf(wav);
  EXPECT_EQ(meta[QStringLiteral("global")][QStringLiteral("core:description")].toString(),
            QString::fromLatin1(demo.at(3).entry));
  EXPECT_EQ(meta[QStringLiteral("captures")][0][QStringLiteral("core:frequency")].toDouble(), 7055000.0);
  const qint64 wavFrames = (QFileInfo(wav).size() - 44) / 8;
  EXPECT_EQ(QFileInfo(vkt::sigmfDataPath(wav)).size(), wavFrames * 8);

  r = runVktctl(port, {QStringLiteral("download"), QStringLiteral("3"), QStringLiteral("--raw"),
                       QStringLiteral("--sigmf"), QStringLiteral("--dir"), dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString raw = r.out.trimmed();  // one line: no pair for it, and why
  ASSERT_TRUE(raw.endsWith(QLatin1String(".HEX"))) << raw.toStdString();
  EXPECT_TRUE(r.err.contains(QLatin1String("no SigMF pair for a raw copy"))) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("File loaded successfully!"));

  // decode --sigmf of that raw copy: the same data; the description from the raw copy's name.
  const QString decoded = dir.filePath(QStringLiteral("again_81920Spls_7055000Hz.wav"));
  r = offline({QStringLiteral("decode"), QStringLiteral("--flags"), QString::number(demo.at(3).flags), raw,
               QStringLiteral("-o"), decoded, QStringLiteral("--sigmf")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(readFile(vkt::sigmfDataPath(decoded)), readFile(vkt::sigmfDataPath(wav)));
  EXPECT_EQ(metaOf(decoded)[QStringLiteral("global")][QStringLiteral("core:description")].toString(),
            QStringLiteral("Recording in row 3 of the receiver's list, 81920 samples/s, around 7055000 Hz"));
  // An integer type by choice, the swap said.
  const QString ints = dir.filePath(QStringLiteral("ints_81920Spls_7055000Hz.wav"));
  r = offline({QStringLiteral("decode"), QStringLiteral("--flags"), QString::number(demo.at(3).flags), raw,
               QStringLiteral("-o"), ints, QStringLiteral("--sigmf"), QStringLiteral("--swap"),
               QStringLiteral("--datatype"), QStringLiteral("ci16_le"), QStringLiteral("--sha512")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(metaOf(ints)[QStringLiteral("global")][QStringLiteral("core:datatype")].toString(),
            QStringLiteral("ci16_le"));
  EXPECT_TRUE(metaOf(ints)[QStringLiteral("global")][QStringLiteral("vktlink:iq_swapped")].toBool());
  EXPECT_EQ(QFileInfo(vkt::sigmfDataPath(ints)).size(), wavFrames * 4);
  EXPECT_EQ(metaOf(ints)[QStringLiteral("global")][QStringLiteral("core:sha512")].toString(),
            QString::fromLatin1(
                QCryptographicHash::hash(readFile(vkt::sigmfDataPath(ints)), QCryptographicHash::Sha512).toHex()));
  EXPECT_EQ(
      offline({QStringLiteral("decode"), QStringLiteral("--flags"), QStringLiteral("0x40"), raw, QStringLiteral("-o"),
               ints, QStringLiteral("--sigmf"), QStringLiteral("--datatype"), QStringLiteral("cu8")})
          .exitCode,
      2);
  // A screen has no samples for it.
  r = offline({QStringLiteral("decode"), QStringLiteral("--flags"), QStringLiteral("0x24"), raw, QStringLiteral("-o"),
               dir.filePath(QStringLiteral("screen.bmp")), QStringLiteral("--sigmf")});
  EXPECT_EQ(r.exitCode, 2);

  // sigmf on several files: the good ones done, the worst outcome as exit code.
  QFile::remove(vkt::sigmfDataPath(wav));
  QFile::remove(vkt::sigmfMetaPath(wav));
  const QString notAudio = dir.filePath(QStringLiteral("notes.wav"));
  vkttest::writeFile(notAudio, "not audio");
  r = offline({QStringLiteral("sigmf"), wav, notAudio, decoded});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(notAudio)) << r.err.toStdString();
  EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 4);
  EXPECT_TRUE(QFile::exists(vkt::sigmfMetaPath(wav)));
  // The raw copy's pair would be the WAV's: nothing is written at all.
  QFile::remove(vkt::sigmfMetaPath(wav));
  r = offline({QStringLiteral("sigmf"), wav, raw});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.lastErrLine().contains(QLatin1String("would both write"))) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(vkt::sigmfMetaPath(wav)));
  EXPECT_EQ(offline({QStringLiteral("sigmf")}).exitCode, 2);
}

// Every demo audio recording, copied with --sigmf: each pair passes the field checks.
TEST(SdrCli, EveryDemoRecordingGetsAValidPair) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const auto r = runVktctl(port, {QStringLiteral("download"), QStringLiteral("--all"), QStringLiteral("--sigmf"),
                                  QStringLiteral("--dir"), dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const auto demo = vktsim::demoRecordings();
  int pairs = 0;
  for (int row = 0; row < demo.size(); ++row) {
    const std::uint8_t flags = demo.at(row).flags;
    if (vkt::recordingFormat(flags) != vkt::RecordingFormat::Audio) continue;
    const QStringList found = QDir(dir.path()).entryList({QStringLiteral("File%1_*.WAV").arg(row + 1)});
    ASSERT_EQ(found.size(), 1) << row;
    const QString wav = dir.filePath(found.first());
    SCOPED_TRACE(wav.toStdString());
    const QJsonObject meta = metaOf(wav);
    EXPECT_EQ(sigmftest::schemaProblems(meta), QStringList());
    const QJsonObject global = meta[QStringLiteral("global")].toObject();
    EXPECT_EQ(global[QStringLiteral("core:datatype")].toString(), QStringLiteral("cf32_le"));
    EXPECT_FALSE(global[QStringLiteral("vktlink:iq_swapped")].toBool());
    EXPECT_EQ(global[QStringLiteral("core:sample_rate")].toDouble(), double(vkt::sampleRate(flags)));
    EXPECT_EQ(global[QStringLiteral("core:description")].toString(), QString::fromLatin1(demo.at(row).entry));
    EXPECT_FALSE(global[QStringLiteral("core:version")].toString().isEmpty());
    const QJsonObject capture = meta[QStringLiteral("captures")][0].toObject();
    EXPECT_EQ(capture[QStringLiteral("core:sample_start")].toInteger(-1), 0);
    EXPECT_EQ(qint64(capture[QStringLiteral("core:frequency")].toDouble()),
              vkt::parseRecordingName(wav).centreHz.value_or(-1));
    // The entry as the label of one annotation over the whole recording; no date: the entry holds none known.
    const qint64 frameBytes = 2 * vkt::sampleBytes(flags);
    const QJsonArray annotations = meta[QStringLiteral("annotations")].toArray();
    ASSERT_EQ(annotations.size(), 1);
    const QJsonObject whole = annotations[0].toObject();
    EXPECT_EQ(whole[QStringLiteral("core:label")].toString(), QString::fromLatin1(demo.at(row).entry).trimmed());
    EXPECT_EQ(whole[QStringLiteral("core:sample_start")].toInteger(-1), 0);
    EXPECT_EQ(whole[QStringLiteral("core:sample_count")].toInteger(-1), (QFileInfo(wav).size() - 44) / frameBytes);
    EXPECT_FALSE(global.contains(QStringLiteral("core:datetime")));
    EXPECT_FALSE(meta[QStringLiteral("captures")][0].toObject().contains(QStringLiteral("core:datetime")));
    // Eight bytes a frame: as many frames as the WAV holds.
    EXPECT_EQ(QFileInfo(vkt::sigmfDataPath(wav)).size(), (QFileInfo(wav).size() - 44) / frameBytes * 8);
    ++pairs;
  }
  EXPECT_EQ(pairs, 12);
  // The rows without audio say why they got no pair; the summary stays last.
  EXPECT_EQ(r.err.count(QLatin1String(": no SigMF pair: ")), demo.size() - pairs) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("All %1 recordings copied.").arg(demo.size()));
}

// The receiver is needed only to get a WAV; its path is read from stdout, and the pictures are
// then made from the file alone.
TEST(SdrCli, SpectrogramPicture) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  auto r = runVktctl(port, {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--dir"), dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString wav = r.out.trimmed();
  const QString png = dir.filePath(QStringLiteral("s.png"));
  r = offline(
      {QStringLiteral("spectrogram"), wav, QStringLiteral("-o"), png, QStringLiteral("--fft"), QStringLiteral("256")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.trimmed(), QDir::toNativeSeparators(png));
  const QImage img(png);
  ASSERT_FALSE(img.isNull());
  EXPECT_GE(img.width(), 512);

  // 256 was accepted above, but 300 is refused as an input error, not rounded to a size that fits.
  EXPECT_EQ(offline({QStringLiteral("spectrogram"), wav, QStringLiteral("-o"), png, QStringLiteral("--fft"),
                     QStringLiteral("300")})
                .exitCode,
            2);
  EXPECT_EQ(offline({QStringLiteral("spectrogram"), png, QStringLiteral("-o"), png}).exitCode, 2);  // not a WAV
  EXPECT_EQ(offline({QStringLiteral("spectrogram"), wav}).exitCode, 2);                             // no -o
}

}  // namespace
