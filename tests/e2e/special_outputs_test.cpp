// Every command that writes a file refuses an output that exists and is not a regular file (a pipe, a
// socket, a device, or a link to one) before it reads its input or sends anything: exit 2, the reason
// named, and the special file still there as it was. An atomic writer would otherwise rename a regular
// file over it.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "recorder/decoder.h"
#include "recorder_sim.h"
#include "run_process.h"
#include "simulator.h"
#include "test_files.h"

using vkttest::writeFile;

namespace {

// The kinds of special file an output may turn out to be; each maker returns false where the system
// does not allow it here (a device node needs the right to make one).
struct SpecialKind {
  const char* name;
  std::function<bool(const QString&)> make;
  mode_t type;  // what stat() reports for it, through a link
};

bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

bool makeSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  if (fd < 0 || std::size_t(name.size()) >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, name.constData(), std::size_t(name.size()));
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);  // the socket file stays
  return ok;
}

// A node of the null device, in the test's own folder: replacing it harms nothing else.
bool makeDevice(const QString& path) {
  return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
}

bool makeLinkToFifo(const QString& path) {
  const QString target = path + QStringLiteral(".fifo");
  return makeFifo(target) && QFile::link(QFileInfo(target).fileName(), path);
}

mode_t typeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

QStringList entriesOf(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray demoWav(const QByteArray& raw, std::uint32_t pages) {
  QByteArray wav;
  QBuffer buf(&wav);
  buf.open(QIODevice::ReadWrite);
  vkt::RecordingDecoder dec(&buf, nullptr, true, false);
  dec.header(0x00, pages);
  for (qsizetype at = 0; at + 4096 <= raw.size(); at += 4096)
    dec.block(reinterpret_cast<const std::uint8_t*>(raw.constData() + at));
  dec.finish();
  return wav;
}

struct CommandCase {
  const char* name;
  QStringList args;  // %O: the special output
  QString output;    // its name in the folder
  bool receiver;     // talks to the emulator
};

}  // namespace

TEST(SpecialOutputs, EveryWriterRefusesThemBeforeAnythingIsReadOrSent) {
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  QTemporaryDir inputs;
  const vktsim::SimRecording rec = vktsim::audioRecording("00001 A  0:00:01 145,500,000", 0x00, 2);
  QByteArray raw;
  for (std::uint32_t b = 0; b < 2; ++b) raw += rec.blocks()(b);
  const QString hex = inputs.filePath(QStringLiteral("in.HEX"));
  writeFile(hex, raw);
  // The name a download of row 0 gives its file, learnt from one that succeeds.
  QTemporaryDir learn;
  const auto first = vkttest::runVktctl(port, {"download", "0", "--raw", "--dir", learn.path()});
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  const QString downloadName = QFileInfo(first.out.trimmed()).fileName();

  const CommandCase commands[] = {
      {"decode", vkttest::strings({"decode", "--flags", "0", "%I/in.HEX", "-o", "%O"}), "out.WAV", false},
      {"decode's SigMF pair", vkttest::strings({"decode", "--flags", "0", "%I/in.HEX", "-o", "out.WAV", "--sigmf"}),
       "out.sigmf-data", false},
      {"sigmf", vkttest::strings({"sigmf", "in.WAV"}), "in.sigmf-meta", false},
      {"spectrogram", vkttest::strings({"spectrogram", "%I/in.WAV", "-o", "%O"}), "out.png", false},
      {"scan", vkttest::strings({"scan", "-o", "%O"}), "screen.bmp", true},
      {"slots read", vkttest::strings({"slots", "read", "-o", "%O"}), "all.Mem", true},
      {"download", vkttest::strings({"download", "0", "--raw"}), downloadName, true},
  };
  const SpecialKind kinds[] = {
      {"a pipe", makeFifo, S_IFIFO},
      {"a socket", makeSocket, S_IFSOCK},
      {"a device", makeDevice, S_IFCHR},
      {"a link to a pipe", makeLinkToFifo, S_IFIFO},
  };
  for (const SpecialKind& kind : kinds) {
    for (const CommandCase& c : commands) {
      SCOPED_TRACE(std::string(c.name) + " onto " + kind.name);
      QTemporaryDir dir;
      const QString out = dir.filePath(c.output);
      if (!kind.make(out)) {
        if (kind.type == S_IFCHR) continue;  // no right to make device nodes here
        FAIL() << "cannot make the special file";
      }
      // Inputs of the sigmf command lie beside their pair.
      writeFile(dir.filePath(QStringLiteral("in.WAV")), demoWav(raw, rec.pages));
      writeFile(inputs.filePath(QStringLiteral("in.WAV")), demoWav(raw, rec.pages));
      const QStringList before = entriesOf(dir.path());
      sim.withDevice([](vktsim::SimDevice& d) { d.clearCommands(); });

      QStringList args = c.args;
      args.replaceInStrings(QStringLiteral("%O"), out);
      args.replaceInStrings(QStringLiteral("%I"), inputs.path());
      const auto r = vkttest::runVktctl(port, args, 1.0, dir.path());

      EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
      EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
      EXPECT_TRUE(r.err.contains(c.output)) << r.err.toStdString();
      EXPECT_TRUE(r.err.contains(QLatin1String("not a regular file"))) << r.err.toStdString();
      EXPECT_EQ(typeOf(out), kind.type) << "the special file was replaced";
      EXPECT_EQ(entriesOf(dir.path()), before) << "something was written or left behind";
      QList<QByteArray> sent;
      sim.withDevice([&](vktsim::SimDevice& d) { sent = d.commands(); });
      if (c.receiver && c.output != downloadName) EXPECT_TRUE(sent.isEmpty()) << "the receiver was asked";
      for (const QByteArray& command : sent)  // a download loads the list to learn the name, no more
        EXPECT_FALSE(command.startsWith(QByteArray("\x0D\x02", 2))) << "a recording was requested";
    }
  }
}
