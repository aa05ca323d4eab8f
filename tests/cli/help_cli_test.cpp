/*
 * Runs the real vktctl program as a child process and checks its help and usage texts, exit codes
 * and output streams. Requested help goes to stdout with exit code 0; usage errors go to stderr
 * with exit code 2 and end with the reason. The command list is parsed from the main help, and the
 * test of each command's own help loops over that parsed list.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "run_process.h"

using vkttest::runProgram;

namespace {

// Port 9 of the loopback: nothing listens there, and nothing may be contacted before the arguments are
// found good.
vkttest::ProcessResult vktctl(const QStringList& args) {
  // The global options come before the command, in the order the usage line gives; the test's own
  // arguments follow.
  return runProgram(QStringLiteral(VKTCTL_PATH), QStringList{QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                                             QStringLiteral("--port"), QStringLiteral("9")} +
                                                     args);
}

// The command names `vktctl --help` lists under "Commands:".
QStringList listedCommands(const QString& help) {
  QStringList names;
  // Takes the text after the heading up to the first blank line. Without the heading the result is
  // an empty list.
  const QString commands = help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
  for (const QString& line : commands.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    names << line.trimmed().section(QLatin1Char(' '), 0, 0);
  return names;
}

}  // namespace

// Compares the parsed list with the full expected one, order included, so a new command has to be
// added here as well. This also keeps the loop of the next test from passing on an empty list.
TEST(VktctlHelp, MainHelpListsTheGlobalOptionsAndEveryCommand) {
  const auto r = vktctl({QStringLiteral("--help")});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.out.startsWith(
      QStringLiteral("Usage: vktctl [--host ADDR] [--port N] [--quiet] [--demo] [--trace FILE] [--lang en|de|C] COMMAND [ARGS]\n")))
      << r.out.toStdString();
  // --version is looked for in the whole text, as the usage line above does not name it.
  for (const char* option : {"--host ADDR", "--port N", "--quiet", "--demo", "--trace FILE", "--version"})
    EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
  EXPECT_EQ(listedCommands(r.out), (QStringList{"status", "update", "list", "download", "upload", "slots", "decode",
                                                "scan", "sigmf", "spectrogram"}));
  // Without a command: the same text on stderr, as a usage error.
  const auto bare = vktctl({});
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_EQ(bare.err, r.out);
}

// Every command answers --help with its usage line, and every option that line names is described.
TEST(VktctlHelp, EveryCommandHasItsOwnHelp) {
  // Matches long options only and stops before a placeholder: "--image FILE.bmp" gives "--image".
  // Short ones such as -o are not compared.
  const QRegularExpression longOption(QStringLiteral("--[a-z][a-z-]*"));
  for (const QString& name : listedCommands(vktctl({QStringLiteral("--help")}).out)) {
    SCOPED_TRACE(name.toStdString());
    // --help wins over missing arguments.
    const auto r = vktctl({name, QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(r.out.startsWith(QStringLiteral("Usage: vktctl %1").arg(name))) << r.out.toStdString();
    const QString usage = r.out.section(QLatin1Char('\n'), 0, 0);
    // Everything after the heading. If the heading is missing this is empty, and the check for
    // "-h, --help" below fails.
    const QString options = r.out.section(QStringLiteral("Options:\n"), 1);
    for (auto m = longOption.globalMatch(usage); m.hasNext();) {
      const QString option = m.next().captured();
      EXPECT_TRUE(options.contains(option)) << option.toStdString() << " in " << usage.toStdString();
    }
    // Checked separately, because the loop above covers only what the usage line names.
    EXPECT_TRUE(options.contains(QStringLiteral("-h, --help")));
  }
  // The loop above compares bare option names; here the placeholders and the ROW argument must
  // appear too.
  const auto download = vktctl({QStringLiteral("download"), QStringLiteral("--help")});
  for (const char* option : {"--all", "--dir D", "--raw", "--swap", "--overwrite", "--image FILE.bmp"})
    EXPECT_TRUE(download.out.contains(QLatin1String(option))) << option;
  EXPECT_TRUE(download.out.contains(QStringLiteral("ROW")));
}

// Covers an unknown option, a missing option, a missing file, a surplus argument and wrong
// arguments of a subcommand. The last case expects the usage of "slots read", not of "slots"
// alone.
TEST(VktctlHelp, UsageErrorsNameTheCommandAndShowItsUsage) {
  struct {
    QStringList args;
    const char* why;
    const char* usage;
  } const cases[] = {
      {{"download", "--bogus"}, "download: Unknown option 'bogus'.", "usage: vktctl download ROW|--all"},
      {{"update", "x.BIN"}, "update: --target is required", "usage: vktctl update --target software|lan|firmware"},
      {{"upload"}, "upload: FILE.HEX is missing", "usage: vktctl upload FILE.HEX"},
      {{"status", "extra"}, "status: unexpected argument extra", "usage: vktctl status"},
      {{"slots", "read", "x.Mem"}, "slots: wrong arguments for read", "usage: vktctl slots read -o FILE.Mem"},
  };
  for (const auto& c : cases) {
    const auto r = vktctl(c.args);
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(r.exitCode, 2);
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // ASSERT rather than EXPECT, as both lines are indexed below; a wrong count ends the whole
    // test, including the remaining cases.
    ASSERT_EQ(lines.size(), 2) << r.err.toStdString();
    // Only the beginning is compared, so the usage line may go on with further options; the reason
    // has to match in full.
    EXPECT_TRUE(lines[0].startsWith(QLatin1String(c.usage))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QLatin1String(c.why));  // the reason is the last line, as every result
  }
}

// A wrong word before any command ran gets the short usage, not the whole help: the reason is the last line.
TEST(VktctlHelp, AnUnknownCommandOrGlobalOptionGetsTheShortUsage) {
  const struct {
    QStringList args;
    const char* why;
  } cases[] = {
      {{"bogus"}, "unknown command: bogus"},
      {{"--bogus", "list"}, "Unknown option 'bogus'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const auto r = vktctl(c.args);
    EXPECT_EQ(r.exitCode, 2);
    // A script that reads stdout gets nothing from a failed call.
    EXPECT_TRUE(r.out.isEmpty());
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three lines here against two for a known command: the usage, the command names and the
    // reason.
    ASSERT_EQ(lines.size(), 3) << r.err.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("usage: vktctl [--host ADDR]"))) << lines[0].toStdString();
    // The comma shows that the names stand in one line, unlike the list in the main help.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("status, "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QLatin1String(c.why));
  }
}
