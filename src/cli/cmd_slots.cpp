#include <QDir>
#include <QFileInfo>

#include "cli/cli.h"
#include "common/fileidentity.h"
#include "memory/slotbackup.h"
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
  void setByteCount(const QString& text) override {
    m_bytes = text;
    show();
  }
  void setSlotsDone(int done) override {
    if (done == 0) m_meter.start(kSlotCount, kSlotImageSize);
    m_meter.update(done);
    show();
  }
  void setStatusLine(const QString&) override {}

 private:
  void show() {
    if (progressLine().due()) progress(withRate(Vktctl::tr("Bytes: %1").arg(m_bytes), m_meter));
  }
  SlotTable m_grid;
  QString m_bytes;
  ProgressMeter m_meter;
};

// The exit code comes from the result even when there is no message to print.
int failed(const SlotTransferResult& r) {
  if (!r.message.isEmpty()) err(r.message);
  return exitCode(r);
}

int readSlots(Context& ctx, const QString& path) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  SlotBuffer buffer;
  TerminalSlotView view;
  // Declared after buffer and view, so it is destroyed before either of them.
  const auto hook = hookSlotRecords(*ctx.session, buffer, view);
  const SlotTransferResult r = readAllSlots(*ctx.session, buffer, view);
  // An incomplete read is not saved: writing such a file back would overwrite the missing slots.
  if (!r.ok()) return failed(r);
  if (!storeSlotFile(path, buffer, view, ctx.prompter)) return kFailed;
  outFile(path);
  err(Vktctl::tr("%1 slots read into %2").arg(kSlotCount).arg(path));
  return kOk;
}

// Where the backup went, before the result: its path on stdout with the other saved files.
void sayBackup(const SafeSlotResult& r) {
  if (r.backupPath.isEmpty()) return;
  outFile(r.backupPath);
  err(slotBackupSavedText(r.backupPath));
}

int writeSlots(Context& ctx, const QString& path, const SlotBackup& backup) {
  SlotBuffer buffer;
  TerminalSlotView view;
  // Input errors, found before anything is sent.
  if (!loadSlotFile(path, buffer, view, ctx.prompter)) return kUsage;
  if (!buffer.isComplete()) {
    err(Vktctl::tr("%1 is not a complete memory-slot file; nothing was sent.").arg(path));
    return kUsage;
  }
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  const auto hook = hookSlotRecords(*ctx.session, buffer, view);
  const SafeSlotResult r = writeAllSlotsWithBackup(*ctx.session, buffer, view, backup);
  sayBackup(r);
  if (!r.ok()) return failed(r);
  err(Vktctl::tr("%1 slots written from %2").arg(kSlotCount).arg(path));
  return kOk;
}

int clearSlots(Context& ctx, bool yes, const SlotBackup& backup) {
  if (const int rc = ctx.connect(); rc != kOk) return rc;
  ctx.prompter.answerYes = yes;
  SlotBuffer buffer;
  TerminalSlotView view;
  const auto hook = hookSlotRecords(*ctx.session, buffer, view);
  const SafeSlotResult r = clearAllSlotsWithBackup(*ctx.session, view, backup);
  sayBackup(r);
  if (!r.ok()) return failed(r);
  err(Vktctl::tr("%1 slots cleared").arg(kSlotCount));
  return kOk;
}

}  // namespace

int cmdSlots(Context& ctx, const Args& args) {
  const QString action = args.positional().first();
  const QString file = args.positional().value(1);
  const bool read = action == QLatin1String("read"), write = action == QLatin1String("write"),
             clear = action == QLatin1String("clear");
  if (!read && !write && !clear) return args.usageError(Vktctl::tr("unknown action %1").arg(action));
  // Each action takes its own arguments and no other.
  if (read != args.isSet("output") || write != !file.isEmpty() || (args.isSet("yes") && !clear) ||
      (read && (args.isSet("backup") || args.isSet("no-backup"))))
    return args.usageError(Vktctl::tr("wrong arguments for %1").arg(action));
  if (args.isSet("backup") && args.isSet("no-backup"))
    return args.usageError(Vktctl::tr("--backup and --no-backup exclude each other"));
  // The receiver's slots are read into a file first: written or cleared, they cannot be had back otherwise.
  SlotBackup backup;
  backup.enabled = !args.isSet("no-backup");
  backup.path =
      QFileInfo(args.isSet("backup") ? args.value("backup")
                                     : QDir::current().filePath(slotBackupFileName(QDateTime::currentDateTime())))
          .absoluteFilePath();
  if (backup.enabled && !read) {
    // Found out before 63 requests, not after them.
    if (QFileInfo(backup.path).isDir())
      return args.usageError(Vktctl::tr("--backup names a folder: give the backup file's name"));
    if (!QFileInfo(backup.path).absoluteDir().exists()) {
      err(Vktctl::tr("slots %1: no such folder for the backup %2").arg(action, backup.path));
      return kUsage;
    }
    if (write && sameFile(backup.path, file))
      return args.usageError(Vktctl::tr("the backup would be written over %1, the file to send").arg(file));
    if (const int rc = refuseSpecialOutputs(QStringLiteral("slots ") + action, {backup.path}); rc != kOk) return rc;
  }
  if (read) {
    const QString path = args.value("output");
    // Found out before 63 requests, not after them.
    if (path.isEmpty() || QFileInfo(path).isDir())
      return args.usageError(Vktctl::tr("-o names a folder: give the slot file's name"));
    if (!QFileInfo(path).absoluteDir().exists()) {
      err(Vktctl::tr("slots read: no such folder for %1").arg(path));
      return kUsage;
    }
    if (const int rc = refuseSpecialOutputs(QStringLiteral("slots read"), {path}); rc != kOk) return rc;
    return readSlots(ctx, path);
  }
  if (write) {
    if (const int rc = refuseUnreadableInput(QStringLiteral("slots write"), file); rc != kOk) return rc;
    return writeSlots(ctx, file, backup);
  }
  return clearSlots(ctx, args.isSet("yes"), backup);
}

}  // namespace vkt::cli
