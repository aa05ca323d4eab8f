#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>

#include "app/activity.h"
#include "app/filemenutarget.h"
#include "app/pagecontext.h"
#include "app/startgate.h"
#include "memory/slotbackup.h"
#include "memory/slotbuffer.h"
#include "memory/slotimage.h"
#include "memory/slottransfer.h"

namespace vkt {

// The Memory-slot page (hidden): the 63 slots in a grid, their transfers and files. The
// page owns the slot buffer; the generic dispatch hands it every memory slot record.
class MemoryPage : public QWidget, public FileMenuTarget, public SlotView {
  Q_OBJECT
 public:
  explicit MemoryPage(const PageContext& context, QWidget* parent = nullptr);
  // Off while an operation runs anywhere: what would start another waits for its end.
  void setStartAllowed(bool allowed) { m_startGate.setAllowed(allowed); }
  ~MemoryPage() override;

  // Where the save dialog opens: the folder of the last slot file saved.
  const QString& slotFolder() const { return m_slotFolder; }
  void setSlotFolder(const QString& folder) { m_slotFolder = folder; }

  // The save dialog for memory-slot files. Replaceable so that tests answer it without a window; an empty
  // path means the user cancelled. Opening goes through the window's open dialog.
  void setSaveFileChooser(std::function<QString()> choose) { m_chooseSaveFile = std::move(choose); }

  // The slots as the page holds them (tests look at what typing put there).
  const SlotBuffer& slotBuffer() const { return m_buffer; }

 public Q_SLOTS:
  // File > Open and File > Save on memory-slot files (the Recorder page routes them here).
  void openSlotFile();
  void saveSlotFile();

 Q_SIGNALS:
  // A long operation starts (true) or has ended (false).
  void activityChanged(vkt::Activity activity, bool running);

 private:
  SlotBackup backupBeforeChange() const;
  void showBackupOutcome(const SafeSlotResult& result);
  // What a transfer did, in the History (the backup it made as its file).
  void addToHistory(const HistoryStamp& stamp, SlotTransferResult result, const QString& file = {});
  bool openSlotFile(const QString& path);
  bool saveSlotFile(const QString& path);

  // SlotView
  QString cellText(int col, int row) const override;
  void setCellText(int col, int row, const QString& text) override;
  void setTransferButtonsEnabled(bool enabled) override;
  void setWriteEnabled(bool enabled) override;
  void setByteCount(const QString& text) override;
  void setStatusLine(const QString& text) override;

  RunningActivity running();

  void buildGrid();
  void gridFocusChanged(QWidget* old, QWidget* now);

 private Q_SLOTS:
  void readSlots();
  void writeSlots();
  void clearSlots();

 private:
  QTableWidget* m_slotTable;
  QLabel* m_fileListLabel;
  QListWidget* m_slotFileList;
  QLabel* m_slotsLabel;
  QPushButton* m_readButton;
  QLabel* m_bytesCaption;
  QLabel* m_slotBytesLabel;
  QPushButton* m_writeButton;
  QPushButton* m_clearButton;

  std::function<QString()> m_chooseSaveFile;
  QString m_slotFolder;

  PageContext m_ctx;
  SlotBuffer m_buffer;
  SlotEditor m_editor{*this, m_buffer};
  HookToken<FrameRouter::SlotHandler> m_slotHook;  // declared last: released first
  StartGate m_startGate;
};

}  // namespace vkt
