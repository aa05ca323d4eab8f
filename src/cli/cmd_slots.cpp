#include <QDir>
#include <QFileInfo>

#include "cli/cli.h"
#include "memory/slottransfer.h"

namespace vkt::cli {

namespace {

// The memory page on a terminal: the byte counter as progress, the grid kept only in memory.
class TerminalSlotView : public SlotView {
 public:
  QString cellText(int col, int row) const override { return m_grid.cellText(col, row); }
  void setCellText(int col, int row, const QString& text) override { m_grid.setCellText(col, row, text); }
  void setTransferButtonsEnabled(bool) override {}
  void setWriteEnabled(bool) override {}
  void setByteCount(const QString& text) override { progress(QStringLiteral("Bytes: %1").arg(text)); }
  void setStatusLine(const QString&) override {}

 private:
  SlotTable m_grid;
};

const char* const kUsageText = "usage: slots read -o FILE.Mem | slots write FILE.Mem | slots clear [--yes]";

int usage() {
  err(QString::fromLatin1(kUsageText));
  return kUsage;
}

int failed(const SlotTransferResult& r) {
  if (!r.message.isEmpty()) err(r.message);
  return exitCode(r);
}

int readSlots(Context& ctx, const QString& path) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  SlotBuffer buffer;
  TerminalSlotView view;
  const auto hook = hookSlotRecords(*ctx.session, buffer, view);
  const SlotTransferResult r = ReadAllSlots(*ctx.session, buffer, view);
  // An incomplete read is not saved: writing such a file back would overwrite the missing slots.
  if (!r.ok()) return failed(r);
  if (!SaveSlotFile(path, buffer, view, ctx.prompter)) return kFailed;
  out(QStringLiteral("%1 slots read into %2").arg(kSlotCount).arg(path));
  return kOk;
}

int writeSlots(Context& ctx, const QString& path) {
  SlotBuffer buffer;
  TerminalSlotView view;
  if (!OpenSlotFile(path, buffer, view, ctx.prompter)) return kFailed;
  if (!buffer.isComplete()) {
    err(QStringLiteral("%1 is not a complete memory-slot file; nothing was sent.").arg(path));
    return kFailed;
  }
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  const auto hook = hookSlotRecords(*ctx.session, buffer, view);
  const SlotTransferResult r = WriteAllSlots(*ctx.session, buffer, view);
  if (!r.ok()) return failed(r);
  out(QStringLiteral("%1 slots written from %2").arg(kSlotCount).arg(path));
  return kOk;
}

int clearSlots(Context& ctx, bool yes) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  ctx.prompter.answerYes = yes;
  SlotBuffer buffer;
  TerminalSlotView view;
  const auto hook = hookSlotRecords(*ctx.session, buffer, view);
  const SlotTransferResult r = ClearAllSlots(*ctx.session, view);
  if (!r.ok()) return failed(r);
  out(QStringLiteral("%1 slots cleared").arg(kSlotCount));
  return kOk;
}

}  // namespace

int cmdSlots(Context& ctx, const QStringList& args) {
  const QString sub = args.value(0);
  const QStringList rest = args.mid(1);
  if (sub == QLatin1String("read")) {
    if (rest.size() != 2 || (rest[0] != QLatin1String("-o") && rest[0] != QLatin1String("--output"))) return usage();
    // Found out before 63 requests, not after them.
    if (!QFileInfo(rest[1]).absoluteDir().exists()) {
      err(QStringLiteral("slots read: no such folder for %1").arg(rest[1]));
      return kUsage;
    }
    return readSlots(ctx, rest[1]);
  }
  if (sub == QLatin1String("write")) {
    if (rest.size() != 1 || rest[0].startsWith(QLatin1Char('-'))) return usage();
    if (!QFileInfo(rest[0]).isFile()) {
      err(QStringLiteral("slots write: no such file: %1").arg(rest[0]));
      return kUsage;
    }
    return writeSlots(ctx, rest[0]);
  }
  if (sub == QLatin1String("clear")) {
    if (rest.size() > 1 || (rest.size() == 1 && rest[0] != QLatin1String("--yes"))) return usage();
    return clearSlots(ctx, rest.size() == 1);
  }
  return usage();
}

}  // namespace vkt::cli
