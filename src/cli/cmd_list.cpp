#include "cli/recorder_cli.h"

namespace vkt::cli {

namespace {

// An entry as the terminal gets it: the receiver's control characters (and the tab that separates
// the columns) as escapes, so an entry can neither move the cursor nor start an escape sequence.
QString printableEntry(const QString& entry) {
  QString out;
  for (const QChar c : entry) {
    const char16_t u = c.unicode();
    if (u == u'\t')
      out += QStringLiteral("\\t");
    else if (u == u'\r')
      out += QStringLiteral("\\r");
    else if (u == u'\n')
      out += QStringLiteral("\\n");
    else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
      out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

}  // namespace

int cmdList(Context& ctx, const Args&) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  TerminalRecorderView view;
  Recorder recorder(*ctx.session, view);
  const Result listed = recorder.loadList();
  for (int row = 0; row < recorder.entries().size(); ++row)
    out(QStringLiteral("%1\t%2").arg(row).arg(printableEntry(recorder.entries().at(row))));
  showResult(ctx.prompter, listed);
  return exitCode(listed);
}

}  // namespace vkt::cli
