// A disk that fills up while a command saves: the command fails with the system's reason, no file is
// left under the target's name (no truncated one, no temporary one) and an earlier file stays as it
// was. The program's file size limit stands for the full disk: a write is cut short at the limit and
// the next one is refused, as on a disk without space.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "recorder_sim.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

namespace {

constexpr rlim_t kLimit = 2048;  // smaller than any file below, larger than Qt's first write of each

struct FullDiskCase {
  const char* name;
  QStringList args;  // %D: the test's folder
  QString target;    // the file the command would save, in %D
  QString lastLine;  // the result, last on stderr
};

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

}  // namespace

TEST_P(FullDisk, FailsWithTheReasonAndKeepsTheEarlierFile) {
  const FullDiskCase& c = GetParam();
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const QString d = dir.path();
  QStringList args{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                   QString::number(port)};
  // The inputs of the offline commands, written without a limit: a raw copy and its decoded WAV.
  const QStringList prepare[] = {
      {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--raw"), QStringLiteral("--dir"), d},
      {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--dir"), d}};
  for (const QStringList& p : prepare)
    ASSERT_EQ(vkttest::runProgram(QStringLiteral(VKTCTL_PATH), args + p).exitCode, 0);
  const QString target = QDir(d).filePath(c.target);
  if (!QFileInfo::exists(target)) writeFile(target, QByteArray(kLimit * 2, 'e'));  // an earlier file to keep
  const QByteArray before = readFile(target);
  const QStringList entriesBefore = QDir(d).entryList(QDir::Files);

  QStringList commandArgs = c.args;
  commandArgs.replaceInStrings(QStringLiteral("%D"), d);
  const auto r = vkttest::runProgram(QStringLiteral(VKTCTL_PATH), args + commandArgs, 1.0, d, 60000, {}, kLimit);

  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QString(c.lastLine).replace(QStringLiteral("%D"), d)) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("File too large"))) << r.err.toStdString();  // the system's reason
  EXPECT_EQ(readFile(target), before);
  EXPECT_EQ(QDir(d).entryList(QDir::Files), entriesBefore);  // nothing half-written left beside it
}

constexpr auto L = vkttest::strings;

INSTANTIATE_TEST_SUITE_P(
    Saves, FullDisk,
    ::testing::Values(
        // A short recording: everything sits in the file's buffer until the end.
        FullDiskCase{"DownloadShortWav", L({"download", "3", "--overwrite"}), "File4_81920Spls_7055000Hz.WAV",
                     "Cannot write file to disk!"},
        // A long one: the limit is reached while blocks still come.
        FullDiskCase{"DownloadLongWav", L({"download", "0", "--overwrite"}), "File1_40960Spls_145500000Hz.WAV",
                     "Cannot write file to disk!"},
        FullDiskCase{"DownloadRaw", L({"download", "0", "--raw", "--overwrite"}), "File1_40960Spls_145500000Hz.HEX",
                     "Cannot write file to disk!"},
        FullDiskCase{"DownloadText", L({"download", "13", "--overwrite"}), "File14_Hz.TXT",
                     "Cannot write file to disk!"},
        FullDiskCase{"DownloadScreen", L({"download", "12", "--overwrite"}), "File13_Hz.BMP",
                     "Cannot write file to disk!"},
        FullDiskCase{"ScanBmp", L({"scan", "-o", "%D/s.bmp"}), "s.bmp", "scan: cannot write %D/s.bmp: File too large"},
        FullDiskCase{"ScanPng", L({"scan", "-o", "%D/s.png"}), "s.png", "scan: cannot write %D/s.png: File too large"},
        FullDiskCase{"SlotsRead", L({"slots", "read", "-o", "%D/s.Mem"}), "s.Mem",
                     "Cannot save %D/s.Mem: File too large"},
        FullDiskCase{"Decode", L({"decode", "--flags", "0x00", "%D/File1_40960Spls_145500000Hz.HEX", "-o", "%D/d.WAV"}),
                     "d.WAV", "decode: cannot write %D/d.WAV: File too large"},
        FullDiskCase{"Spectrogram", L({"spectrogram", "%D/File1_40960Spls_145500000Hz.WAV", "-o", "%D/sp.png"}),
                     "sp.png", "spectrogram: cannot write %D/sp.png: File too large"},
        FullDiskCase{"SigMF", L({"sigmf", "%D/File1_40960Spls_145500000Hz.WAV"}),
                     "File1_40960Spls_145500000Hz.sigmf-data",
                     "sigmf: cannot write %D/File1_40960Spls_145500000Hz.sigmf-data: File too large"}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

// The disk fills up while row 0 of `download --all` still arrives: that row fails, and every row after it is
// saved from its own recording, byte for byte, not from the rest of row 0 (decoded and raw).
TEST(FullDisk, DownloadAllSavesEveryOtherRowExactly) {
  constexpr qint64 kRoom = 64 * 1024;  // more than every recording but rows 0 and 12 needs
  for (const bool raw : {false, true}) {
    SCOPED_TRACE(raw ? "raw" : "decoded");
    vktsim::Simulator sim;
    const quint16 port = sim.start(0);
    QTemporaryDir reference, full;
    QStringList args{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                     QString::number(port),    QStringLiteral("download"),  QStringLiteral("--all")};
    if (raw) args << QStringLiteral("--raw");
    ASSERT_EQ(
        vkttest::runProgram(QStringLiteral(VKTCTL_PATH), args + QStringList{QStringLiteral("--dir"), reference.path()})
            .exitCode,
        0);
    const auto r =
        vkttest::runProgram(QStringLiteral(VKTCTL_PATH), args + QStringList{QStringLiteral("--dir"), full.path()}, 1.0,
                            full.path(), 60000, {}, kRoom);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.lastErrLine(), QStringLiteral("2 of 15 recordings failed")) << r.err.toStdString();
    QStringList expected = QDir(reference.path()).entryList(QDir::Files);
    expected.removeIf([](const QString& name) {
      return name.startsWith(QLatin1String("File1_")) || name.startsWith(QLatin1String("File13_"));
    });
    EXPECT_EQ(QDir(full.path()).entryList(QDir::Files), expected);
    for (const QString& name : expected)
      EXPECT_EQ(readFile(QDir(full.path()).filePath(name)), readFile(QDir(reference.path()).filePath(name)))
          << name.toStdString();
  }
}
