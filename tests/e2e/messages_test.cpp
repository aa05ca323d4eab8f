// One rule for the exit codes (an input error found before anything is sent: 2) and the real reason in
// the message: a pipe, a folder or a link to a device given as an input is named as such, an empty
// upload is refused, the broken rule of --range is the one named, a path with a line break cannot split
// a line of stdout or stderr, and a WAV whose header never got its data size is read to its end.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include "recorder/decoder.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::writeFile;

namespace {

struct MessageCase {
  const char* name;
  QStringList args;  // %D: the folder
  int exitCode;
  QString lastLineHas;    // %D replaced
  QString out = {};       // stdout exactly, %D replaced
  QString notInErr = {};  // a second, contradicting message that must not come
};

// A decoded recording of two blocks; with `zeroSize` its data size is 0, as the receiver's own header
// has it until a copy is finished.
QByteArray wav(bool zeroSize) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadWrite);
  vkt::RecordingDecoder decoder(&buf, nullptr, true, false);
  const QByteArray block(4096, '\0');
  decoder.header(0x00, 32);
  for (int i = 0; i < 2; ++i) decoder.block(reinterpret_cast<const std::uint8_t*>(block.constData()));
  decoder.finish();
  if (zeroSize) qToLittleEndian<quint32>(0, bytes.data() + 40);
  return bytes;
}

}  // namespace

TEST(Messages, ExitCodesFollowOneRuleAndMessagesNameTheRealReason) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir dir;
  const QString d = dir.path();
  auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  writeFile(path("empty.Mem"), {});
  writeFile(path("short.Mem"), QByteArray(1000, '\x01'));
  writeFile(path("EMPTY.HEX"), {});
  writeFile(path("raw.HEX"), QByteArray(2 * 4096, '\0'));
  writeFile(path("list.sigmf-meta"), "[1,2,3]");
  writeFile(path("list.sigmf-data"), QByteArray(64, '\0'));
  writeFile(path("zero.WAV"), wav(true));
  writeFile(path("header.WAV"), wav(false).left(44));
  QDir(d).mkpath(QStringLiteral("folder.Mem"));
  for (const char* fifo : {"pipe.Mem", "pipe.HEX", "pipe.BIN"})
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(fifo)).constData(), 0600), 0);
  // Read only, never written: the refusal comes before any open.
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.HEX")));
  // Frames of the bytes after the 44-byte header, as its block align counts them.
  const qint64 zeroFrames = (wav(true).size() - 44) / qFromLittleEndian<quint16>(wav(true).constData() + 32);

  const MessageCase cases[] = {
      {"slots write of an empty file", vkttest::strings({"slots", "write", "%D/empty.Mem"}), 2,
       "empty.Mem is not a complete memory-slot file; nothing was sent."},
      {"slots write of a short file", vkttest::strings({"slots", "write", "%D/short.Mem"}), 2,
       "short.Mem is not a complete memory-slot file; nothing was sent."},
      {"slots write of a pipe", vkttest::strings({"slots", "write", "%D/pipe.Mem"}), 2,
       "slots write: cannot read %D/pipe.Mem: not a regular file (a pipe, a device or a socket)"},
      {"slots write of a folder", vkttest::strings({"slots", "write", "%D/folder.Mem"}), 2,
       "slots write: cannot read %D/folder.Mem: a folder, not a file"},
      {"upload of a pipe", vkttest::strings({"upload", "%D/pipe.HEX"}), 2,
       "upload: cannot read %D/pipe.HEX: not a regular file (a pipe, a device or a socket)"},
      {"upload of a link to a device", vkttest::strings({"upload", "%D/zero.HEX"}), 2,
       "upload: cannot read %D/zero.HEX: not a regular file (a pipe, a device or a socket)"},
      {"upload of an empty file", vkttest::strings({"upload", "%D/EMPTY.HEX"}), 2,
       "EMPTY.HEX is empty: there is nothing to upload."},
      {"update of a pipe", vkttest::strings({"update", "--target", "lan", "%D/pipe.BIN"}), 2,
       "update: cannot read %D/pipe.BIN: not a regular file (a pipe, a device or a socket)"},
      {"a SigMF meta that is no object",
       vkttest::strings({"spectrogram", "%D/list.sigmf-meta", "-o", "%D/l.png"}),
       2,
       "it holds no JSON object",
       {},
       "no error occurred"},
      {"a colour span too wide",
       vkttest::strings({"spectrogram", "%D/zero.WAV", "-o", "%D/s.png", "--range", "-1001:0"}),
       2,
       "--range spans at most 1000 dB, not -1001:0",
       {},
       "LOW below HIGH"},
      {"a path with a line break", vkttest::strings({"decode", "--flags", "0", "%D/raw.HEX", "-o", "%D/a\nb.WAV"}), 0,
       "%D/a\\nb.WAV: 2 blocks decoded, WAV", "%D/a\\nb.WAV\n"},
      {"a WAV whose header gives a data size of 0", vkttest::strings({"sigmf", "%D/zero.WAV"}), 0,
       "SigMF recording written beside %D/zero.WAV", "%D/zero.sigmf-data\n%D/zero.sigmf-meta\n"},
      {"a spectrogram of a header without frames",
       vkttest::strings({"spectrogram", "%D/header.WAV", "-o", "%D/h.png"}),
       2,
       "%D/header.WAV holds no whole sample frame",
       {},
       "cut short"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    sim.withDevice([](vktsim::SimDevice& dev) { dev.clearCommands(); });
    QStringList args = c.args;
    args.replaceInStrings(QStringLiteral("%D"), d);
    const auto r = vkttest::runVktctl(port, args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_TRUE(r.lastErrLine().contains(QString(c.lastLineHas).replace(QStringLiteral("%D"), d)))
        << r.err.toStdString();
    EXPECT_EQ(r.out, QString(c.out).replace(QStringLiteral("%D"), d));
    if (!c.notInErr.isEmpty()) EXPECT_FALSE(r.err.contains(c.notInErr)) << r.err.toStdString();
    if (c.exitCode == 2) {
      QList<QByteArray> sent;
      sim.withDevice([&](vktsim::SimDevice& dev) { sent = dev.commands(); });
      for (const QByteArray& command : sent) EXPECT_FALSE(command.startsWith("\x0D\x03")) << "an upload was started";
      EXPECT_LE(sent.size(), 1) << "more than the probe's first command went out";
    }
  }
  // The header's 0 is named, and every frame after it is used.
  const auto r = vkttest::runVktctl(port, {QStringLiteral("sigmf"), path("zero.WAV")});
  EXPECT_TRUE(r.err.contains(QStringLiteral("its header gives a data size of 0 (a copy whose header was never "
                                            "finished); the %1 frames that follow it are used")
                                 .arg(zeroFrames)))
      << r.err.toStdString();
  EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("zero.sigmf-data"))).size(), zeroFrames * 8);
}
