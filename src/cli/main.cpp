#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "cli/cli.h"
#include "link/timing.h"
#include "simulator.h"

using namespace vkt::cli;

namespace {

const Command kCommands[] = {
    {"status", "Probe which image the receiver runs and read its versions.", cmdStatus},
    {"update", "Install an image: --target software|lan|firmware FILE [--yes].", cmdUpdate},
    {"list", "Load the list of recordings: one line per entry, <row><TAB><entry>.", cmdList},
    {"download", "Copy recordings: ROW|--all [--dir D] [--raw] [--swap] [--overwrite] [--image F.bmp].", cmdDownload},
    {"upload", "Upload a .HEX file to the receiver: upload FILE.", cmdUpload},
    {"slots", "Memory slots: read -o FILE.Mem | write FILE.Mem | clear --yes.", cmdSlots},
    {"decode", "Offline: decode a raw copy: --flags N IN -o OUT [--swap] (WAV, or BMP for screens).", cmdDecode},
    {"scan", "Copy the receiver's screen: [--preset P] [--area X,Y,W,H] [--frame RRGGBB] -o FILE.bmp.", cmdScan},
};

QString usageText() {
  QString s = QStringLiteral(
                  "Usage: vktctl [--host ADDR] [--port N] [--quiet] [--demo] [--trace FILE] COMMAND [ARGS]\n\n"
                  "Global options (before the command):\n"
                  "  --host ADDR   receiver address (env VKT_HOST; default %1)\n"
                  "  --port N      receiver TCP port (env VKT_PORT; default %2)\n"
                  "  --quiet       no progress line (it is shown only when stderr is a terminal,\n"
                  "                or on any stderr with VKT_PROGRESS=1)\n"
                  "  --trace FILE  append a timestamped hex log of every command and frame to FILE\n"
                  "  --demo        run against the built-in receiver emulator on loopback\n"
                  "  --help, --version\n\nCommands:\n")
                  .arg(QLatin1String(vkt::kDefaultReceiverHost))
                  .arg(vkt::kDefaultReceiverPort);
  for (const auto& c : kCommands)
    s += QStringLiteral("  %1  %2\n").arg(QLatin1String(c.name), -10).arg(QLatin1String(c.summary));
  s += QStringLiteral(
      "\nExit codes: 0 success, 1 the operation failed, 2 usage or input error, 3 receiver not reachable.\n");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vktctl"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VKT_VERSION));

  QCommandLineParser parser;
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  vkt::addLinkOptions(parser);
  parser.addOption({QStringLiteral("quiet"), QStringLiteral("No progress output.")});
  parser.addOption({QStringLiteral("demo"), QStringLiteral("Use the built-in receiver emulator.")});
  parser.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show help.")});
  parser.addOption({QStringLiteral("version"), QStringLiteral("Show the version.")});
  if (!parser.parse(app.arguments())) {
    err(parser.errorText());
    std::fputs(qPrintable(usageText()), stderr);
    return kUsage;
  }
  if (parser.isSet(QStringLiteral("version"))) {
    out(QStringLiteral("vktctl %1").arg(QStringLiteral(VKT_VERSION)));
    return kOk;
  }
  const QStringList rest = parser.positionalArguments();
  if (parser.isSet(QStringLiteral("help")) || rest.isEmpty()) {
    std::fputs(qPrintable(usageText()), parser.isSet(QStringLiteral("help")) ? stdout : stderr);
    return parser.isSet(QStringLiteral("help")) ? kOk : kUsage;
  }

  Context ctx;
  const QString e = vkt::applyLinkOptions(parser, ctx.settings);
  if (!e.isEmpty()) {
    err(e);
    return kUsage;
  }
  progressLine().configure(parser.isSet(QStringLiteral("quiet")));

  std::unique_ptr<vktsim::Simulator> demo;
  if (parser.isSet(QStringLiteral("demo"))) {
    demo = std::make_unique<vktsim::Simulator>();
    ctx.settings.host = QStringLiteral("127.0.0.1");
    ctx.settings.port = demo->start(0);
  }

  for (const auto& c : kCommands) {
    if (rest.first() == QLatin1String(c.name)) {
      const int rc = c.run(ctx, rest.mid(1));
      progressLine().clear();
      ctx.session.reset();
      ctx.link.reset();
      return rc;
    }
  }
  err(QStringLiteral("unknown command: %1").arg(rest.first()));
  std::fputs(qPrintable(usageText()), stderr);
  return kUsage;
}
