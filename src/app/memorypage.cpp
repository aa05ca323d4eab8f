#include "app/memorypage.h"

#include <QDateTime>
#include <QDir>

#include "memory/slotbackup.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "app/filedialogs.h"
#include "common/userfolders.h"
#include "link/session.h"

namespace vkt {

namespace {

// A null widget counts as outside, so focus going to no widget at all also leaves the container.
// Descendants count as inside, which covers an open cell editor.
bool inside(QWidget* w, QWidget* container) { return w && (w == container || container->isAncestorOf(w)); }

// The cell editor of the grid: applies the edit check on every change of the text and reports
// that the cell was edited.
class SlotCellDelegate : public QStyledItemDelegate {
 public:
  SlotCellDelegate(std::function<void()> edited, QObject* parent)
      : QStyledItemDelegate(parent), m_edited(std::move(edited)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (!e) return nullptr;
    const int col = index.column();
    // textEdited fires for the user's typing but not for setText(), so the correction below does
    // not call this handler again. With the editor as context object, the connection ends when the
    // editor is deleted.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, col, edited = m_edited](const QString& text) {
      const QString checked = SlotEditor::editCheck(col, text);
      // Accepted text is left alone because setText() would move the cursor to the end while the
      // user types in the middle.
      if (checked != text) e->setText(checked);
      edited();
    });
    return e;
  }

 private:
  std::function<void()> m_edited;
};

}  // namespace

