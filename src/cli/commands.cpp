/*
 * Describes vktctl's global options and commands as data and derives the parsers, usage lines and
 * help texts from those descriptions. A command found by findCommand goes to runCommand, which
 * builds a parser from its options, checks the arguments in a fixed order and only then calls the
 * command's function through its run pointer. The texts in the tables are only marked for
 * translation; they are translated each time a help text is put together. The two tables are
 * static and constant, so pointers and references into them stay valid while the program runs.
 */
#include "cli/commands.h"

#include <QPair>
#include <QRegularExpression>
#include <cstdio>

#include "cli/cli.h"
#include "cli/console.h"
#include "common/i18n.h"
#include "common/settings.h"

namespace vkt::cli {

namespace {

// Kept out of the lists in commands(): runCommand adds it to the parser and commandHelp to the
// options table, so a new command gets --help without an entry of its own. The global table has a
// separate help entry with a different text.
const OptionDesc kHelpOption{"help", {}, QT_TRANSLATE_NOOP("vktctl", "show this help"), "h"};

// The help texts are kept as written and translated when shown.
QString tx(const QString& text) { return text.isEmpty() ? text : Vktctl::tr(text.toUtf8().constData()); }

// Translates first and fills in %1 afterwards, so the lookup sees the text exactly as it was
// marked, and a translation can put the value where its own sentence needs it.
QString helpText(const OptionDesc& o) {
  const QString help = tx(o.help);
  // Only a text with a helpArg goes through arg(): Qt warns when arg() finds no place marker, and
  // most help texts have none.
  return o.helpArg.isEmpty() ? help : help.arg(o.helpArg);
}

// The first column of the options table, with both spellings: slots' output option gives "-o,
// --output FILE.Mem", while a flag without a short name, such as yes, gives just "--yes".
QString optionLabel(const OptionDesc& o) {
  QString s =
      o.shortName.isEmpty() ? QStringLiteral("--%1").arg(o.name) : QStringLiteral("-%1, --%2").arg(o.shortName, o.name);
  if (!o.value.isEmpty()) s += QLatin1Char(' ') + o.value;
  return s;
}

// As a usage line spells it: the short name when there is one.
QString optionUse(const OptionDesc& o) {
  // Unlike optionLabel this picks one spelling. For decode, the required output option becomes "-o
  // OUT" and the optional datatype becomes "[--datatype TYPE]".
  QString s = o.shortName.isEmpty() ? QStringLiteral("--") + o.name : QStringLiteral("-") + o.shortName;
  if (!o.value.isEmpty()) s += QLatin1Char(' ') + o.value;
  return o.required ? s : QStringLiteral("[%1]").arg(s);
}

// Two columns, the second starting at one place for all rows; its further lines indented to it.
QString table(const QList<QPair<QString, QString>>& rows) {
  // The widest first column sets the width for all rows, so it has to be known before the first
  // row is written.
  qsizetype width = 0;
  for (const auto& r : rows) width = std::max(width, r.first.size());
  QString out;
  for (const auto& r : rows) {
    // Splitting an empty text still gives one empty line, so lines.first() exists even for a row
    // without a second column.
    const QStringList lines = r.second.split(QLatin1Char('\n'));
    // A negative field width makes arg() pad on the right, which aligns the column to the left.
    // The second column is put in last, so a percent sign followed by a digit in it stays as it
    // is.
    out += QStringLiteral("  %1  %2\n").arg(r.first, -int(width)).arg(lines.first());
    // The 4 is the two leading spaces plus the two between the columns. With a widest label of 10
    // characters the second column starts after 14, and further lines get 14 spaces. Changing the
    // row pattern above means changing this number too.
    for (qsizetype i = 1; i < lines.size(); ++i)
      out += QString(width + 4, QLatin1Char(' ')) + lines[i] + QLatin1Char('\n');
  }
  return out;
}

// Shared by the main help and the command help, so both show options in the same layout and in the
// order of their descriptions.
QString optionTable(const std::vector<OptionDesc>& options) {
  QList<QPair<QString, QString>> rows;
  for (const auto& o : options) rows.append({optionLabel(o), helpText(o)});
  return table(rows);
}

// Turns a description into the option Qt parses. Both spellings belong to one option, so a lookup
// by the long name also finds a value given with the short one: isSet("output") is true after -o.
QCommandLineOption toOption(const OptionDesc& o) {
  QStringList names{o.name};
  if (!o.shortName.isEmpty()) names.prepend(o.shortName);
  // Qt decides by the value name whether an option takes a value. An empty value in the
  // description therefore makes a flag, and a filled one makes the parser consume the next
  // argument or the text after "=".
  return o.value.isEmpty() ? QCommandLineOption(names, helpText(o)) : QCommandLineOption(names, helpText(o), o.value);
}

}  // namespace

// The table is built on the first call, not at program start, so it does not depend on the order
// in which other source files set up their globals.
const std::vector<OptionDesc>& globalOptions() {
  // The fields are given by position: name, value, help, short name, required, helpArg. Host and
  // port spell out an empty short name and false only to reach helpArg, which takes the default
  // from the constants so that the help text follows them.
  static const std::vector<OptionDesc> options = {
      {"host",
       "ADDR",
       QT_TRANSLATE_NOOP("vktctl", "receiver address (env VKT_HOST; default %1)"),
       {},
       false,
       QLatin1String(kDefaultReceiverHost)},
      {"port",
       "N",
       QT_TRANSLATE_NOOP("vktctl", "receiver TCP port (env VKT_PORT; default %1)"),
       {},
       false,
       QString::number(kDefaultReceiverPort)},
      {"quiet",
       {},
       QT_TRANSLATE_NOOP("vktctl",
                         "no progress line (it is shown only when stderr is a terminal,\n"
                         "or on any stderr with VKT_PROGRESS=1)")},
      {"demo", {}, QT_TRANSLATE_NOOP("vktctl", "run against the built-in receiver emulator on loopback")},
      {"trace", "FILE", QT_TRANSLATE_NOOP("vktctl", "append a timestamped hex log of every command and frame to FILE")},
      {i18n::kLangOption, i18n::kLangValue,
       QT_TRANSLATE_NOOP("vktctl",
                         "language of the texts: en English, de German, C the program's own\n"
                         "(default: from LC_ALL, LC_MESSAGES or LANG)")},
      {"help", {}, QT_TRANSLATE_NOOP("vktctl", "show this help; after a command, the command's help"), "h"},
      {"version", {}, QT_TRANSLATE_NOOP("vktctl", "show the version")},
  };
  return options;
}

// The order here is the order in the main help and in the list of commands that a usage error
// prints. Names have to be unique, since findCommand returns the first match.
const std::vector<CommandDesc>& commands() {
  // Designated fields must keep the order of CommandDesc. Inside options and arguments the
  // position counts: in an argument the third value is optional and the fourth repeated, so
  // FILE.WAV... with false, true is required and may be given many times. Optional arguments go
  // after the required ones, and a repeated one goes last, because runCommand's count checks rely
  // on it.
  static const std::vector<CommandDesc> list = {
      {.name = "status",
       .summary = QT_TRANSLATE_NOOP("vktctl", "Probe which image the receiver runs and read its versions."),
       .details = QT_TRANSLATE_NOOP(
           "vktctl",
           "Prints \"image: software\" or \"image: factory\", then \"version: ...\" once the receiver\n"
           "has sent its versions (\"image: none\" and exit 1 when it did not answer the\n"
           "synchronization)."),
       .run = cmdStatus},
      {.name = "update",
       .summary = QT_TRANSLATE_NOOP("vktctl", "Install a receiver software image, a LAN driver or a firmware image."),
       .arguments = {{"FILE", QT_TRANSLATE_NOOP(
                                  "vktctl", "the image: *.KWF for software, *.BIN for the LAN driver or firmware")}},
       .options = {{"target", "software|lan|firmware", QT_TRANSLATE_NOOP("vktctl", "what FILE is"), {}, true},
                   {"yes",
                    {},
                    QT_TRANSLATE_NOOP("vktctl",
                                      "answer Yes to the version questions (otherwise they are answered No)")},
                   {"check",
                    {},
                    QT_TRANSLATE_NOOP("vktctl",
                                      "make every check, the synchronization and the version questions, then\n"
                                      "say what would be sent and stop: nothing that changes the receiver\n"
                                      "is sent (exit 0 when the update would start, 1 when a check refuses)")}},
       .details = QT_TRANSLATE_NOOP(
           "vktctl",
           "After a finished transfer the receiver is synchronized again and the result names its versions\n"
           "before and after; after a failed one, where it stopped. Both name the image's SHA-256."),
       .run = cmdUpdate},
      {.name = "list",
       .summary = QT_TRANSLATE_NOOP("vktctl", "Load the list of recordings: one line per entry, <row><TAB><entry>."),
       .details =
           QT_TRANSLATE_NOOP("vktctl", "Rows count from 0. Control characters in an entry are printed as escapes."),
       .run = cmdList},
      {.name = "download",
       .summary = QT_TRANSLATE_NOOP("vktctl", "Copy recordings into files, decoded or raw."),
       .arguments = {{"ROW", QT_TRANSLATE_NOOP("vktctl", "the recording's row in `vktctl list`"), true}},
       .options =
           {{"all", {}, QT_TRANSLATE_NOOP("vktctl", "every row")},
            {"new",
             {},
             QT_TRANSLATE_NOOP("vktctl",
                               "every row whose file is not yet in the folder (by the name the copy\n"
                               "would get); the others are skipped without a question")},
            {"dir", "D", QT_TRANSLATE_NOOP("vktctl", "target folder (default: the current folder)")},
            {"raw", {}, QT_TRANSLATE_NOOP("vktctl", "save the raw data, undecoded (.HEX)")},
            {"swap", {}, QT_TRANSLATE_NOOP("vktctl", "swap left and right")},
            {"overwrite", {}, QT_TRANSLATE_NOOP("vktctl", "replace existing files (otherwise they are kept, exit 1)")},
            {"image", "FILE.bmp", QT_TRANSLATE_NOOP("vktctl", "save the screen recording in ROW as this bitmap")},
            {"sigmf",
             {},
             QT_TRANSLATE_NOOP("vktctl", "also write a SigMF recording beside every decoded WAV (see sigmf)")},
            {"datatype", "TYPE",
             QT_TRANSLATE_NOOP("vktctl", "with --sigmf: cf32_le (the default), ci16_le or ci32_le (see sigmf)")},
            {"sha512", {}, QT_TRANSLATE_NOOP("vktctl", "with --sigmf: the data file's SHA-512 in the meta (slower)")},
            {"stdout", {},
             QT_TRANSLATE_NOOP("vktctl",
                               "write the copy of ROW to stdout instead of a file, as it comes: the WAV\n"
                               "(its header says the length is open), the raw blocks with --raw")},
            {"iq", "TYPE",
             QT_TRANSLATE_NOOP("vktctl",
                               "with --stdout: the bare samples as a SigMF data file holds them,\n"
                               "cf32_le or ci16_le (or ci32_le)")}},
       .details =
           QT_TRANSLATE_NOOP("vktctl",
                             "Audio becomes File<n>_<samples per second>Spls_<frequency>Hz.WAV, text .TXT, a screen\n"
                             "recording the bitmap File<n>_<frequency>Hz.BMP (or --image), raw 32-bit words .HEX.\n"
                             "The path of every saved file is printed on stdout. After --all the last line on stderr\n"
                             "sums up, after one line for each row that failed; after --new it counts the copied and\n"
                             "the skipped.\n"
                             "With --stdout the messages stay on stderr; a reader that closes the pipe ends the copy\n"
                             "with exit 1, Ctrl+C with 130, and no file is left behind."),
       .synopsis = "ROW|--all|--new [--dir D] [--raw] [--swap] [--overwrite] [--image FILE.bmp] [--sigmf [--datatype TYPE]] | ROW --stdout [--raw|--iq TYPE]",
       .run = cmdDownload},
      {.name = "upload",
       .summary = QT_TRANSLATE_NOOP("vktctl", "Upload a .HEX file to the receiver."),
       .arguments = {{"FILE.HEX", QT_TRANSLATE_NOOP("vktctl", "the file to upload")}},
       .run = cmdUpload},
      {.name = "slots",
       .summary = QT_TRANSLATE_NOOP("vktctl", "Read, write or clear the 63 memory slots."),
       .arguments = {{"read|write|clear", QT_TRANSLATE_NOOP("vktctl", "what to do")},
                     {"FILE.Mem", QT_TRANSLATE_NOOP("vktctl", "write: the slot file to send"), true}},
       .options = {{"output", "FILE.Mem", QT_TRANSLATE_NOOP("vktctl", "read: the slot file to save"), "o"},
                   {"yes",
                    {},
                    QT_TRANSLATE_NOOP("vktctl", "clear: answer Yes to the question (otherwise it is answered No)")},
                   {"backup", "FILE.Mem",
                    QT_TRANSLATE_NOOP("vktctl",
                                      "write, clear: first read the receiver's slots into this file\n"
                                      "(default: slots-backup-YYYYMMDD-HHMMSS.Mem in the current folder)")},
                   {"no-backup", {}, QT_TRANSLATE_NOOP("vktctl", "write, clear: no backup first")}},
       .details = QT_TRANSLATE_NOOP(
           "vktctl",
           "A read that does not get all 63 slots saves nothing; write takes only a complete file.\n"
           "Before write and clear the receiver's 63 slots are read into a backup file (its path on\n"
           "stdout); when that read fails, nothing is written."),
       .synopsis = "read -o FILE.Mem | write FILE.Mem [--backup FILE.Mem|--no-backup] | clear [--yes] "
                   "[--backup FILE.Mem|--no-backup]",
       .run = cmdSlots},
      {.name = "decode",
       .summary =
           QT_TRANSLATE_NOOP("vktctl", "Offline: decode a raw copy (.HEX) into a WAV file, or a bitmap for screens."),
       .arguments = {{"IN", QT_TRANSLATE_NOOP("vktctl", "the raw copy, as `download --raw` saves it")}},
       .options =
           {{"flags",
             "N",
             QT_TRANSLATE_NOOP("vktctl", "the recording's format byte, 0..255, decimal or 0x-hex"),
             {},
             true},
            {"output", "OUT", QT_TRANSLATE_NOOP("vktctl", "the file to write"), "o", true},
            {"swap", {}, QT_TRANSLATE_NOOP("vktctl", "swap left and right")},
            {"sigmf", {}, QT_TRANSLATE_NOOP("vktctl", "also write a SigMF recording beside the WAV (see sigmf)")},
            {"datatype", "TYPE",
             QT_TRANSLATE_NOOP("vktctl", "with --sigmf: cf32_le (the default), ci16_le or ci32_le (see sigmf)")},
            {"sha512", {}, QT_TRANSLATE_NOOP("vktctl", "with --sigmf: the data file's SHA-512 in the meta (slower)")}},
       .details = QT_TRANSLATE_NOOP("vktctl",
                                    "The format byte is the byte after 0d 02 00 in the first frame after the download\n"
                                    "request (see --trace). No receiver is needed."),
       .run = cmdDecode},
      {.name = "scan",
       .summary =
           QT_TRANSLATE_NOOP("vktctl", "Copy the receiver's screen, or a rectangle of it, into a bitmap or PNG."),
       .options = {{"preset", "NAME",
                    QT_TRANSLATE_NOOP("vktctl", "full-vga, full-wvga (the default), diagram-vga or diagram-wvga")},
                   {"area", "X,Y,W,H",
                    QT_TRANSLATE_NOOP("vktctl", "the rectangle, clamped as the page clamps it; may be repeated")},
                   {"frame", "RRGGBB", QT_TRANSLATE_NOOP("vktctl", "colour of the frame around the picture")},
                   {"output", "FILE",
                    QT_TRANSLATE_NOOP("vktctl", "the picture to write: a bitmap (.bmp) or PNG (.png)"), "o", true},
                   {"count", "N", QT_TRANSLATE_NOOP("vktctl", "scan N times, one picture each (see below)")},
                   {"every", "SECONDS",
                    QT_TRANSLATE_NOOP("vktctl", "with --count: start a scan this often (default: one after the other)")}},
       .details = QT_TRANSLATE_NOOP(
           "vktctl",
           "With --count, -o names a folder, FOLDER/, for scan-0001.png, scan-0002.png ..., or a name\n"
           "with one number pattern, FOLDER/NAME-%04d.bmp (or .png). The numbers go on after the highest\n"
           "one already there, so nothing is written over. Each path is printed on stdout as soon as the\n"
           "picture is saved; Ctrl+C keeps the pictures saved so far (exit 130)."),
       .run = cmdScan},
      {.name = "sigmf",
       .summary =
           QT_TRANSLATE_NOOP("vktctl", "Offline: write a SigMF recording beside each decoded WAV, for SDR software."),
       .arguments = {{"FILE.WAV...", QT_TRANSLATE_NOOP("vktctl", "decoded recordings: in-phase left, quadrature right"),
                      false, true}},
       .options = {{"datatype", "TYPE", QT_TRANSLATE_NOOP("vktctl", "cf32_le (the default), ci16_le or ci32_le")},
                   {"sha512",
                    {},
                    QT_TRANSLATE_NOOP(
                        "vktctl", "the data file's SHA-512 in the meta (the conversion takes several times as long)")}},
       .details = QT_TRANSLATE_NOOP(
           "vktctl",
           "Writes NAME.sigmf-data (in-phase then quadrature for every frame) and NAME.sigmf-meta.\n"
           "cf32_le: 32-bit floats, full scale 1.0, the type SDR programs read; 24-bit samples are\n"
           "exact in it, 32-bit samples keep their top 24 bits. ci16_le rounds every sample to 16\n"
           "bits, ci32_le keeps all of them. The sample rate comes from the WAV header, the centre\n"
           "frequency from a download's file name (File<n>_<samples per second>Spls_<frequency>Hz.WAV);\n"
           "an existing NAME.sigmf-meta of the same recording keeps its swap and description.\n"
           "A pair that would be written over an input, or twice, is refused before anything is\n"
           "written. Prints both paths per file."),
       .run = cmdSigmf},
      {.name = "spectrogram",
       .summary = QT_TRANSLATE_NOOP("vktctl", "Offline: draw a decoded recording's spectrogram into a PNG picture."),
       .arguments = {{"FILE",
                      QT_TRANSLATE_NOOP("vktctl",
                                        "the decoded recording (in-phase left, quadrature right) or a SigMF pair")}},
       .options = {{"output", "FILE.png", QT_TRANSLATE_NOOP("vktctl", "the picture to write"), "o", true},
                   {"fft", "N",
                    QT_TRANSLATE_NOOP("vktctl", "transform length, a power of two from 16 to 65536 (default 1024)")},
                   {"range", "LOW:HIGH",
                    QT_TRANSLATE_NOOP("vktctl", "the colours' span in dBFS, e.g. -100:-20 (default: from the data)")}},
       .details =
           QT_TRANSLATE_NOOP("vktctl",
                             "FILE is a decoded WAV or a SigMF pair (its .sigmf-meta or .sigmf-data). Frequency\n"
                             "across: the centre frequency (from the meta, or a download's file name) in the middle,\n"
                             "or offsets from the centre when there is none; time down; power in dBFS as colour.\n"
                             "Long recordings are averaged to fit the picture. A recording shorter than the\n"
                             "transform is windowed on its own length and padded, so levels stay true."),
       .run = cmdSpectrogram},
  };
  return list;
}

// Compares the whole name, with case: "Status" or "stat" finds nothing. The result is null for an
// unknown name, so a caller has to test it before use; otherwise it points into the static table
// and is not to be deleted.
const CommandDesc* findCommand(const QString& name) {
  for (const auto& c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

// Each name may be added to a parser once. Qt refuses a second option of the same name, so a
// command's list must not contain help, which runCommand adds itself.
void addOptions(QCommandLineParser& parser, const std::vector<OptionDesc>& options) {
  for (const auto& o : options) parser.addOption(toOption(o));
}

// A synopsis replaces everything after the command name, so for download and slots a new option
// has to be written into the synopsis by hand as well. For other commands the line follows from
// the descriptions.
QString usageLine(const CommandDesc& command) {
  QStringList parts{QStringLiteral("vktctl"), command.name};
  if (!command.synopsis.isEmpty()) {
    parts << command.synopsis;
  } else {
    // Required options come first, then the arguments, then the optional options. For update this
    // gives "vktctl update --target software|lan|firmware FILE [--yes] [--check]".
    for (const auto& o : command.options)
      if (o.required) parts << optionUse(o);
    for (const auto& a : command.arguments) parts << (a.optional ? QStringLiteral("[%1]").arg(a.name) : a.name);
    for (const auto& o : command.options)
      if (!o.required) parts << optionUse(o);
  }
  return parts.join(QLatin1Char(' '));
}

QString mainHelp() {
  QStringList globals;
  // Help and version are left out of the usage line because they take the place of a command. They
  // still appear in the options table below it, which is made from the full list.
  for (const auto& o : globalOptions())
    if (o.name != QLatin1String("help") && o.name != QLatin1String("version")) globals << optionUse(o);
  QList<QPair<QString, QString>> rows;
  for (const auto& c : commands()) rows.append({c.name, tx(c.summary)});
  // The three texts go into one arg() call, which replaces all markers in a single pass. With
  // chained calls, a marker inside an inserted text could be taken for one of the outer ones.
  return Vktctl::tr(
             "Usage: vktctl %1 COMMAND [ARGS]\n\nGlobal options (before the command):\n%2\nCommands:\n%3\n"
             "`vktctl COMMAND --help` describes a command's arguments and options.\n"
             "Data (list lines, paths of saved files, image: and version: lines) goes to stdout, messages to\n"
             "stderr; the last line on stderr is the command's result.\n"
             "Exit codes: 0 success, 1 the operation failed, 2 usage or input error, 3 receiver not "
             "reachable,\n130 stopped by Ctrl+C.\n")
      .arg(globals.join(QLatin1Char(' ')), optionTable(globalOptions()), table(rows));
}

// Used when there is no command description to take a usage line from. It returns the exit code,
// so the caller can print the error and leave in one statement.
int mainUsageError(const QString& why) {
  QStringList globals;
  for (const auto& o : globalOptions())
    if (o.name != QLatin1String("help") && o.name != QLatin1String("version")) globals << optionUse(o);
  QStringList names;
  for (const auto& c : commands()) names << c.name;
  err(Vktctl::tr("usage: vktctl %1 COMMAND [ARGS]").arg(globals.join(QLatin1Char(' '))));
  err(Vktctl::tr("commands: %1 (vktctl --help describes them)").arg(names.join(QStringLiteral(", "))));
  err(why);
  return kUsage;
}

// Builds the text without printing it. A command without arguments gets no Arguments section, but
// Options always appears because --help is in it: for status that is its only row.
QString commandHelp(const CommandDesc& command) {
  QString s = Vktctl::tr("Usage: %1\n\n%2\n").arg(usageLine(command), tx(command.summary));
  if (!command.arguments.empty()) {
    QList<QPair<QString, QString>> rows;
    for (const auto& a : command.arguments) rows.append({a.name, tx(a.help)});
    s += Vktctl::tr("\nArguments:\n") + table(rows);
  }
  // A copy, because the description is constant and shared. Adding the help option to the copy
  // puts it last in the table and leaves the command's own list as it was.
  std::vector<OptionDesc> options = command.options;
  options.push_back(kHelpOption);
  s += Vktctl::tr("\nOptions:\n") + optionTable(options);
  if (!command.details.isEmpty()) s += QLatin1Char('\n') + tx(command.details) + QLatin1Char('\n');
  return s;
}

// Reads only the command's description and not the parser, so runCommand can call it before
// parsing or after a parse that failed.
int Args::usageError(const QString& why) const {
  // The reason last, where every result of vktctl is.
  err(Vktctl::tr("usage: %1").arg(usageLine(m_command)));
  // For a missing target the last line reads "update: --target is required", with the usage line
  // above it.
  err(QStringLiteral("%1: %2").arg(m_command.name, why));
  return kUsage;
}

// The order of the checks matters: negative rows, parsing, help, required options, number of
// arguments, and then the command. A command function can count on these having passed, but
// combinations of options, and the values themselves, are still its own to check.
int runCommand(const CommandDesc& command, Context& ctx, const QStringList& args) {
  // Made anew for each call and destroyed at the end of it. The Args object refers to it and to
  // the description, so a command function must not keep its Args after it returns.
  QCommandLineParser parser;
  // Options may stand on either side of the arguments: "download 3 --raw" means the same as
  // "download --raw 3".
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  addOptions(parser, command.options);
  parser.addOption(toOption(kHelpOption));
  // Created before parsing so that the early errors can already be reported through it. Its values
  // mean something only once parse() has succeeded.
  const Args a(command, parser);
  // "-1" would read as an unknown option "1".
  static const QRegularExpression negative(QStringLiteral("^-[0-9]+$"));
  // Has to run before parse(), whose message would speak of an option the user never meant. Only a
  // command whose first argument is named ROW is affected, so renaming that argument in the table
  // turns the check off. The pattern needs a dash and nothing but digits after it: "-3" is caught,
  // "--all" and "-o" are not.
  for (const QString& arg : args)
    if (negative.match(arg).hasMatch() && !command.arguments.empty() &&
        command.arguments.front().name == QLatin1String("ROW"))
      return a.usageError(Vktctl::tr("ROW must be a row number from 0 on, not %1").arg(arg));
  // parse() skips the first entry as the program name, so the command name fills that place.
  // Unlike process(), it does not end the program on an error, which leaves the message and the
  // exit code to usageError.
  if (!parser.parse(QStringList{command.name} + args)) return a.usageError(parser.errorText());
  // Asked before the required options are checked, so "vktctl update --help" works without
  // --target. An unknown option beside --help is still an error, since parsing came first.
  if (parser.isSet(kHelpOption.name)) {
    // Requested help is the command's output and goes to standard output, whereas usage errors go
    // to standard error.
    console::write(console::Stream::Out, commandHelp(command));
    return kOk;
  }
  for (const auto& o : command.options)
    if (o.required && !parser.isSet(o.name)) return a.usageError(Vktctl::tr("--%1 is required").arg(o.name));
  const QStringList pos = parser.positionalArguments();
  qsizetype needed = 0;
  // Counts the arguments that must be there. For slots this is 1, the action, as its file is
  // optional; for download it is 0, so cmdDownload can be called without any row.
  for (const auto& arg : command.arguments) needed += arg.optional ? 0 : 1;
  // Looks at the last argument only, which is why the flag has an effect nowhere else. It lifts
  // the upper limit but not the lower one: sigmf still needs at least one file.
  const bool repeated = !command.arguments.empty() && command.arguments.back().repeated;
  // Names the first argument too many. Slots describes two, so "slots write a.Mem b.Mem" has three
  // and the message names b.Mem at index 2. The size comparison keeps that index in range.
  if (pos.size() > qsizetype(command.arguments.size()) && !repeated)
    return a.usageError(Vktctl::tr("unexpected argument %1").arg(pos.at(command.arguments.size())));
  // The number given is also the index of the first one missing, as long as required arguments
  // come first. "vktctl upload" gives 0 of 1 and reports FILE.HEX. Thanks to this check cmdUpload
  // and cmdUpdate can take the first positional argument without testing for an empty list.
  if (pos.size() < needed) return a.usageError(Vktctl::tr("%1 is missing").arg(command.arguments[pos.size()].name));
  const int rc = command.run(ctx, a);
  // Reached only when the command function was called: help and the usage errors found above
  // return earlier and leave no such line.
  qCDebug(lcCli).noquote() << QStringList(QStringList{command.name} + args).join(QLatin1Char(' ')) << "-> exit" << rc;
  return rc;
}

}  // namespace vkt::cli
