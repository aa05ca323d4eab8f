#include "app/recorderpage.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "link/session.h"
#include "spectrum/grip.h"

namespace vkt {

RecorderPage::RecorderPage(const PageContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
  setObjectName(QStringLiteral("TS_Recorder"));
  auto named = [](QWidget* w, const char* name) { w->setObjectName(QLatin1String(name)); };

  B_List = new QPushButton(tr("Load List"), this);
  named(B_List, "B_List");

  SG_Files = new QTableWidget(1, 1, this);
  named(SG_Files, "SG_Files");
  SG_Files->horizontalHeader()->hide();
  SG_Files->verticalHeader()->hide();
  SG_Files->setColumnWidth(0, 210);
  SG_Files->verticalHeader()->setDefaultSectionSize(20);
  SG_Files->setShowGrid(false);
  SG_Files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG_Files->setSelectionMode(QAbstractItemView::SingleSelection);
  SG_Files->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SG_Files->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(11);
  font.setBold(true);
  SG_Files->setFont(font);

  B_Files = new QPushButton(tr("Copy File"), this);
  named(B_Files, "B_Files");
  CB_Deco = new QCheckBox(tr("Decompress to WAV"), this);
  named(CB_Deco, "CB_Deco");
  CB_Deco->setChecked(true);
  CB_Swap = new QCheckBox(tr("Swap L/R (Invert Spectrum)"), this);
  named(CB_Swap, "CB_Swap");
  L_Deco = new QLabel(tr("Compression Rate:"), this);
  named(L_Deco, "L_Deco");
  // The rate changes with every block: a fixed size, wide enough for a rate of five digits, keeps a new
  // text from making the page lay itself out again.
  L_Deco->setFixedSize(std::max(L_Deco->fontMetrics().horizontalAdvance(L_Deco->text()),
                                L_Deco->fontMetrics().horizontalAdvance(compressionRateText(
                                    std::uint64_t(99999) * kRecordingBlockBytes, kRecordingPagesPerBlock))) +
                           4,
                       L_Deco->sizeHint().height());
  PB_Files = new QProgressBar(this);
  named(PB_Files, "PB_Files");
  PB_Files->setRange(0, 100);
  PB_Files->setValue(0);

  m_dirs = new QFileSystemModel(this);
  m_dirs->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  m_dirs->setRootPath(QString());
  DLB_RFile = new QTreeView(this);
  named(DLB_RFile, "DLB_RFile");
  DLB_RFile->setModel(m_dirs);
  for (int c = 1; c < m_dirs->columnCount(); ++c) DLB_RFile->hideColumn(c);
  DLB_RFile->header()->hide();

  m_files = new QFileSystemModel(this);
  m_files->setFilter(QDir::Files);
  FLB_Files = new QListView(this);
  named(FLB_Files, "FLB_Files");
  FLB_Files->setModel(m_files);
  FLB_Files->setSelectionMode(QAbstractItemView::SingleSelection);

  B_Upload = new QPushButton(tr("Upload File"), this);
  named(B_Upload, "B_Upload");

  layOut();

  m_recorder = std::make_unique<Recorder>(m_ctx.session, *this, &m_ctx.image);

  connect(B_List, &QPushButton::clicked, this, &RecorderPage::B_ListClick);
  connect(B_Files, &QPushButton::clicked, this, &RecorderPage::B_FilesClick);
  connect(B_Upload, &QPushButton::clicked, this, &RecorderPage::B_UploadClick);
  connect(CB_Deco, &QCheckBox::clicked, this, &RecorderPage::CB_DecoClick);
  connect(SG_Files, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { m_recorder->SG_FilesSelectCell(row); });
  connect(DLB_RFile->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) setTargetFolder(m_dirs->filePath(current));
  });
  setTargetFolder(QDir::currentPath());
}

RecorderPage::~RecorderPage() = default;

// The list, the copy options, the folder tree and its files side by side; the lists take the height and the
// tree and the files the width the window gives.
void RecorderPage::layOut() {
  for (QPushButton* b : {B_List, B_Files, B_Upload}) b->setMinimumWidth(105);
  SG_Files->setMinimumSize(232, 300);
  SG_Files->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  PB_Files->setMinimumWidth(220);
  PB_Files->setFixedHeight(17);
  DLB_RFile->setMinimumSize(240, 300);
  FLB_Files->setMinimumSize(216, 300);

  auto* options = new QVBoxLayout;
  options->setSpacing(10);
  options->addWidget(B_Files, 0, Qt::AlignLeft);
  options->addSpacing(4);
  options->addWidget(CB_Deco);
  options->addWidget(CB_Swap);
  options->addWidget(L_Deco);
  options->addWidget(PB_Files);
  options->addStretch();

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(16, 16, 16, 8);
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(7);
  grid->addWidget(B_List, 0, 0, Qt::AlignLeft);
  grid->addWidget(SG_Files, 1, 0);
  grid->addLayout(options, 1, 1);
  grid->addWidget(DLB_RFile, 0, 2, 2, 1);
  grid->addWidget(FLB_Files, 0, 3, 2, 1);
  grid->addWidget(B_Upload, 2, 3, Qt::AlignLeft);
  grid->setRowStretch(1, 1);
  grid->setColumnStretch(2, 1);
  grid->setColumnStretch(3, 1);
}

