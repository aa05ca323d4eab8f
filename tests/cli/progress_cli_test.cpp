#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "run_process.h"
#include "impairedproxy.h"
#include "simulator.h"

using vkttest::runVktctl;

namespace {

// Sets an environment variable for the programs the test starts, and takes it away again.
struct ScopedEnv {
  QByteArray name;
  ScopedEnv(const char* n, const QByteArray& value) : name(n) { qputenv(n, value); }
  ~ScopedEnv() { qunsetenv(name.constData()); }
};

struct ProgressCase {
  const char* name;
  QStringList args;      // after the global options; %DIR% is a fresh folder for each run
  const char* progress;  // how the operation's progress line starts
};

class VktctlProgress : public ::testing::TestWithParam<ProgressCase> {};

}  // namespace

// The tests' stderr is a pipe, not a terminal: no progress unless VKT_PROGRESS=1 asks for it, then plain lines
// (no carriage returns or escape codes in a log), and never with --quiet. The operation's output is the same.
TEST_P(VktctlProgress, OnlyWhenAskedForAndNeverWhenQuiet) {
  const auto& c = GetParam();
  vktsim::Simulator sim;
  const quint16 port = sim.start(0);
  const QString prefix = QString::fromLatin1(c.progress);
  // Each run writes into a folder of its own, so every run does the same work.
  std::vector<std::unique_ptr<QTemporaryDir>> dirs;
  auto run = [&](const QStringList& globals) {
    dirs.push_back(std::make_unique<QTemporaryDir>());
    QStringList args = c.args;
    args.replaceInStrings(QStringLiteral("%DIR%"), dirs.back()->path());
    auto r = runVktctl(port, globals + args);
    // The folder as given and as the system spells it in the paths printed.
    for (const QString& dir : {dirs.back()->path(), QDir::toNativeSeparators(dirs.back()->path())}) {
      r.out.replace(dir, QStringLiteral("%DIR%"));
      r.err.replace(dir, QStringLiteral("%DIR%"));
    }
    return r;
  };
  auto progressLines = [&](const QString& err) {
    QStringList found;
    for (const QString& line : err.split(QLatin1Char('\n')))
      if (line.contains(prefix)) found << line;
    return found;
  };

  const auto plain = run({});
  ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
  EXPECT_TRUE(progressLines(plain.err).isEmpty()) << plain.err.toStdString();
  EXPECT_FALSE(plain.err.contains(QLatin1Char('\r')));

  vkttest::ProcessResult forced, quiet;
  {
    ScopedEnv env("VKT_PROGRESS", "1");
    forced = run({});
    quiet = run({QStringLiteral("--quiet")});
  }
  ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
  const QStringList shown = progressLines(forced.err);
  ASSERT_FALSE(shown.isEmpty()) << forced.err.toStdString();
  EXPECT_TRUE(shown.first().startsWith(prefix)) << "a line of its own: " << shown.first().toStdString();
  EXPECT_FALSE(forced.err.contains(QLatin1Char('\r')) || forced.err.contains(QLatin1Char('\033')))
      << "plain lines for a log, no terminal codes";
  EXPECT_EQ(forced.out, plain.out);
  QString rest = forced.err;
  for (const QString& line : shown) rest.remove(line + QLatin1Char('\n'));
  EXPECT_EQ(rest, plain.err) << "progress adds lines of its own and leaves the messages as they were";

  ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
  EXPECT_EQ(quiet.err, plain.err);
  EXPECT_EQ(quiet.out, plain.out);
}

INSTANTIATE_TEST_SUITE_P(
    LongOperations, VktctlProgress,
    ::testing::Values(ProgressCase{"scan", {"scan", "--area", "0,0,40,30", "-o", "%DIR%/s.bmp"}, "Column: "},
                      ProgressCase{"slots_read", {"slots", "read", "-o", "%DIR%/s.Mem"}, "Bytes: "},
                      ProgressCase{"download", {"download", "1", "--overwrite", "--dir", "%DIR%"}, "Row 1 "}),
    [](const auto& info) { return std::string(info.param.name); });

// Over a link that cannot go faster than 150 kB/s a full scan takes more than two seconds: the lines after the
// first carry the rate and the time left, after the texts they had before.
TEST(VktctlProgress, LinesCarryRateAndTimeLeft) {
  vktsim::Simulator sim;
  vktsim::WlanProfile slow;
  slow.delayMs = 1;
  slow.jitterMs = 0;
  slow.bytesPerSecond = 150e3;
  vktsim::ImpairedProxy proxy(sim.start(0), slow);
  QTemporaryDir dir;
  ScopedEnv env("VKT_PROGRESS", "1");
  const auto r = runVktctl(proxy.start(), {"scan", "-o", dir.filePath(QStringLiteral("s.png"))});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  static const QRegularExpression measured(QStringLiteral("^Column: \\d+ of 800  [\\d.]+ kB/s  \\d+ s left$"));
  QStringList lines = r.err.split(QLatin1Char('\n'));
  lines.removeIf([](const QString& l) { return !measured.match(l).hasMatch(); });
  EXPECT_FALSE(lines.isEmpty()) << r.err.toStdString();
}
