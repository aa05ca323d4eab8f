#include <QCommandLineParser>

#include "cli/recorder_cli.h"

namespace vkt::cli {

bool parseRecorderArgs(QCommandLineParser& parser, const QString& command, const QStringList& args) {
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
  if (!parser.parse(QStringList{command} + args)) {
    err(QStringLiteral("%1: %2").arg(command, parser.errorText()));
    return false;
  }
  return true;
}

int cmdList(Context& ctx, const QStringList& args) {
  QCommandLineParser parser;
  if (!parseRecorderArgs(parser, QStringLiteral("list"), args)) return kUsage;
  if (!parser.positionalArguments().isEmpty()) {
    err(QStringLiteral("list takes no arguments"));
    return kUsage;
  }
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  ctx.session->setRecorderShown(true);
  TerminalRecorderView view;
  Recorder recorder(*ctx.session, view);
  const bool ok = recorder.B_ListClick();
  // Closing first wakes the receive thread at once instead of after its next read time-out.
  ctx.link->beginClose();
  for (int row = 0; row < recorder.entries().size(); ++row)
    out(QStringLiteral("%1\t%2").arg(row).arg(recorder.entries().at(row)));
  return ok ? kOk : kFailed;
}

}  // namespace vkt::cli
