#include "cli/recorder_cli.h"

namespace vkt::cli {

int cmdList(Context& ctx, const Args&) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  TerminalRecorderView view;
  Recorder recorder(*ctx.session, view);
  const Result listed = recorder.loadList();
  for (int row = 0; row < recorder.entries().size(); ++row)
    out(QStringLiteral("%1\t%2").arg(row).arg(printable(recorder.entries().at(row))));
  showResult(ctx.prompter, listed);
  return exitCode(listed);
}

}  // namespace vkt::cli
