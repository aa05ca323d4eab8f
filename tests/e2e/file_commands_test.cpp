// The offline file commands (decode, sigmf, spectrogram) never harm their input: an output that is the
// input, or one file written twice, is refused before anything is written, however the paths are
// spelled; a pipe or a device is refused at once instead of waited on; an input with nothing to convert
// is an error. Ctrl+C stops sigmf and spectrogram at once, keeping earlier outputs and leaving no
// temporary file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QDateTime>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include "recorder/decoder.h"
#include "recorder_sim.h"
#include "run_process.h"
#include "scripted_prompter.h"
#include "test_files.h"

using vkttest::readFile;
using vkttest::writeFile;

namespace {

// Every file under `dir` (hidden ones too) with its bytes; a large one with its size and time.
QMap<QString, QByteArray> snapshot(const QString& dir) {
  QMap<QString, QByteArray> files;
  QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo info(path);
    QByteArray what = QByteArray("<special>");
    if (info.isFile())
      what = info.size() < (1 << 20) ? readFile(path)
                                     : QByteArray::number(info.size()) + ' ' +
                                           QByteArray::number(info.lastModified().toMSecsSinceEpoch());
    files.insert(QDir(dir).relativeFilePath(path), what);
  }
  return files;
}

// A raw copy of `blocks` blocks of a demo audio recording at `flags`, and its decoded WAV.
struct Recording {
  QByteArray raw, wav;
};
Recording demoRecording(std::uint8_t flags, std::uint32_t blocks) {
  const vktsim::SimRecording rec = vktsim::audioRecording("00001 A  0:00:01 145,500,000", flags, blocks);
  const auto maker = rec.blocks();
  Recording r;
  QBuffer buf(&r.wav);
  buf.open(QIODevice::ReadWrite);
  vkt::RecordingDecoder dec(&buf, nullptr, true, false);
  dec.header(flags, rec.pages);
  for (std::uint32_t b = 0; b < blocks; ++b) {
    const QByteArray block = maker(b);
    r.raw += block;
    dec.block(reinterpret_cast<const std::uint8_t*>(block.constData()));
  }
  dec.finish();
  return r;
}

struct RefusalCase {
  const char* name;
  QStringList args;  // %D: the folder (also the working folder)
  int exitCode;
  const char* lastLineHas;
};

TEST(FileCommands, OutputsNeverLandOnInputsAndSpecialFilesAreRefused) {
  QTemporaryDir dir;
  const QString d = dir.path();
  const Recording rec = demoRecording(0x00, 3);
  writeFile(dir.filePath(QStringLiteral("in.HEX")), rec.raw);
  writeFile(dir.filePath(QStringLiteral("r.sigmf-data")), rec.raw);  // a raw copy under a SigMF name
  writeFile(dir.filePath(QStringLiteral("in.WAV")), rec.wav);
  writeFile(dir.filePath(QStringLiteral("in.wav")), rec.wav);        // another file, one letter case apart
  writeFile(dir.filePath(QStringLiteral("x.sigmf-data")), rec.wav);  // a WAV under a SigMF name
  writeFile(dir.filePath(QStringLiteral("pic.png")), rec.wav);       // a WAV under a picture's name
  writeFile(dir.filePath(QStringLiteral("empty.HEX")), {});
  writeFile(dir.filePath(QStringLiteral("short.HEX")), QByteArray(4095, '\x11'));
  writeFile(dir.filePath(QStringLiteral("header.WAV")), rec.wav.left(44));
  ASSERT_EQ(::link(QFile::encodeName(dir.filePath(QStringLiteral("in.HEX"))).constData(),
                   QFile::encodeName(dir.filePath(QStringLiteral("hard.HEX"))).constData()),
            0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.WAV"))).constData(), 0600), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.HEX"))).constData(), 0600), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.sigmf-meta"))).constData(), 0600), 0);

  const RefusalCase cases[] = {
      {"decode onto its input, relative and absolute",
       vkttest::strings({"decode", "--flags", "0", "in.HEX", "-o", "%D/in.HEX"}), 2, "in.HEX"},
      {"decode onto a hard link of its input", vkttest::strings({"decode", "--flags", "0", "in.HEX", "-o", "hard.HEX"}),
       2, "in.HEX"},
      {"decode of a screen onto its input", vkttest::strings({"decode", "--flags", "0x24", "%D/in.HEX", "-o", "./in.HEX"}),
       2, "in.HEX"},
      {"decode whose pair lands on its input",
       vkttest::strings({"decode", "--flags", "0", "r.sigmf-data", "-o", "r.WAV", "--sigmf"}), 2, "r.sigmf-data"},
      {"decode whose pair lands on its WAV",
       vkttest::strings({"decode", "--flags", "0", "in.HEX", "-o", "out.sigmf-data", "--sigmf"}), 2, "out.sigmf-data"},
      {"decode --sigmf of a screen", vkttest::strings({"decode", "--flags", "0x24", "in.HEX", "-o", "s.bmp", "--sigmf"}),
       2, "no audio"},
      {"decode of an empty file", vkttest::strings({"decode", "--flags", "0", "empty.HEX", "-o", "e.WAV"}), 2,
       "no whole block"},
      {"decode of less than a block", vkttest::strings({"decode", "--flags", "0", "short.HEX", "-o", "e.WAV"}), 2,
       "no whole block"},
      {"decode of a pipe", vkttest::strings({"decode", "--flags", "0", "pipe.HEX", "-o", "p.WAV"}), 2, "pipe"},
      {"decode of standard input", vkttest::strings({"decode", "--flags", "0", "/dev/stdin", "-o", "p.WAV"}), 2,
       "/dev/stdin"},
      {"decode of a device", vkttest::strings({"decode", "--flags", "0", "/dev/zero", "-o", "p.WAV"}), 2, "/dev/zero"},
      {"sigmf of a file under its pair's name", vkttest::strings({"sigmf", "x.sigmf-data"}), 2, "x.sigmf-data"},
      {"sigmf of two files with one pair", vkttest::strings({"sigmf", "in.WAV", "in.wav"}), 2, "in.sigmf-data"},
      {"sigmf of one file twice", vkttest::strings({"sigmf", "in.WAV", "%D/./in.WAV"}), 2, "one file"},
      {"sigmf of a pipe", vkttest::strings({"sigmf", "pipe.WAV"}), 2, "pipe"},
      {"sigmf of a WAV without frames", vkttest::strings({"sigmf", "header.WAV"}), 2, "no whole sample frame"},
      {"spectrogram onto its input", vkttest::strings({"spectrogram", "pic.png", "-o", "%D/pic.png"}), 2, "pic.png"},
      {"spectrogram of a pipe", vkttest::strings({"spectrogram", "pipe.WAV", "-o", "p.png"}), 2, "pipe"},
      {"spectrogram of a pair whose meta is a pipe", vkttest::strings({"spectrogram", "pipe.sigmf-meta", "-o", "p.png"}),
       2, "pipe"},
      {"spectrogram to a JPEG name", vkttest::strings({"spectrogram", "in.WAV", "-o", "x.jpg"}), 2, ".png"},
      {"spectrogram to a bitmap name", vkttest::strings({"spectrogram", "pipe.WAV", "-o", "x.bmp"}), 2, ".png"},
  };
  const QMap<QString, QByteArray> before = snapshot(d);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList args = c.args;
    args.replaceInStrings(QStringLiteral("%D"), d);
    QElapsedTimer t;
    t.start();
    const auto r = vkttest::runProgram(QStringLiteral(VKTCTL_PATH), args, 1.0, d, 20000);
    EXPECT_LT(t.elapsed(), 15000) << "waited on a pipe";
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.lastErrLine().contains(QLatin1String(c.lastLineHas))) << r.err.toStdString();
    // Nothing written, nothing changed, nothing left behind.
    EXPECT_EQ(snapshot(d), before);
  }
}

