#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#endif

#include "recorder_sim.h"
#include "run_process.h"
#include "scripted_prompter.h"
#include "simulator.h"
#include "test_files.h"

namespace {

struct Piped {
  int exitCode = -1;
  QByteArray out;
  QString err;
};

QStringList vktctlArgs(quint16 port, const QStringList& args) {
  return QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                     QString::number(port)} +
         args;
}

QProcessEnvironment plainEnvironment() {
  auto env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"VKT_HOST", "VKT_PORT", "VKT_TIME_SCALE", "LANGUAGE", "LC_MESSAGES", "LC_ALL"})
    env.remove(QString::fromLatin1(name));
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  return env;
}

// vktctl with its stdout read as bytes, in a folder of the test's own.
Piped runPiped(quint16 port, const QStringList& args, const QString& workDir) {
  QProcess p;
  p.setProcessEnvironment(plainEnvironment());
  p.setWorkingDirectory(workDir);
  p.start(QStringLiteral(VKTCTL_PATH), vktctlArgs(port, args));
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

struct StdoutCli : ::testing::Test {
  vktsim::Simulator sim;
  quint16 port = sim.start(0);
  QTemporaryDir files;  // what `download` writes
  QTemporaryDir cwd;    // where the --stdout runs start: nothing may appear there
  QByteArray fileOf(const QStringList& args, const QString& pattern) {
    const auto r = vkttest::runVktctl(port, args + QStringList{QStringLiteral("--dir"), files.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList found = QDir(files.path()).entryList({pattern}, QDir::Files);
    EXPECT_EQ(found.size(), 1) << pattern.toStdString();
    return found.isEmpty() ? QByteArray() : vkttest::readFile(files.filePath(found.first()));
  }
};

}  // namespace

// --stdout gives what `download` saves: the raw blocks as they are, the SigMF data file's samples for --iq, and
// the WAV with one difference: a pipe cannot be gone back in, so its header says the length is open.
TEST_F(StdoutCli, TheStreamIsWhatTheFileHolds) {
  const QString row = QStringLiteral("2");
  struct {
    const char* name;
    QStringList fileArgs;
    QString pattern;
    QStringList streamArgs;
  } cases[] = {
      {"raw", {QStringLiteral("--raw")}, QStringLiteral("File3_*.HEX"), {QStringLiteral("--raw")}},
      {"wav", {}, QStringLiteral("File3_*.WAV"), {}},
      {"cf32",
       {QStringLiteral("--sigmf")},
       QStringLiteral("File3_*.sigmf-data"),
       {QStringLiteral("--iq"), QStringLiteral("cf32_le")}},
      {"ci16",
       {QStringLiteral("--sigmf"), QStringLiteral("--datatype"), QStringLiteral("ci16_le")},
       QStringLiteral("File3_*.sigmf-data"),
       {QStringLiteral("--iq"), QStringLiteral("ci16_le")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& f : QDir(files.path()).entryList(QDir::Files)) QFile::remove(files.filePath(f));
    QByteArray expected = fileOf(QStringList{QStringLiteral("download"), row} + c.fileArgs, c.pattern);
    ASSERT_FALSE(expected.isEmpty());
    const Piped r = runPiped(
        port, QStringList{QStringLiteral("download"), row, QStringLiteral("--stdout")} + c.streamArgs, cwd.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).last().trimmed(), QStringLiteral("File loaded successfully!"));
    if (QLatin1String(c.name) == QLatin1String("wav")) {
      ASSERT_GE(expected.size(), 44);
      qToLittleEndian<quint32>(0xFFFFFFFFu, expected.data() + 4);
      qToLittleEndian<quint32>(0xFFFFFFFFu, expected.data() + 40);
    }
    EXPECT_EQ(r.out.size(), expected.size());
    EXPECT_TRUE(r.out == expected);
    EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
  }
  // A recording without samples gives no byte on stdout (exit 2); options that write files are refused.
  const Piped text = runPiped(port,
                              {QStringLiteral("download"), QStringLiteral("13"), QStringLiteral("--stdout"),
                               QStringLiteral("--iq"), QStringLiteral("cf32_le")},
                              cwd.path());
  EXPECT_EQ(text.exitCode, 2);
  EXPECT_TRUE(text.out.isEmpty());
  for (const QStringList& bad : {QStringList{QStringLiteral("--all")}, QStringList{QStringLiteral("--sigmf")},
                                 QStringList{QStringLiteral("--iq"), QStringLiteral("cu8")}})
    EXPECT_EQ(runPiped(port,
                       QStringList{QStringLiteral("download"), QStringLiteral("--stdout")} +
                           (bad.first() == QLatin1String("--all") ? bad : QStringList{row} + bad),
                       cwd.path())
                  .exitCode,
              2)
        << bad.join(QLatin1Char(' ')).toStdString();
}

#if defined(Q_OS_UNIX)

namespace {

// vktctl writing into a pipe of the test's own, which it reads only when it chooses.
struct PipeRun {
  QProcess p;
  int readEnd = -1;
  explicit PipeRun(quint16 port, const QStringList& args, const QString& workDir) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    readEnd = fds[0];
    const int writeEnd = fds[1];
    p.setProcessEnvironment(plainEnvironment());
    p.setWorkingDirectory(workDir);
    p.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
    p.start(QStringLiteral(VKTCTL_PATH), vktctlArgs(port, args));
    ::close(writeEnd);
  }
  ~PipeRun() {
    if (readEnd >= 0) ::close(readEnd);
    if (p.state() != QProcess::NotRunning) {
      p.kill();
      p.waitForFinished();
    }
  }
  // Reads until n bytes came (or the end).
  qint64 readSome(qint64 n) {
    char buf[4096];
    qint64 got = 0;
    while (got < n) {
      const ssize_t k = ::read(readEnd, buf, sizeof buf);
      if (k <= 0) break;
      got += k;
    }
    return got;
  }
};

}  // namespace

// A reader that closes the pipe mid-copy ends it with exit 1 and the reason; Ctrl+C while the reader holds the copy
// up ends it with 130. Neither leaves a file behind.
TEST_F(StdoutCli, AClosedPipeAndCtrlCEndTheCopy) {
  // A recording far longer than a pipe holds.
  sim.withDevice([](vktsim::SimDevice& d) {
    d.recorder.recordings = {vktsim::patternRecording("00001 A  0:12:01 7,055,000", 0x00, 400)};
  });
  {
    PipeRun run(port,
                {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--stdout"), QStringLiteral("--raw")},
                cwd.path());
    ASSERT_GE(run.readEnd, 0);
    ASSERT_EQ(run.readSome(8192), 8192);
    ::close(std::exchange(run.readEnd, -1));
    ASSERT_TRUE(run.p.waitForFinished(30000));
    const QString err = QString::fromUtf8(run.p.readAllStandardError());
    EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Cannot write the copy to the output: "))) << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("Cannot write file to disk!\n"))) << err.toStdString();
  }
  {
    PipeRun run(port,
                {QStringLiteral("download"), QStringLiteral("0"), QStringLiteral("--stdout"), QStringLiteral("--raw")},
                cwd.path());
    ASSERT_GE(run.readEnd, 0);
    ASSERT_EQ(run.readSome(4096), 4096);
    // The second batch has gone out: the copy now waits on the full pipe (or is about to).
    ASSERT_TRUE(vkttest::spinUntil(
        [&] {
          std::uint32_t sent = 0;
          sim.withDevice([&](vktsim::SimDevice& d) { sent = d.recorder.nextBlock; });
          return sent >= 32;
        },
        20000));
    ASSERT_EQ(::kill(pid_t(run.p.processId()), SIGINT), 0);
    ASSERT_TRUE(run.p.waitForFinished(30000)) << "a write that waited for the reader ended with Ctrl+C";
    const QString err = QString::fromUtf8(run.p.readAllStandardError());
    EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.p.exitCode(), 130) << err.toStdString();
  }
  EXPECT_TRUE(QDir(cwd.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

#endif
