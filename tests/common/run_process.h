#pragma once

#include <QtGlobal>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>

#include <csignal>
#endif

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <initializer_list>

namespace vkttest {

struct ProcessResult {
  int exitCode = -1;
  QString out;
  QString err;
  // The last non-empty line on stderr: the operation's result message.
  QString lastErrLine() const {
    const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
  }
};

// A program's arguments written as a list of C strings: {"download", "0", "--raw"}.
inline QStringList strings(std::initializer_list<const char*> list) {
  QStringList l;
  for (const char* s : list) l << QString::fromUtf8(s);
  return l;
}

// Environment variables for a program: a name with an empty value is removed.
using Environment = QMap<QString, QString>;

// Runs an executable to its end while the caller's emulator thread keeps serving it. It speaks the programs'
// own texts (the C locale), whatever the locale of the machine, unless `environment` says otherwise.
// With `fileSizeLimit` > 0 the program can write no file beyond that many bytes, as on a disk that has
// filled up: a write is cut short there and the next one fails (EFBIG, SIGXFSZ ignored; POSIX only).
// Windows programs end their lines with CR LF; the result has LF only, as on Linux.
inline ProcessResult runProgram(const QString& program, const QStringList& args, double timeScale = 1.0,
                                const QString& workDir = QString(), int timeoutMs = 60000,
                                const Environment& environment = {}, qint64 fileSizeLimit = 0) {
  QProcess p;
#if defined(Q_OS_UNIX)
  if (fileSizeLimit > 0)
    p.setChildProcessModifier([fileSizeLimit] {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    });
#else
  Q_UNUSED(fileSizeLimit);
#endif
  auto env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("VKT_HOST"));
  env.remove(QStringLiteral("VKT_PORT"));
  env.remove(QStringLiteral("LANGUAGE"));
  env.remove(QStringLiteral("LC_MESSAGES"));
  // The program's own texts (LANG=C) on a UTF-8 terminal (C.UTF-8 alone gives English).
  env.remove(QStringLiteral("LC_ALL"));
  env.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
  if (timeScale != 1.0) env.insert(QStringLiteral("VKT_TIME_SCALE"), QString::number(timeScale));
  for (auto it = environment.begin(); it != environment.end(); ++it) {
    if (it.value().isEmpty())
      env.remove(it.key());
    else
      env.insert(it.key(), it.value());
  }
  p.setProcessEnvironment(env);
  if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
  p.start(program, args);
  ProcessResult r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    r.err = QStringLiteral("(timed out)");
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput().replace("\r\n", "\n"));
  r.err = QString::fromUtf8(p.readAllStandardError().replace("\r\n", "\n"));
  return r;
}

// vktctl against an emulator on loopback: the installed program in real time, its test build (which
// alone takes VKT_TIME_SCALE) when time is scaled.
inline ProcessResult runVktctl(quint16 port, const QStringList& args, double timeScale = 1.0,
                               const QString& workDir = QString()) {
  return runProgram(timeScale != 1.0 ? QStringLiteral(VKTCTL_TESTHOOKS_PATH) : QStringLiteral(VKTCTL_PATH),
                    QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                QString::number(port)} +
                        args,
                    timeScale, workDir);
}

}  // namespace vkttest
