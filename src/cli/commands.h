#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <vector>

namespace vkt::cli {

// vktctl's texts, in the translation context "vktctl". The texts of the descriptions below are marked with
// QT_TRANSLATE_NOOP("vktctl", ...) and translated when a help text is made from them.
struct Vktctl {
  Q_DECLARE_TR_FUNCTIONS(vktctl)
};

struct Context;
class Args;

// An option of vktctl or of one of its commands.
struct OptionDesc {
  QString name;       // long name, without the dashes
  QString value;      // the value's name in help texts; empty for a flag
  QString help;       // lines after the first are indented under it; translated when shown
  QString shortName;  // one letter, or empty
  bool required = false;
  QString helpArg;  // put in for %1 in the help text
};

// A positional argument of a command.
struct ArgumentDesc {
  QString name;  // as help texts show it: FILE, ROW
  QString help;
  bool optional = false;
  bool repeated = false;  // the last argument only: it may be given any number of times
};

using CommandFn = int (*)(Context&, const Args&);

// Everything vktctl knows of a command: its parser, its usage line and its help are made from this.
// Adding a command is one entry in commands() and one function.
struct CommandDesc {
  QString name;
  QString summary;  // its line in `vktctl --help`; this and the help texts are translated when shown
  std::vector<ArgumentDesc> arguments;
  std::vector<OptionDesc> options;
  QString details;   // further text for `vktctl NAME --help`
  QString synopsis;  // the usage line after the name, where the one made from the options says too little
  CommandFn run = nullptr;
};

// A command's arguments, parsed and checked against its description: the options exist, the required
// ones are there, and the number of positional arguments fits.
class Args {
 public:
  Args(const CommandDesc& command, const QCommandLineParser& parser) : m_command(command), m_parser(parser) {}
  bool isSet(const char* option) const { return m_parser.isSet(QLatin1String(option)); }
  QString value(const char* option) const { return m_parser.value(QLatin1String(option)); }
  QStringList values(const char* option) const { return m_parser.values(QLatin1String(option)); }
  QStringList positional() const { return m_parser.positionalArguments(); }
  // Says "NAME: why" and the usage line on stderr; returns the usage exit code.
  int usageError(const QString& why) const;

 private:
  const CommandDesc& m_command;
  const QCommandLineParser& m_parser;
};

// The commands, in the order `vktctl --help` lists them.
const std::vector<CommandDesc>& commands();
const CommandDesc* findCommand(const QString& name);

// vktctl's own options, taken before the command.
const std::vector<OptionDesc>& globalOptions();
void addOptions(QCommandLineParser& parser, const std::vector<OptionDesc>& options);

// The texts made from the descriptions.
QString mainHelp();
// A usage error before any command ran (an unknown command or global option): the short usage, the
// commands' names, and the reason last. Returns the exit code.
int mainUsageError(const QString& why);
QString commandHelp(const CommandDesc& command);
QString usageLine(const CommandDesc& command);

// Parses args against the command's description and runs it: --help shows its help (exit 0), a
// usage error is said with the usage line (exit 2).
int runCommand(const CommandDesc& command, Context& ctx, const QStringList& args);

}  // namespace vkt::cli
