/*
 * Runs vktctl's list, download and upload commands against a simulated receiver and checks the
 * exit code, both output streams, the files on disk and, for some cases, what the receiver was
 * sent. Each test gets its own simulator and its own empty folder, so no test sees another's
 * files. Rows count from 0 but saved names count from 1: row 1 is saved as File2_... and row 12 as
 * File13_.... Exit code 1 stands for a run that failed or kept an existing file, 2 for an input
 * error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include "recorder_sim.h"
#include "run_process.h"
#include "scripted_prompter.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::readFile;

using vkttest::runVktctl;

namespace {

struct RecorderCli : ::testing::Test {
  vktsim::Simulator sim;
  // Members are initialised in the order they are declared: sim has to exist before it is started,
  // and run() needs the port that start() returns.
  quint16 port = sim.start(0);
  QTemporaryDir dir;
  // Bare names of the regular files, in QDir's default order by name, so two results can be
  // compared directly.
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
  vkttest::ProcessResult run(const QStringList& args, double scale = 1.0) { return runVktctl(port, args, scale); }
};

}  // namespace

// stdout is compared as a whole, so one stray line there fails the test; the success text belongs
// on stderr.
TEST_F(RecorderCli, ListPrintsRowAndEntry) {
  const auto r = run({QStringLiteral("list")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QString expected;
  const auto demo = vktsim::demoRecordings();
  for (int i = 0; i < demo.size(); ++i)
    expected += QStringLiteral("%1\t%2\n").arg(i).arg(QString::fromLatin1(demo.at(i).entry));
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("List loaded successfully!"));
}

// The same command runs three times on row 1: into an empty folder, over a changed file without
// --overwrite, and over it with the option.
TEST_F(RecorderCli, DownloadKeepsAnExistingFileUnlessOverwrite) {
  const QStringList args{QStringLiteral("download"), QStringLiteral("1"), QStringLiteral("--dir"), dir.path()};
  auto r = run(args);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("File2_40960Spls_145500000Hz.WAV"));
  EXPECT_EQ(r.out.trimmed(), QDir::toNativeSeparators(path));
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("File loaded successfully!"));
  // Kept as the reference: the run with --overwrite has to bring back exactly these bytes.
  const QByteArray first = readFile(path);
  ASSERT_TRUE(first.startsWith("RIFF"));

  {
    // The inner scope closes the file, so its bytes are on disk before the next vktctl process
    // looks at it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
  }
  r = run(args);
  // The question is not left open: stderr shows it together with the answer No, and a kept file
  // makes the run end with 1.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Datei schon vorhanden, überschreiben? [answered No]")))
      << r.err.toStdString();
  EXPECT_EQ(readFile(path), QByteArray("mine"));

  r = run(args + QStringList{QStringLiteral("--overwrite")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(readFile(path), first);
  // Still one file after three runs: neither a second name nor a leftover partial copy.
  EXPECT_EQ(files().size(), 1);
}

TEST_F(RecorderCli, ScreenToImageFile) {
  const QString bmp = dir.filePath(QStringLiteral("screen.bmp"));
  // --image wins over the name the row would get in --dir, which is why the folder holds
  // screen.bmp and nothing else.
  const auto r = run({QStringLiteral("download"), QStringLiteral("12"), QStringLiteral("--dir"), dir.path(),
                      QStringLiteral("--image"), bmp});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("File loaded successfully!"));
  EXPECT_EQ(r.out, QDir::toNativeSeparators(bmp) + QLatin1Char('\n'));
  EXPECT_EQ(files(), QStringList{QStringLiteral("screen.bmp")});
  EXPECT_EQ(QFileInfo(bmp).size(), 1191734);

  // On a row that is no screen recording --image is refused before the download is asked for.
  sim.clearReceived();
  const QString other = dir.filePath(QStringLiteral("other.bmp"));
  const auto refused = run({QStringLiteral("download"), QStringLiteral("1"), QStringLiteral("--image"), other});
  EXPECT_EQ(refused.exitCode, 2) << "an input error";
  EXPECT_FALSE(QFile::exists(other));
  // The successful download above did send such a request, so this check needs the record cleared
  // between the two runs.
  EXPECT_FALSE(sim.received().contains(QByteArray("\x0d\x02", 2))) << "no download request";
}

TEST_F(RecorderCli, AllRowsRaw) {
  const auto r = run({QStringLiteral("download"), QStringLiteral("--all"), QStringLiteral("--raw"),
                      QStringLiteral("--dir"), dir.path()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList got = files();
  // As many files as rows also shows that no two rows share a file name, since one would then have
  // replaced or blocked the other.
  EXPECT_EQ(got.size(), vktsim::demoRecordings().size());
  for (const QString& name : got) EXPECT_TRUE(name.endsWith(QStringLiteral(".HEX"))) << name.toStdString();
  // A raw copy is the blocks as sent.
  const auto rec = vktsim::demoRecordings().at(2);
  auto maker = rec.blocks();
  QByteArray blocks;
  // A block covers 16 pages, so pages / 16 is the number of blocks; joined in rising order, with
  // nothing before or between them, they must equal the file.
  for (std::uint32_t i = 0; i < rec.pages / 16; ++i) blocks += maker(i);
  EXPECT_EQ(readFile(dir.filePath(QStringLiteral("File3_40960Spls_145500000Hz.HEX"))), blocks);
}

// --new copies what the folder lacks and skips the rest without a question: run twice, the second copies
// nothing and asks the receiver for no recording whose name is there.
TEST_F(RecorderCli, NewCopiesOnlyWhatIsNotThere) {
  const QStringList args{QStringLiteral("download"), QStringLiteral("--new"), QStringLiteral("--dir"), dir.path()};
  const qsizetype total = vktsim::demoRecordings().size();
  const QString where = QDir::toNativeSeparators(QFileInfo(dir.path()).absoluteFilePath());
  // One is there already and stays as it is.
  const QString mine = dir.filePath(QStringLiteral("File2_40960Spls_145500000Hz.WAV"));
  // Row 1's name with other bytes: --new goes by the name, not the content, so this one counts as
  // skipped and total - 1 are copied.
  vkttest::writeFile(mine, "mine");
  auto r = run(args);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("%1 copied, 1 skipped: already in %2.").arg(total - 1).arg(where));
  EXPECT_FALSE(r.err.contains(QStringLiteral("[answered")));
  EXPECT_EQ(readFile(mine), QByteArray("mine"));
  const QStringList first = files();
  EXPECT_EQ(first.size(), total);
  // The bytes of every file after the first run, to show that the second run rewrites none of
  // them.
  QMap<QString, QByteArray> contents;
  for (const QString& f : first) contents[f] = readFile(dir.filePath(f));

  sim.clearReceived();
  r = run(args);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("0 copied, %1 skipped: already in %2.").arg(total).arg(where));
  EXPECT_TRUE(r.out.isEmpty()) << "no file saved";
  EXPECT_FALSE(r.err.contains(QStringLiteral("[answered"))) << r.err.toStdString();
  EXPECT_EQ(files(), first);
  for (const QString& f : first) EXPECT_EQ(readFile(dir.filePath(f)), contents[f]) << f.toStdString();
  // Only the raw-word row, whose header names another extension than its entry, is asked for again.
  int requests = 0;
  for (const QByteArray& c : sim.commands()) requests += c.startsWith(QByteArray("\x0d\x02", 2)) ? 1 : 0;
  EXPECT_LE(requests, 1);
  // The two options contradict each other, so together they are an input error.
  EXPECT_EQ(run({QStringLiteral("download"), QStringLiteral("--new"), QStringLiteral("--overwrite")}).exitCode, 2);
}

// A receiver's refusal is a failure (1); a row that does not exist is the caller's error (2).
TEST_F(RecorderCli, FailuresAndInputErrors) {
  // Row 3 is in the list but the simulator refuses it, which gives 1 and leaves no file behind;
  // row 99 is not in the list, which gives 2.
  sim.withDevice([](vktsim::SimDevice& d) { d.recorder.faults.noSuchFileRow = 3; });
  auto r = run({QStringLiteral("download"), QStringLiteral("3"), QStringLiteral("--dir"), dir.path()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("No file to receive!"));
  EXPECT_TRUE(files().isEmpty());
  r = run({QStringLiteral("download"), QStringLiteral("99"), QStringLiteral("--dir"), dir.path()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("File empty!"));
  // In turn: no row, a row that is no number, a row together with --all, a folder that does not
  // exist, an upload without a file, and an argument list does not take.
  for (const QStringList& bad :
       {QStringList{QStringLiteral("download")}, QStringList{QStringLiteral("download"), QStringLiteral("x")},
        QStringList{QStringLiteral("download"), QStringLiteral("1"), QStringLiteral("--all")},
        QStringList{QStringLiteral("download"), QStringLiteral("1"), QStringLiteral("--dir"),
                    dir.filePath(QStringLiteral("none"))},
        QStringList{QStringLiteral("upload")}, QStringList{QStringLiteral("list"), QStringLiteral("x")}})
    EXPECT_EQ(run(bad).exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString();
}

TEST_F(RecorderCli, UploadSendsTheFile) {
  QByteArray data(1500, '\0');
  // 31 is odd, so the bytes run through all 256 values before they repeat; byte 9, for example, is
  // 279 - 256 = 23.
  for (int i = 0; i < data.size(); ++i) data[i] = char(i * 31);
  const QString path = dir.filePath(QStringLiteral("LOG.HEX"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  auto r = run({QStringLiteral("upload"), path});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("File transfer finished successfully!"));
  // The last two blocks are not answered: give them time to arrive.
  QByteArray got;
  // Polls the simulator until the data is complete. The result of the wait is ignored: after a
  // timeout the comparison below fails and shows what did arrive.
  vkttest::spinUntil([&] {
    sim.withDevice([&](vktsim::SimDevice& d) { got = d.recorder.upload.data; });
    return got == data;
  });
  EXPECT_EQ(got, data);

  // The same bytes under a name in small letters, so only the name can be the reason for the
  // refusal.
  const QString lower = dir.filePath(QStringLiteral("log.hex"));
  QFile::copy(path, lower);
  r = run({QStringLiteral("upload"), lower});
  EXPECT_EQ(r.exitCode, 2) << "a name not ending in .HEX is an input error";
  EXPECT_EQ(r.lastErrLine(), QStringLiteral("No connection or file available!"));
}
