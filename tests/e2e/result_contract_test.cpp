// The contract of every vktctl command: stdout carries data only (list lines, paths of saved files,
// image: and version: lines); the result, success or failure, is the last line on stderr, a cause on
// the line before it where the fixed text leaves that open; the exit code says how it ended.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <functional>

#include "recorder/decoder.h"
#include "recorder_sim.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

namespace {

// One command line and how it must end. The table fills the fields by position, so a new field
// belongs at the end and needs a default, or the existing rows would shift or stop compiling.
struct ContractCase {
  // Becomes part of the test's name, so it must be unique in the table and made of letters, digits
  // and underscores only.
  const char* name;
  QStringList args;  // %D: the test's folder
  // 0 for success, 1 for a run that failed or left something undone, 2 for an input error.
  int exitCode;
  QString out;            // %D replaced; with outLines >= 0 only the number of lines is checked
  // How stderr ends, %D replaced: the result last, a cause or the failed rows before it. %E: the system's
  // own words for a file that cannot be made in /proc (they differ between systems).
  QStringList lastLines;
  // Changes the simulated receiver before vktctl starts, for example to make it refuse a row;
  // empty for a receiver without faults.
  std::function<void(vktsim::SimDevice&)> arrange = {};
  // Negative: out is compared exactly. From 0 on: out is ignored and only the non-empty lines of
  // stdout are counted, for runs that save many files.
  int outLines = -1;
};

// What list must print: for each row its number from 0, a tab and the entry, each line ended by a
// line feed.
QString demoList() {
  QString s;
  const auto demo = vktsim::demoRecordings();
  for (int i = 0; i < demo.size(); ++i) s += QStringLiteral("%1\t%2\n").arg(i).arg(QString::fromLatin1(demo[i].entry));
  return s;
}

// Holds no state: simulator, folder and input files are made in the test body, so each case starts
// from the same conditions and may write or overwrite files freely.
class VktctlContract : public ::testing::TestWithParam<ContractCase> {};

}  // namespace

// Starts a simulator, fills a folder with the inputs that the table's rows refer to, runs the one
// command and compares the exit code, stdout and the end of stderr. Every case gets all the
// inputs, so a file added here for one row can change the outcome of another that saves under the
// same name.
TEST_P(VktctlContract, DataOnStdoutResultLastOnStderr) {
  const ContractCase& c = GetParam();
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  sim.withDevice([&](vktsim::SimDevice& d) {
    // A short erase time for the simulated update. It is set before arrange runs, so a case can
    // still choose its own.
    d.update.eraseMs = 50;
    if (c.arrange) c.arrange(d);
  });
  QTemporaryDir dir;
  const QString d = dir.path();
  // UP.HEX and up.hex differ only in case, which decides whether upload takes them. They hold the
  // same bytes, so it does no harm where the file system treats both names as one file.
  writeFile(dir.filePath(QStringLiteral("UP.HEX")), QByteArray(1500, 'u'));
  writeFile(dir.filePath(QStringLiteral("up.hex")), QByteArray(1500, 'u'));
  writeFile(dir.filePath(QStringLiteral("LANDRV.BIN")), QByteArray(5000, 'l'));
  // Two blocks of 4096 bytes, which the Decode case expects to see reported as "2 blocks decoded".
  writeFile(dir.filePath(QStringLiteral("raw.HEX")), QByteArray(2 * 4096, '\0'));
  {
    // Beyond what an upload request can announce; sparse, so it costs no disk.
    QFile big(dir.filePath(QStringLiteral("BIG.HEX")));
    // 1 << 32 is 4294967296, one more than an unsigned 32-bit number can hold. The cast to qint64
    // is needed because shifting a 32-bit int that far is undefined.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(qint64(1) << 32));
  }
  // The name row 0 is saved under, so a download of row 0 into this folder meets an existing file.
  // DownloadAll is not stopped by it, because --raw saves the row with the ending .HEX.
  writeFile(dir.filePath(QStringLiteral("File1_40960Spls_145500000Hz.WAV")), "earlier");
  QDir(d).mkpath(QStringLiteral("sub/File2_40960Spls_145500000Hz.WAV"));  // a folder where a file is due
  {
    // A decoded recording for the offline commands that take one.
    QFile wav(dir.filePath(QStringLiteral("File9_40960Spls_7055000Hz.WAV")));
    // The inner scope closes the file, so the whole recording is on disk before vktctl opens it.
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    vkt::RecordingDecoder decoder(&wav, nullptr, true, false);
    const QByteArray block(4096, '\0');
    // The order matters: the header first, then the blocks, then finish(), which completes the
    // recording. The asserts stop the test here, so a decoder that fails is not mistaken for a
    // failing command.
    ASSERT_TRUE(decoder.header(0x00, 32));
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(decoder.block(reinterpret_cast<const std::uint8_t*>(block.constData())));
    ASSERT_TRUE(decoder.finish());
  }

  QStringList args = c.args;
  // Works on a copy, since the parameter is const; %D is filled in only now because the folder's
  // name is new in each test.
  args.replaceInStrings(QStringLiteral("%D"), d);
  auto r = vkttest::runVktctl(port, args);
#if defined(Q_OS_WIN)
  // Paths come with the system's separators; the table writes them with '/'.
  r.out = QDir::fromNativeSeparators(r.out);
  r.err = QDir::fromNativeSeparators(r.err);
#endif
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
  if (c.outLines >= 0)
    EXPECT_EQ(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), c.outLines) << r.out.toStdString();
  else
    EXPECT_EQ(r.out, QString(c.out).replace(QStringLiteral("%D"), d));
  // Empty lines are dropped, so a line feed at the end of stderr does not count as the last line.
  const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Has to stop the test: with fewer lines than expected, the start position computed for the
  // comparison below would be negative.
  ASSERT_GE(lines.size(), c.lastLines.size()) << r.err.toStdString();
  QStringList expected = c.lastLines;
  expected.replaceInStrings(QStringLiteral("%D"), d);
  if (!expected.filter(QStringLiteral("%E")).isEmpty()) {
    // Tries the same refused file from the test process to get the system's wording. If the open
    // succeeded there would be no error text to compare with, hence the assert.
    QSaveFile proc(QStringLiteral("/proc/s.bmp"));
    ASSERT_FALSE(proc.open(QIODevice::WriteOnly));
    expected.replaceInStrings(QStringLiteral("%E"), proc.errorString());
  }
  EXPECT_EQ(lines.mid(lines.size() - expected.size()), expected) << r.err.toStdString();
}

