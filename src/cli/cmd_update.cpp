#include <QFileInfo>

#include "cli/cli.h"
#include "cli/interrupt.h"
#include "link/connection.h"
#include "link/statusprobe.h"
#include "update/updatestart.h"

namespace vkt::cli {

namespace {

// The Update Software page on a terminal: the labels as a progress line, boxes and questions through
// the prompter (questions are answered from --yes), the outcome as the last line.
class TerminalUpdateView : public UpdateView {
 public:
  TerminalUpdateView(CliPrompter& prompter, qint64 fileSize) : m_prompter(prompter), m_fileSize(fileSize) {}
  void setSendLabel(const QString& text) override {
    m_label = text;
    show();
  }
  void setBytesLabel(qint64 number) override {
    m_bytes = number;
    show();
  }
  void setProgress(int percent) override {
    m_percent = percent;
    // The bytes counter also counts erase and progress ticks; bytes sent are what it holds beside a percent.
    if (!m_meter.started() || m_bytes < m_meter.done()) m_meter.start(m_fileSize);
    m_meter.update(m_bytes);
    show();
  }
  bool confirm(const QString& text) override { return m_prompter.confirm(text); }
  // The controls go off exactly while the transfer runs: then the first Ctrl+C only warns.
  void setControlsEnabled(bool enabled) override {
    if (Interrupts* i = interrupts())
      i->setWarnFirst(!enabled, Vktctl::tr("Stopping the update now can leave the receiver unusable. "
                                           "Press Ctrl+C again to stop it anyway."));
  }

 private:
  void show() {
    if (progressLine().due())
      progress(withRate(QStringLiteral("%1 %2  %3%").arg(m_label).arg(m_bytes).arg(m_percent), m_meter));
  }
  CliPrompter& m_prompter;
  qint64 m_fileSize;
  ProgressMeter m_meter;
  QString m_label = Vktctl::tr("Bytes sent:");
  qint64 m_bytes = 0;
  int m_percent = 0;
};

}  // namespace

int cmdUpdate(Context& ctx, const Args& args) {
  const QString kind = args.value("target");
  UpdateTarget target;
  if (kind == QLatin1String("software"))
    target = UpdateTarget::SoftwareImage;
  else if (kind == QLatin1String("lan"))
    target = UpdateTarget::LanDriver;
  else if (kind == QLatin1String("firmware"))
    target = UpdateTarget::Firmware;
  else
    return args.usageError(Vktctl::tr("unknown target: %1").arg(kind));
  const QString path = QFileInfo(args.positional().first()).absoluteFilePath();
  if (const int rc = refuseUnreadableInput(QStringLiteral("update"), args.positional().first()); rc != kOk) return rc;
  ctx.prompter.answerYes = args.isSet("yes");

  if (const int rc = ctx.connect(); rc != kOk) return rc;
  // As on the page: the update controls exist only after a probe that got an answer, and the version
  // text it asks for feeds the software image's checks.
  if (const ProbeResult probe = runStatusProbe(*ctx.session); probe.image == ActiveImage::None) {
    err(probeFailureText(probe));
    return probe.result.outcome == Outcome::Cancelled ? kCancelled : kFailed;
  }
  // The versions feed the software image's checks, and every update names them before and after.
  waitForVersionText(*ctx.session, kVersionWaitMs);
  if (Interrupts::stopped()) {
    err(stoppedText());
    return kCancelled;
  }

  UpdateStartInput in;
  in.fileListed = true;
  in.updateFilePath = path;
  in.dialogFileName = path;
  in.target = target;
  in.checkOnly = args.isSet("check");
  TerminalUpdateView view(ctx.prompter, QFileInfo(path).size());
  int blockSequence = 1;
  const Result result = runUpdateStart(*ctx.session, view, in, blockSequence);
  showResult(ctx.prompter, result);
  if (result.outcome == Outcome::Declined)
    err(Vktctl::tr("Nothing was installed: a question was answered No (--yes answers Yes)."));
  // A dry run answers one question: would the update start.
  if (in.checkOnly && result.outcome != Outcome::Cancelled && result.outcome != Outcome::NotConnected)
    return result.ok() ? kOk : kFailed;
  // The file refused before anything was sent (its name, size or contents do not fit the target).
  if (result.outcome == Outcome::InputError || result.outcome == Outcome::FileError) return kUsage;
  return exitCode(result);
}

}  // namespace vkt::cli