MemoryPage::MemoryPage(const PageContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
  setObjectName(QStringLiteral("memoryPage"));
  buildGrid();

  m_fileListLabel = new QLabel(tr("Datei:"), this);
  m_fileListLabel->setObjectName(QStringLiteral("fileListLabel"));
  m_fileListLabel->move(824, 48);
  m_slotFileList = new QListWidget(this);
  m_slotFileList->setObjectName(QStringLiteral("slotFileList"));
  m_slotFileList->setGeometry(824, 72, 137, 18);
  m_slotFileList->addItem(tr("keine"));
  m_slotsLabel = new QLabel(tr("Speicherplätze:"), this);
  m_slotsLabel->setObjectName(QStringLiteral("slotsLabel"));
  m_slotsLabel->move(832, 296);
  m_readButton = new QPushButton(tr("Laden vom VKT33"), this);
  m_readButton->setObjectName(QStringLiteral("readButton"));
  m_readButton->setGeometry(832, 320, 129, 25);
  m_bytesCaption = new QLabel(tr("Bytes:"), this);
  m_bytesCaption->setObjectName(QStringLiteral("bytesCaption"));
  m_bytesCaption->move(840, 360);
  m_slotBytesLabel = new QLabel(QStringLiteral("0"), this);
  m_slotBytesLabel->setObjectName(QStringLiteral("slotBytesLabel"));
  m_slotBytesLabel->setGeometry(880, 360, 81, 16);
  m_writeButton = new QPushButton(tr("Speichern im VKT33"), this);
  m_writeButton->setObjectName(QStringLiteral("writeButton"));
  m_writeButton->setGeometry(832, 384, 129, 25);
  m_startGate.setOwn(m_writeButton, false);
  m_clearButton = new QPushButton(tr("Alles Löschen"), this);
  m_clearButton->setObjectName(QStringLiteral("clearButton"));
  m_clearButton->setGeometry(832, 456, 129, 25);

  connect(m_readButton, &QPushButton::clicked, this, &MemoryPage::readSlots);
  connect(m_writeButton, &QPushButton::clicked, this, &MemoryPage::writeSlots);
  connect(m_clearButton, &QPushButton::clicked, this, &MemoryPage::clearSlots);

  m_chooseSaveFile = [this] {
    QFileDialog d(this, QString(), QString(), tr("Speicherplatz-Datei (*.Mem)"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("Mem"));
    d.setDirectory(m_slotFolder.isEmpty() ? defaultUserFolder() : m_slotFolder);
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };

  // Memory slot records reach the page whenever the generic dispatch sees one.
  m_slotHook = hookSlotRecords(m_ctx.session, m_buffer, *this);
}

// Members are destroyed before the QWidget base deletes its children, so m_editor is already gone
// while slotTable still exists.
MemoryPage::~MemoryPage() {
  // The grid goes after the editor it reports to; focus changes while it goes must not reach it.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void MemoryPage::buildGrid() {
  m_slotTable = new QTableWidget(slotcol::kRowCount, slotcol::kCount, this);
  m_slotTable->setObjectName(QStringLiteral("slotTable"));
  m_slotTable->setGeometry(8, 8, 801, 489);
  // Row 0 and column 0 are the grid's fixed cells; they carry no header texts.
  m_slotTable->horizontalHeader()->hide();
  m_slotTable->verticalHeader()->hide();
  m_slotTable->verticalHeader()->setDefaultSectionSize(slotcol::kRowHeight);
  m_slotTable->setShowGrid(true);
  m_slotTable->setSelectionMode(QAbstractItemView::SingleSelection);
  m_slotTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
  for (int c = 0; c < slotcol::kCount; ++c) m_slotTable->setColumnWidth(c, slotcol::kWidths[std::size_t(c)]);
  const QBrush fixed = palette().button();
  for (int r = 0; r < slotcol::kRowCount; ++r) {
    for (int c = 0; c < slotcol::kCount; ++c) {
      auto* item = new QTableWidgetItem;
      if (r == 0 || c == 0) {
        item->setFlags(Qt::NoItemFlags);
        item->setBackground(fixed);
      } else {
        item->setFlags(SlotEditor::isEditable(c) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
      m_slotTable->setItem(r, c, item);
    }
  }
  m_slotTable->setItemDelegate(new SlotCellDelegate([this] { m_editor.markEdited(); }, m_slotTable));
  // selectSlotCell. The view has taken the open editor's text into its cell before this runs.
  connect(m_slotTable, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int, int) { m_editor.selectSlotCell(col, row); });
  // leaveSlotGrid: the focus left the grid and its cell editor.
  connect(qApp, &QApplication::focusChanged, this, &MemoryPage::gridFocusChanged);
}

void MemoryPage::gridFocusChanged(QWidget* old, QWidget* now) {
  if (inside(old, m_slotTable) && !inside(now, m_slotTable)) m_editor.leaveSlotGrid();
}

QString MemoryPage::cellText(int col, int row) const {
  const QTableWidgetItem* item = m_slotTable->item(row, col);
  return item ? item->text() : QString();
}

void MemoryPage::setCellText(int col, int row, const QString& text) {
  if (QTableWidgetItem* item = m_slotTable->item(row, col)) item->setText(text);
}

void MemoryPage::setTransferButtonsEnabled(bool enabled) {
  m_startGate.setOwn(m_readButton, enabled);
  m_startGate.setOwn(m_writeButton, enabled);
  m_startGate.setOwn(m_clearButton, enabled);
}

void MemoryPage::setWriteEnabled(bool enabled) { m_startGate.setOwn(m_writeButton, enabled); }

void MemoryPage::setByteCount(const QString& text) { m_slotBytesLabel->setText(text); }

void MemoryPage::setStatusLine(const QString& text) {
  m_slotFileList->clear();
  m_slotFileList->addItem(text);
}

// Callers keep the result in a named local declared before the transfer; a discarded temporary
// would be destroyed before the transfer began, and the activity would not span it.
RunningActivity MemoryPage::running() {
  return {[this](Activity a, bool on) { Q_EMIT activityChanged(a, on); }, Activity::SlotTransfer};
}

void MemoryPage::readSlots() {
  const HistoryStamp stamp(tr("Slots read from the receiver"));
  SlotTransferResult r;
  {
    const RunningActivity transfer = running();
    r = readAllSlots(m_ctx.session, m_buffer, *this);
  }
  addToHistory(stamp, r);
}

void MemoryPage::addToHistory(const HistoryStamp& stamp, SlotTransferResult r, const QString& file) {
  if (r.outcome == Outcome::Declined) return;  // a No to the question: nothing was done
  if (r.ok() && r.message.isEmpty()) r.message = tr("%1 of %2 slots.").arg(r.slotsDone).arg(kSlotCount);
  m_ctx.addHistory(stamp.entry(r, file));
}

// The receiver keeps no copy of its slots: before they are written over or cleared, they are read into a
// backup file in the slot files' folder.
SlotBackup MemoryPage::backupBeforeChange() const {
  const QString folder = m_slotFolder.isEmpty() ? defaultUserFolder() : m_slotFolder;
  return {true, QDir(folder).filePath(slotBackupFileName(QDateTime::currentDateTime()))};
}

void MemoryPage::showBackupOutcome(const SafeSlotResult& r) {
  if (!r.backupPath.isEmpty())
    m_ctx.prompter.information(slotBackupSavedText(r.backupPath));
  else if (!r.ok() && r.outcome != Outcome::Declined && !r.message.isEmpty())
    m_ctx.prompter.error(r.message);
}

void MemoryPage::writeSlots() {
  const HistoryStamp stamp(tr("Slots written to the receiver"));
  SafeSlotResult r;
  {
    const RunningActivity transfer = running();
    r = writeAllSlotsWithBackup(m_ctx.session, m_buffer, *this, backupBeforeChange());
  }
  addToHistory(stamp, r, r.backupPath);
  if (!m_ctx.session.waitsAborted()) showBackupOutcome(r);
}

void MemoryPage::clearSlots() {
  const HistoryStamp stamp(tr("Slots cleared on the receiver"));
  SafeSlotResult r;
  {
    const RunningActivity transfer = running();
    r = clearAllSlotsWithBackup(m_ctx.session, *this, backupBeforeChange());
  }
  addToHistory(stamp, r, r.backupPath);
  if (!m_ctx.session.waitsAborted()) showBackupOutcome(r);
}

void MemoryPage::openSlotFile() {
  // openDialog is shared with the update page; these settings stay for its next use.
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Mem"));
  m_ctx.openDialog.setFilter(tr("Memory file *.Mem|*.Mem"));
  if (m_ctx.openDialog.execute(this) && !openSlotFile(m_ctx.openDialog.fileName())) m_ctx.openDialog.undoChoice();
}

void MemoryPage::saveSlotFile() {
  // Said before the dialog, so nobody picks (and agrees to replace) a file that would not be written.
  if (m_buffer.loadedCount() == 0) {
    m_ctx.prompter.information(noSlotsToSaveText());
    return;
  }
  const QString path = m_chooseSaveFile();
  if (path.isEmpty()) return;
  // Remembered only once a file was saved there: a folder that cannot take one (or whose listing blocks, as
  // /proc does) would otherwise be where the next dialog opens.
  if (saveSlotFile(path)) m_slotFolder = QFileInfo(path).absolutePath();
}

bool MemoryPage::openSlotFile(const QString& path) {
  const HistoryStamp stamp(tr("Slot file opened"));
  const bool loaded = loadSlotFile(path, m_buffer, *this, m_ctx.prompter);
  m_ctx.addHistory(
      stamp.entry(loaded ? Result::success(QDir::toNativeSeparators(path))
                         : Result{Outcome::FileError, tr("%1 was not opened.").arg(QDir::toNativeSeparators(path))},
                  path));
  return loaded;
}

bool MemoryPage::saveSlotFile(const QString& path) {
  const HistoryStamp stamp(tr("Slot file saved"));
  const bool saved = storeSlotFile(path, m_buffer, *this, m_ctx.prompter);
  m_ctx.addHistory(
      stamp.entry(saved ? Result::success(QDir::toNativeSeparators(path))
                        : Result{Outcome::FileError, tr("%1 was not saved.").arg(QDir::toNativeSeparators(path))},
                  path));
  return saved;
}

}  // namespace vkt