void RecorderPage::setTargetFolder(const QString& path) {
  const QString folder = QDir(path).absolutePath();
  if (folder == m_folder) return;
  m_folder = folder;
  const QModelIndex dirIndex = m_dirs->index(folder);
  if (dirIndex.isValid() && DLB_RFile->currentIndex() != dirIndex) {
    DLB_RFile->setCurrentIndex(dirIndex);
    DLB_RFile->scrollTo(dirIndex);
  }
  FLB_Files->setRootIndex(m_files->setRootPath(folder));
}

QString RecorderPage::selectedFile() const {
  const QModelIndex i = FLB_Files->currentIndex();
  if (!i.isValid() || !FLB_Files->selectionModel()->isSelected(i)) return {};
  return m_files->filePath(i);
}

bool RecorderPage::selectFile(const QString& path) {
  const QModelIndex i = m_files->index(path);
  if (!i.isValid()) return false;
  FLB_Files->setCurrentIndex(i);
  return true;
}

void RecorderPage::B_ListClick() { m_recorder->B_ListClick(); }

void RecorderPage::B_FilesClick() {
  Recorder::DownloadOptions o;
  o.row = std::max(0, SG_Files->currentRow());
  o.decode = CB_Deco->isChecked();
  o.swap = CB_Swap->isChecked();
  o.folder = m_folder;
  const RunningActivity copy([this](Activity a, bool on) { Q_EMIT activityChanged(a, on); }, Activity::Download);
  m_recorder->B_FilesClick(o);
}

void RecorderPage::B_UploadClick() {
  const RunningActivity upload([this](Activity a, bool on) { Q_EMIT activityChanged(a, on); }, Activity::Upload);
  vkt::B_UploadClick(m_ctx.session, selectedFile(), *this);
}

void RecorderPage::CB_DecoClick() { m_recorder->CB_DecoClick(CB_Deco->isChecked()); }

// Memory-slot files go through File > Open and File > Save on this page.
void RecorderPage::fileOpen() { Q_EMIT slotFileOpenRequested(); }

void RecorderPage::fileSave() { Q_EMIT slotFileSaveRequested(); }

void RecorderPage::listCleared() {
  SG_Files->clearContents();
  SG_Files->setRowCount(1);
  SG_Files->setCurrentCell(0, 0);
}

void RecorderPage::entryAdded(int row, const QString& text) {
  if (row >= SG_Files->rowCount()) SG_Files->setRowCount(row + 1);
  SG_Files->setItem(row, 0, new QTableWidgetItem(text));
}

// A block arrives every few dozen microseconds: the bar and the rate follow at the throttle's pace.
void RecorderPage::setProgress(int percent) {
  m_throttle.set(PB_Files, [this, percent] { setBarValue(PB_Files, percent); });
}

void RecorderPage::setCompressionText(const QString& text) {
  m_throttle.set(L_Deco, [this, text] { L_Deco->setText(text); });
}

// The buttons change as an operation starts and ends: its last values are shown with them.
void RecorderPage::setButtonsEnabled(bool enabled) {
  m_throttle.flush();
  B_Upload->setEnabled(enabled);
  B_List->setEnabled(enabled);
  B_Files->setEnabled(enabled);
}

void RecorderPage::setDecoEnabled(bool deco, bool swap) {
  m_throttle.flush();
  CB_Deco->setEnabled(deco);
  CB_Swap->setEnabled(swap);
}

void RecorderPage::filesChanged() {
  // The model learns of new files from its folder watcher, later and not on every file system.
  // Asking it for the saved file's index adds the file to the list at once.
  const QString saved = m_recorder->lastTarget();
  if (!saved.isEmpty()) m_files->index(saved);
}

void RecorderPage::imageChanged() { Q_EMIT displayImageChanged(); }

void RecorderPage::repaintNow() {
  m_throttle.flush();
  m_ctx.session.processPendingEvents();
}

void RecorderPage::setUploadControlsEnabled(bool enabled) {
  setButtonsEnabled(enabled);
  Q_EMIT controlsEnabledChanged(enabled);
}

}  // namespace vkt
