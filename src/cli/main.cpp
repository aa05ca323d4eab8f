#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "cli/console.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "common/i18n.h"
#include "simulator.h"

using namespace vkt::cli;

int main(int argc, char** argv) {
  vkt::cli::console::prepare();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vktctl"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VKT_VERSION));

  QCommandLineParser parser;
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  addOptions(parser, globalOptions());
  const bool parsed = parser.parse(app.arguments());
  // The language first: every text after this is in it. A failed parse still has read --lang.
  const QString langError = vkt::i18n::setUp(parser.value(QLatin1String(vkt::i18n::kLangOption)));
  if (!langError.isEmpty()) {
    err(langError);
    return kUsage;
  }
  if (!parsed) {
    parser.parse(app.arguments());  // once more, for the error text in the language now set up
    return mainUsageError(parser.errorText());
  }
  if (parser.isSet(QStringLiteral("version"))) {
    out(QStringLiteral("vktctl %1").arg(QStringLiteral(VKT_VERSION)));
    return kOk;
  }
  const QStringList rest = parser.positionalArguments();
  if (parser.isSet(QStringLiteral("help")) || rest.isEmpty()) {
    console::write(parser.isSet(QStringLiteral("help")) ? console::Stream::Out : console::Stream::Err, mainHelp());
    return parser.isSet(QStringLiteral("help")) ? kOk : kUsage;
  }
  const CommandDesc* command = findCommand(rest.first());
  if (!command) return mainUsageError(Vktctl::tr("unknown command: %1").arg(rest.first()));

  Context ctx;
#ifdef VKT_TEST_HOOKS
  if (const QString e = vkt::applyTestTimeScale(); !e.isEmpty()) {
    err(e);
    return kUsage;
  }
#endif
  const QString e = vkt::applyLinkOptions(parser, ctx.settings);
  if (!e.isEmpty()) {
    err(e);
    return kUsage;
  }
  progressLine().configure(parser.isSet(QStringLiteral("quiet")));

  std::unique_ptr<vktsim::Simulator> demo;
  if (parser.isSet(QStringLiteral("demo"))) {
    demo = std::make_unique<vktsim::Simulator>();
    // Its screen moves, so that a series of scans shows something happen.
    demo->withDevice([](vktsim::SimDevice& d) { d.display.config.moving = true; });
    ctx.settings.host = QStringLiteral("127.0.0.1");
    ctx.settings.port = demo->start(0);
  }

  int rc;
  {
    Interrupts ctrlC;
    rc = runCommand(*command, ctx, rest.mid(1));
    ctrlC.setSession(nullptr);
  }
  // The operation did not end as asked because the receiver went to another program: a failed operation,
  // whatever the waits it broke off made of it.
  if (rc != kOk && rc != kCancelled && ctx.link && ctx.link->connectionWasTaken()) rc = kFailed;
  progressLine().clear();
  ctx.session.reset();
  ctx.link.reset();
  return rc;
}
