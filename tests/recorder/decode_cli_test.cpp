// vktctl decode against the download itself: a raw copy decoded offline must equal what the download
// with decoding on saved, for every format the emulator serves.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

namespace {

// Gives the first non-empty line, or an empty string when there is none, because value(0) falls
// back to a default instead of asserting. The tests below read the path of the saved file from it.
QString lastLine(const QString& s) { return s.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0); }

TEST(DecodeCli, ReproducesTheDecodingDownloadForEveryFormat) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  ASSERT_NE(port, 0);
  // Collected in recorder order, so flags[row] belongs to the recording that "download <row>"
  // fetches.
  QList<std::uint8_t> flags;
  sim.withDevice([&](vktsim::SimDevice& d) {
    for (const auto& r : d.recorder.recordings) flags << r.flags;
  });
  // Keeps the loop from passing on an empty or short list of recordings.
  ASSERT_GE(flags.size(), 15);

  QTemporaryDir tmp;
  // Two directories keep the raw copy and the decoded file of a row from landing on each other.
  const QString rawDir = tmp.filePath(QStringLiteral("raw")), decDir = tmp.filePath(QStringLiteral("dec"));
  QDir().mkpath(rawDir);
  QDir().mkpath(decDir);
  for (int row = 0; row < flags.size(); ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row << " flags 0x" << std::hex << int(flags[row]));
    // Odd rows run with swapped channels, even rows without. The same swapArg goes to the decoding
    // download and to the offline decode, while the raw copy is taken without it.
    const bool swap = row % 2 == 1;
    const QStringList swapArg = swap ? QStringList{QStringLiteral("--swap")} : QStringList{};
    const auto raw = vkttest::runVktctl(port, QStringList{QStringLiteral("download"), QString::number(row),
                                                          QStringLiteral("--raw"), QStringLiteral("--dir"), rawDir});
    ASSERT_EQ(raw.exitCode, 0) << raw.err.toStdString();
    const QString rawFile = lastLine(raw.out);
    ASSERT_TRUE(rawFile.endsWith(QLatin1String(".HEX"))) << rawFile.toStdString();

    const QString image = tmp.filePath(QStringLiteral("screen%1.bmp").arg(row));
    // The top three bits hold the format, and 1 is a screen recording: 0x24 >> 5 is 1, but 0x44 >>
    // 5 is 2, which is audio. Only screen rows get --image, and their output must then report
    // exactly that path.
    const bool screen = (flags[row] >> 5) == 1;
    const QStringList imageArg = screen ? QStringList{QStringLiteral("--image"), image} : QStringList{};
    const auto dec = vkttest::runVktctl(
        port, QStringList{QStringLiteral("download"), QString::number(row), QStringLiteral("--dir"), decDir} +
                  imageArg + swapArg);
    ASSERT_EQ(dec.exitCode, 0) << dec.err.toStdString();
    if (screen) {
      EXPECT_EQ(lastLine(dec.out), QDir::toNativeSeparators(QFileInfo(image).absoluteFilePath()));
    }
    const QByteArray expected = readFile(lastLine(dec.out));
    // An empty reference would let an empty offline result count as a match.
    ASSERT_FALSE(expected.isEmpty());

    const QString out = tmp.filePath(QStringLiteral("out%1").arg(row));
    // The flags go in as hexadecimal here, so 132 becomes 0x84; the next test passes the decimal
    // form.
    const auto offline = vkttest::runProgram(
        QStringLiteral(VKTCTL_PATH),
        QStringList{QStringLiteral("decode"), QStringLiteral("--flags"), QStringLiteral("0x%1").arg(flags[row], 0, 16),
                    rawFile, QStringLiteral("-o"), out} +
            swapArg);
    ASSERT_EQ(offline.exitCode, 0) << offline.err.toStdString();
    EXPECT_EQ(readFile(out), expected);
  }
}

TEST(DecodeCli, LeftOverBytesAreReportedAndWholeBlocksDecoded) {
  QTemporaryDir tmp;
  QByteArray blocks(2 * 4096, '\0');
  // The bytes vary, so the comparison below covers more than silence; the cast to char wraps the
  // product.
  for (int i = 0; i < blocks.size(); ++i) blocks[i] = char(i * 7);
  QFile f(tmp.filePath(QStringLiteral("in.HEX")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 8192 bytes make two whole blocks, and the 100 added bytes are too few for a third.
  f.write(blocks + QByteArray(100, 'x'));
  f.close();
  QFile whole(tmp.filePath(QStringLiteral("whole.HEX")));
  ASSERT_TRUE(whole.open(QIODevice::WriteOnly));
  whole.write(blocks);
  // Closing flushes the buffered bytes before the child process opens the file.
  whole.close();

  auto decode = [&](const QString& in, const QString& out) {
    return vkttest::runProgram(QStringLiteral(VKTCTL_PATH), {QStringLiteral("decode"), QStringLiteral("--flags"),
                                                             QStringLiteral("132"), in, QStringLiteral("-o"), out});
  };
  const auto r = decode(f.fileName(), tmp.filePath(QStringLiteral("a.WAV")));
  // Left-over bytes bring a message on standard error, not a failing exit code.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.err.contains(QLatin1String("100 bytes"))) << r.err.toStdString();
  ASSERT_EQ(decode(whole.fileName(), tmp.filePath(QStringLiteral("b.WAV"))).exitCode, 0);
  // Equal outputs show that the tail was neither decoded nor padded to a block.
  EXPECT_EQ(readFile(tmp.filePath(QStringLiteral("a.WAV"))), readFile(tmp.filePath(QStringLiteral("b.WAV"))));
}

TEST(DecodeCli, UsageErrors) {
  QTemporaryDir tmp;
  const QString in = tmp.filePath(QStringLiteral("in.HEX"));
  QFile f(in);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // One full block, so the input itself gives no reason to refuse the runs that name it.
  f.write(QByteArray(4096, '\0'));
  f.close();
  const QString out = tmp.filePath(QStringLiteral("o"));
  // In order: one above the largest byte value, not a number, negative, no --flags, no -o, and an
  // input that does not exist.
  const QList<QStringList> bad = {
      {QStringLiteral("--flags"), QStringLiteral("256"), in, QStringLiteral("-o"), out},
      {QStringLiteral("--flags"), QStringLiteral("0xZZ"), in, QStringLiteral("-o"), out},
      {QStringLiteral("--flags"), QStringLiteral("-1"), in, QStringLiteral("-o"), out},
      {in, QStringLiteral("-o"), out},
      {QStringLiteral("--flags"), QStringLiteral("0"), in},
      {QStringLiteral("--flags"), QStringLiteral("0"), tmp.filePath(QStringLiteral("missing")), QStringLiteral("-o"),
       out},
  };
  for (const QStringList& args : bad) {
    const auto r = vkttest::runProgram(QStringLiteral(VKTCTL_PATH), QStringList{QStringLiteral("decode")} + args);
    EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
  }
  // Checked once after the loop, since the cases that name an output share this path.
  EXPECT_FALSE(QFile::exists(out));
}

}  // namespace
