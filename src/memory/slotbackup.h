#pragma once

#include <QDateTime>
#include <QString>

#include "link/session.h"
#include "memory/slottransfer.h"

namespace vkt {

// Before the 63 slots are written or cleared, what the receiver holds is read into a backup file: the receiver
// keeps no copy of its own, so this is the only way back.
struct SlotBackup {
  bool enabled = true;
  QString path;  // the memory-slot file to write
};

// "slots-backup-YYYYMMDD-HHMMSS.Mem".
QString slotBackupFileName(const QDateTime& time);

// Reads the receiver's 63 slots into the backup file. The buffer and the grid of the view stay as they are;
// the view shows only the progress. Ok when all 63 were read and the file was written.
SlotTransferResult backupSlots(Session& session, SlotView& view, const QString& path);

// The question of a clear, asked before the backup is read.
QString clearAllSlotsQuestion();

// "Speichern im VKT33" and "Alles Löschen" with the backup first: when the backup was asked for and could not be
// made, nothing is written. The result's backupPath names the file written, empty when none was.
struct SafeSlotResult : SlotTransferResult {
  QString backupPath;
};
SafeSlotResult writeAllSlotsWithBackup(Session& session, const SlotBuffer& buffer, SlotView& view,
                                       const SlotBackup& backup);
SafeSlotResult clearAllSlotsWithBackup(Session& session, SlotView& view, const SlotBackup& backup);

// What the front ends say after a backup: where it went.
QString slotBackupSavedText(const QString& path);

}  // namespace vkt
