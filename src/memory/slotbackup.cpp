/*
 * Saves the receiver's slots to a file before all of them are written or cleared. Cases that need
 * no reading are settled first; then the transfer goes to withBackup as a callback, which runs
 * only when the backup succeeded or was not asked for. The backup is read into a buffer and a grid
 * of its own, so the caller's slots stay untouched.
 */
#include "memory/slotbackup.h"

#include <QCoreApplication>
#include <QDir>

#include "common/trace.h"

namespace vkt {

namespace {
class SlotBackupTexts {
  Q_DECLARE_TR_FUNCTIONS(SlotBackup)
};

// Shows the read's progress on the page, keeps its slots out of the page's grid.
class BackupView : public SlotView {
 public:
  explicit BackupView(SlotView& shown) : m_shown(shown) {}
  // Cell texts are stored in and read from m_grid, so the read finds what it set itself while the
  // page's cells keep theirs.
  QString cellText(int col, int row) const override { return m_grid.cellText(col, row); }
  void setCellText(int col, int row, const QString& text) override { m_grid.setCellText(col, row, text); }
  void setTransferButtonsEnabled(bool enabled) override { m_shown.setTransferButtonsEnabled(enabled); }
  void setWriteEnabled(bool) override {}
  void setByteCount(const QString& text) override { m_shown.setByteCount(text); }
  // Dropped, so that the line backupSlots() puts on the page itself is not replaced during the
  // read.
  void setStatusLine(const QString&) override {}

 private:
  SlotView& m_shown;
  SlotTable m_grid;
};

}  // namespace

// The name is only as fine as one second: two calls within the same second give the same name.
QString slotBackupFileName(const QDateTime& time) {
  return QStringLiteral("slots-backup-%1.Mem").arg(time.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

QString slotBackupSavedText(const QString& path) {
  return SlotBackupTexts::tr("The receiver's slots as they were are saved in %1.").arg(QDir::toNativeSeparators(path));
}

QString clearAllSlotsQuestion() {
  return QCoreApplication::translate("SlotTransfer", "Wirklich alle Speicherplätze im VKT33 löschen?");
}

SlotTransferResult backupSlots(Session& session, SlotView& view, const QString& path) {
  SlotBuffer backup;
  BackupView quiet(view);
  view.setStatusLine(SlotBackupTexts::tr("Reading a backup of the receiver's slots..."));
  // Outlives the inner block, whose end drops the hook before the file is written and before the
  // caller's transfer starts.
  SlotTransferResult r;
  {
    // Its records go to the backup, not to the buffer that is about to be written.
    const auto hook = hookSlotRecords(session, backup, quiet);
    r = readAllSlots(session, backup, quiet);
  }
  if (r.outcome == Outcome::NotConnected) return r;
  if (!r.ok()) {
    r.message = SlotBackupTexts::tr("The backup of the receiver's slots could not be read: %1 Nothing was written.")
                    .arg(r.message);
    // A result that is not ok() must not leave with Outcome::Ok, or a caller looking only at the
    // outcome would take the backup as made.
    if (r.outcome == Outcome::Ok) r.outcome = Outcome::Failed;
    return r;
  }
  QString error;
  if (!writeSlotFile(path, backup.data(), &error))
    return {{Outcome::FileError, SlotBackupTexts::tr("The backup %1 could not be written: %2. Nothing was written.")
                                     .arg(QDir::toNativeSeparators(path), error)},
            0};
  qCDebug(lcMemory).noquote() << "slots backed up to" << path;
  return r;
}

namespace {

SafeSlotResult withBackup(Session& session, SlotView& view, const SlotBackup& backup,
                          const std::function<SlotTransferResult()>& send) {
  SafeSlotResult r;
  if (backup.enabled) {
    const SlotTransferResult b = backupSlots(session, view, backup.path);
    if (!b.ok()) {
      static_cast<SlotTransferResult&>(r) = b;
      // A count from the backup read would otherwise pass for slots written or cleared.
      r.slotsDone = 0;
      return r;
    }
    r.backupPath = backup.path;
  }
  // Only the base part is assigned, so backupPath stays set even when the transfer fails and the
  // caller can still name the file.
  static_cast<SlotTransferResult&>(r) = send();
  return r;
}

}  // namespace

SafeSlotResult writeAllSlotsWithBackup(Session& session, const SlotBuffer& buffer, SlotView& view,
                                       const SlotBackup& backup) {
  if (!session.wlan()) return {writeAllSlots(session, buffer, view), {}};
  // What would not be sent is refused before the receiver is read.
  if (!buffer.isComplete()) return {writeAllSlots(session, buffer, view), {}};
  return withBackup(session, view, backup, [&] { return writeAllSlots(session, buffer, view); });
}

SafeSlotResult clearAllSlotsWithBackup(Session& session, SlotView& view, const SlotBackup& backup) {
  // Asked first: an answer No reads nothing.
  if (!session.prompter().confirm(clearAllSlotsQuestion()))
    return {{{Outcome::Declined, QCoreApplication::translate("SlotTransfer", "Nothing was cleared.")}, 0}, {}};
  return withBackup(session, view, backup, [&] { return clearAllSlots(session, view, false); });
}

}  // namespace vkt
