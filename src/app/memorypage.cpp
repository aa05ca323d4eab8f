#include "app/memorypage.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "app/filedialogs.h"
#include "link/session.h"

namespace vkt {

namespace {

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
    QObject::connect(e, &QLineEdit::textEdited, e, [e, col, edited = m_edited](const QString& text) {
      const QString checked = SlotEditor::editCheck(col, text);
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

  Label11 = new QLabel(tr("Datei:"), this);
  Label11->setObjectName(QStringLiteral("Label11"));
  Label11->move(824, 48);
  LB_Speicher = new QListWidget(this);
  LB_Speicher->setObjectName(QStringLiteral("LB_Speicher"));
  LB_Speicher->setGeometry(824, 72, 137, 18);
  LB_Speicher->addItem(tr("keine"));
  Label10 = new QLabel(tr("Speicherplätze:"), this);
  Label10->setObjectName(QStringLiteral("Label10"));
  Label10->move(832, 296);
  B_Laden = new QPushButton(tr("Laden vom VKT33"), this);
  B_Laden->setObjectName(QStringLiteral("B_Laden"));
  B_Laden->setGeometry(832, 320, 129, 25);
  Label12 = new QLabel(tr("Bytes:"), this);
  Label12->setObjectName(QStringLiteral("Label12"));
  Label12->move(840, 360);
  L_SBytes = new QLabel(QStringLiteral("0"), this);
  L_SBytes->setObjectName(QStringLiteral("L_SBytes"));
  L_SBytes->setGeometry(880, 360, 81, 16);
  B_Speichern = new QPushButton(tr("Speichern im VKT33"), this);
  B_Speichern->setObjectName(QStringLiteral("B_Speichern"));
  B_Speichern->setGeometry(832, 384, 129, 25);
  B_Speichern->setEnabled(false);
  B_Loeschen = new QPushButton(tr("Alles Löschen"), this);
  B_Loeschen->setObjectName(QStringLiteral("B_Loeschen"));
  B_Loeschen->setGeometry(832, 456, 129, 25);

  connect(B_Laden, &QPushButton::clicked, this, &MemoryPage::B_LadenClick);
  connect(B_Speichern, &QPushButton::clicked, this, &MemoryPage::B_SpeichernClick);
  connect(B_Loeschen, &QPushButton::clicked, this, &MemoryPage::B_LoeschenClick);

  chooseSaveFile = [this] {
    QFileDialog d(this, QString(), QString(), tr("Speicherplatz-Datei *.Mem (*.Mem)"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("Mem"));
    if (!slotFolder.isEmpty()) d.setDirectory(slotFolder);
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };

  // Memory slot records reach the page whenever the generic dispatch sees one.
  m_slotHook = hookSlotRecords(m_ctx.session, m_buffer, *this);
}

MemoryPage::~MemoryPage() {
  // The grid goes after the editor it reports to; focus changes while it goes must not reach it.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void MemoryPage::buildGrid() {
  SG_Speicher = new QTableWidget(slotcol::kRowCount, slotcol::kCount, this);
  SG_Speicher->setObjectName(QStringLiteral("SG_Speicher"));
  SG_Speicher->setGeometry(8, 8, 801, 489);
  // Row 0 and column 0 are the grid's fixed cells; they carry no header texts.
  SG_Speicher->horizontalHeader()->hide();
  SG_Speicher->verticalHeader()->hide();
  SG_Speicher->verticalHeader()->setDefaultSectionSize(slotcol::kRowHeight);
  SG_Speicher->setShowGrid(true);
  SG_Speicher->setSelectionMode(QAbstractItemView::SingleSelection);
  SG_Speicher->setEditTriggers(QAbstractItemView::AllEditTriggers);
  for (int c = 0; c < slotcol::kCount; ++c) SG_Speicher->setColumnWidth(c, slotcol::kWidths[std::size_t(c)]);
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
      SG_Speicher->setItem(r, c, item);
    }
  }
  SG_Speicher->setItemDelegate(new SlotCellDelegate([this] { m_editor.markEdited(); }, SG_Speicher));
  // SG_SpeicherSelectCell. The view has taken the open editor's text into its cell before this runs.
  connect(SG_Speicher, &QTableWidget::currentCellChanged, this,
          [this](int row, int col, int, int) { m_editor.SG_SpeicherSelectCell(col, row); });
  // SG_SpeicherExit: the focus left the grid and its cell editor.
  connect(qApp, &QApplication::focusChanged, this, &MemoryPage::gridFocusChanged);
}

void MemoryPage::gridFocusChanged(QWidget* old, QWidget* now) {
  if (inside(old, SG_Speicher) && !inside(now, SG_Speicher)) m_editor.SG_SpeicherExit();
}

QString MemoryPage::cellText(int col, int row) const {
  const QTableWidgetItem* item = SG_Speicher->item(row, col);
  return item ? item->text() : QString();
}

void MemoryPage::setCellText(int col, int row, const QString& text) {
  if (QTableWidgetItem* item = SG_Speicher->item(row, col)) item->setText(text);
}

void MemoryPage::setTransferButtonsEnabled(bool enabled) {
  B_Laden->setEnabled(enabled);
  B_Speichern->setEnabled(enabled);
}

void MemoryPage::setWriteEnabled(bool enabled) { B_Speichern->setEnabled(enabled); }

void MemoryPage::setByteCount(const QString& text) { L_SBytes->setText(text); }

void MemoryPage::setStatusLine(const QString& text) {
  LB_Speicher->clear();
  LB_Speicher->addItem(text);
}

RunningActivity MemoryPage::running() {
  return {[this](Activity a, bool on) { Q_EMIT activityChanged(a, on); }, Activity::SlotTransfer};
}

void MemoryPage::B_LadenClick() {
  const RunningActivity transfer = running();
  ReadAllSlots(m_ctx.session, m_buffer, *this);
}

void MemoryPage::B_SpeichernClick() {
  const RunningActivity transfer = running();
  WriteAllSlots(m_ctx.session, m_buffer, *this);
}

void MemoryPage::B_LoeschenClick() {
  const RunningActivity transfer = running();
  ClearAllSlots(m_ctx.session, *this);
}

void MemoryPage::openSlotFile() {
  // openDialog is shared with the update page; these settings stay for its next use.
  m_ctx.openDialog.setDefaultExt(QStringLiteral("*.Mem"));
  m_ctx.openDialog.setFilter(tr("Memory file *.Mem|*.Mem"));
  if (m_ctx.openDialog.execute(this)) openSlotFile(m_ctx.openDialog.fileName());
}

void MemoryPage::saveSlotFile() {
  const QString path = chooseSaveFile();
  if (path.isEmpty()) return;
  slotFolder = QFileInfo(path).absolutePath();
  saveSlotFile(path);
}

bool MemoryPage::openSlotFile(const QString& path) { return OpenSlotFile(path, m_buffer, *this, m_ctx.prompter); }

bool MemoryPage::saveSlotFile(const QString& path) { return SaveSlotFile(path, m_buffer, *this, m_ctx.prompter); }

}  // namespace vkt