TEST(FileCommands, CutShortWavWarnsAndTheResultStaysLast) {
  QTemporaryDir dir;
  const Recording rec = demoRecording(0x40, 2);
  const QString wav = dir.filePath(QStringLiteral("cut.WAV"));
  const qint64 promised = (rec.wav.size() - 44) / 8;
  writeFile(wav, rec.wav.left(44 + 100 * 8 + 3));
  for (const QStringList& args : {QStringList{QStringLiteral("sigmf"), wav},
                                  QStringList{QStringLiteral("spectrogram"), wav, QStringLiteral("-o"),
                                              dir.filePath(QStringLiteral("cut.png")), QStringLiteral("--fft"),
                                              QStringLiteral("64")}}) {
    SCOPED_TRACE(args.first().toStdString());
    const auto r = vkttest::runProgram(QStringLiteral(VKTCTL_PATH), args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << r.err.toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("promises %1 frames, the file holds 100").arg(promised)))
        << r.err.toStdString();
    EXPECT_TRUE(lines.last().contains(QLatin1String("cut.WAV"))) << r.err.toStdString();
  }
  EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("cut.sigmf-data"))).size(), 100 * 8);
}

// A WAV header for `frames` frames of 32-bit samples, on a file that holds them only as a hole: as long
// as wanted, and nothing on the disk.
void writeSparseWav(const QString& path, qint64 frames) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadWrite);
  vkt::DecodeState st;
  vkt::writeWavHeader(buf, 0x40, 16, st);
  const qint64 data = frames * 8;
  qToLittleEndian<quint32>(quint32(data + 36), bytes.data() + 4);
  qToLittleEndian<quint32>(quint32(data), bytes.data() + 40);
  writeFile(path, bytes);
  ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(44 + data)), 0);
}

TEST(FileCommands, CtrlCStopsSigmfAndSpectrogramAtOnce) {
  QTemporaryDir dir;
  const QString wav = dir.filePath(QStringLiteral("big.WAV"));
  // 3.2 GB of samples: many seconds of work for either command.
  writeSparseWav(wav, 400'000'000);
  writeFile(dir.filePath(QStringLiteral("big.sigmf-data")), "earlier data");
  writeFile(dir.filePath(QStringLiteral("big.sigmf-meta")), "earlier meta");
  writeFile(dir.filePath(QStringLiteral("big.png")), "earlier picture");
  const QMap<QString, QByteArray> before = snapshot(dir.path());

  const QList<QStringList> commands{
      {QStringLiteral("sigmf"), wav},
      {QStringLiteral("spectrogram"), wav, QStringLiteral("-o"), dir.filePath(QStringLiteral("big.png"))},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.first().toStdString());
    QProcess p;
    // Should the stop fail, the data written stays small.
    p.setChildProcessModifier([] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VKT_PROGRESS"), QStringLiteral("1"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VKTCTL_PATH), args);
    ASSERT_TRUE(p.waitForStarted());
    // Under way: its first progress line is out.
    QString err;
    ASSERT_TRUE(vkttest::spinUntil(
        [&] {
          err += QString::fromUtf8(p.readAllStandardError());
          return err.contains(QLatin1Char('%'));
        },
        20000))
        << err.toStdString();
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGINT), 0);
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_LT(t.elapsed(), 4000);
    err += QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 130) << err.toStdString();
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().startsWith(QLatin1String("Stopped by Ctrl+C: "))) << err.toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    // The earlier outputs as they were, no temporary file.
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

}  // namespace