// A short name to keep the table readable; it builds the string lists for args and lastLines.
constexpr auto L = vkttest::strings;

// The rows share the inputs made in the test body, so their numbers depend on them. In
// DownloadAllWithFailures row 0 meets the existing File1 WAV and row 3 is refused by the
// simulator: of 15 recordings 2 fail, 13 paths reach stdout and the exit code is 1.
// SigmfOfTwoOneFailing shows that a failing file does not take back the output of a good one: its
// pair is still listed, while the exit code is 2. The lambda at the end names each test after its
// row.
INSTANTIATE_TEST_SUITE_P(
    Commands, VktctlContract,
    ::testing::Values(
        ContractCase{"Status", L({"status"}), 0, "image: software\nversion: LAN V03; VKT0001 V012\n",
                     L({"The receiver runs its software."})},
        ContractCase{"List", L({"list"}), 0, demoList(), L({"List loaded successfully!"})},
        ContractCase{"DownloadAudio", L({"download", "1", "--dir", "%D"}), 0, "%D/File2_40960Spls_145500000Hz.WAV\n",
                     L({"File loaded successfully!"})},
        ContractCase{"DownloadScreen", L({"download", "12", "--dir", "%D"}), 0, "%D/File13_Hz.BMP\n",
                     L({"File loaded successfully!"})},
        ContractCase{"DownloadScreenAsChosen", L({"download", "12", "--image", "%D/shot.bmp"}), 0, "%D/shot.bmp\n",
                     L({"File loaded successfully!"})},
        ContractCase{"DownloadRawWords", L({"download", "14", "--dir", "%D"}), 0, "%D/File15_1000Hz.HEX\n",
                     L({"File loaded successfully!"})},
        ContractCase{"DownloadKeepsAnExistingFile", L({"download", "0", "--dir", "%D"}), 1, "",
                     L({"Datei schon vorhanden, überschreiben? [answered No]",
                        "%D/File1_40960Spls_145500000Hz.WAV exists and was kept (--overwrite replaces it)."})},
        ContractCase{"DownloadOverAFolder", L({"download", "1", "--dir", "%D/sub", "--overwrite"}), 2, "",
                     L({"Cannot write %D/sub/File2_40960Spls_145500000Hz.WAV: a folder, not a file",
                        "Cannot write file to disk!"})},
        ContractCase{"DownloadBeyondTheList", L({"download", "99", "--dir", "%D"}), 2, "",
                     L({"There is no recording 99: the receiver lists 15.", "File empty!"})},
        ContractCase{"DownloadImageOfNoScreen", L({"download", "1", "--image", "%D/x.bmp"}), 2, "",
                     L({"Recording 1 is no screen recording: --image takes only rows of type \"S \"; nothing was "
                        "copied."})},
        ContractCase{"DownloadImageNotBmp", L({"download", "12", "--image", "%D/x.png"}), 2, "",
                     L({"download: --image takes a file name ending in .bmp, not %D/x.png"})},
        ContractCase{"DownloadNegativeRow", L({"download", "-1"}), 2, "",
                     L({"download: ROW must be a row number from 0 on, not -1"})},
        ContractCase{"DownloadNoSuchFolder", L({"download", "1", "--dir", "%D/none"}), 2, "",
                     L({"download: the folder %D/none does not exist"})},
        ContractCase{"DownloadDirIsAFile", L({"download", "1", "--dir", "%D/UP.HEX"}), 2, "",
                     L({"download: %D/UP.HEX is not a folder"})},
        ContractCase{"DownloadAll",
                     L({"download", "--all", "--raw", "--dir", "%D"}),
                     0,
                     "",
                     L({"All 15 recordings copied."}),
                     {},
                     15},
        ContractCase{"DownloadAllWithFailures", L({"download", "--all", "--dir", "%D"}), 1, "",
                     L({"Row 0: %D/File1_40960Spls_145500000Hz.WAV exists and was kept (--overwrite replaces it).",
                        "Row 3: No file to receive!", "2 of 15 recordings failed"}),
                     [](vktsim::SimDevice& d) { d.recorder.faults.noSuchFileRow = 3; }, 13},
        ContractCase{"Upload", L({"upload", "%D/UP.HEX"}), 0, "", L({"File transfer finished successfully!"})},
        ContractCase{"UploadNotAHexFile", L({"upload", "%D/up.hex"}), 2, "",
                     L({"up.hex is not a recorder file: the receiver takes only files whose names end in .HEX (in "
                        "capitals).",
                        "No connection or file available!"})},
        ContractCase{"UploadTooLarge", L({"upload", "%D/BIG.HEX"}), 2, "", L({"BIG.HEX is too large to upload."})},
        ContractCase{"UploadNoSuchFile", L({"upload", "%D/NONE.HEX"}), 2, "", L({"upload: no such file: %D/NONE.HEX"})},
        ContractCase{"Update", L({"update", "--target", "lan", "%D/LANDRV.BIN"}), 0, "",
                     L({"File transfer finished successfully!"})},
        ContractCase{"Scan", L({"scan", "--area", "0,0,40,30", "-o", "%D/s.bmp"}), 0, "%D/s.bmp\n",
                     L({"All data received!"})},
        ContractCase{"ScanPng", L({"scan", "--area", "0,0,40,30", "-o", "%D/s.png"}), 0, "%D/s.png\n",
                     L({"All data received!"})},
        ContractCase{"ScanOtherSuffix", L({"scan", "-o", "%D/s.jpg"}), 2, "",
                     L({"scan: -o takes a file name ending in .bmp or .png, not %D/s.jpg"})},
        ContractCase{"ScanIntoAFolder", L({"scan", "-o", "%D"}), 2, "",
                     L({"scan: -o names a folder: give the picture's file name (or --count)"})},
        ContractCase{"ScanIntoAMissingFolder", L({"scan", "-o", "%D/none/s.bmp"}), 2, "",
                     L({"scan: the folder %D/none does not exist"})},
        // A folder the system refuses to create files in, even for the administrator.
        ContractCase{"ScanWriteRefused", L({"scan", "-o", "/proc/s.bmp"}), 1, "",
                     L({"scan: cannot write /proc/s.bmp: %E"})},
        ContractCase{"UnknownCommand", L({"bogus"}), 2, "", L({"unknown command: bogus"})},
        ContractCase{"SlotsRead", L({"slots", "read", "-o", "%D/slots.Mem"}), 0, "%D/slots.Mem\n",
                     L({"63 slots read into %D/slots.Mem"})},
        ContractCase{"SlotsReadIntoAFolder", L({"slots", "read", "-o", "%D"}), 2, "",
                     L({"slots: -o names a folder: give the slot file's name"})},
        ContractCase{"SlotsClearAnsweredNo", L({"slots", "clear"}), 1, "", L({"Nothing was cleared."})},
        ContractCase{"Decode", L({"decode", "--flags", "0x00", "%D/raw.HEX", "-o", "%D/raw.WAV"}), 0, "%D/raw.WAV\n",
                     L({"%D/raw.WAV: 2 blocks decoded, WAV"})},
        ContractCase{"Sigmf", L({"sigmf", "%D/File9_40960Spls_7055000Hz.WAV"}), 0,
                     "%D/File9_40960Spls_7055000Hz.sigmf-data\n%D/File9_40960Spls_7055000Hz.sigmf-meta\n",
                     L({"SigMF recording written beside %D/File9_40960Spls_7055000Hz.WAV"})},
        ContractCase{"SigmfOfTwoOneFailing", L({"sigmf", "%D/File9_40960Spls_7055000Hz.WAV", "%D/UP.HEX"}), 2,
                     "%D/File9_40960Spls_7055000Hz.sigmf-data\n%D/File9_40960Spls_7055000Hz.sigmf-meta\n",
                     L({"1 of 2 files failed"})},
        ContractCase{"Spectrogram", L({"spectrogram", "%D/File9_40960Spls_7055000Hz.WAV", "-o", "%D/s.png"}), 0,
                     "%D/s.png\n", L({"%D/s.png: spectrogram of %D/File9_40960Spls_7055000Hz.WAV saved"})},
        ContractCase{"DecodeRawWordsAsWav", L({"decode", "--flags", "0xE0", "%D/raw.HEX", "-o", "%D/raw.WAV"}), 2, "",
                     L({"decode: format byte 0xe0 is raw 32-bit words, not audio: name the output otherwise "
                        "than .WAV"})}),
    [](const auto& info) { return std::string(info.param.name); });
