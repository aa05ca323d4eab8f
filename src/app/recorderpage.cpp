#include "app/recorderpage.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/filedrop.h"
#include "common/fileidentity.h"
#include "common/userfolders.h"
#include "link/session.h"
#include "recorder/decoder.h"
#include "recorder/entry.h"
#include "signal/sigmf.h"
#include "spectrum/grip.h"

namespace vkt {

namespace {

// The folder tree and the file list show one folder icon and one file icon. The icon theme's lookup per
// entry costs a walk over the theme's folders each time a row changes: a folder beside the chosen one that
// other programs fill and empty all the time (a temporary folder) kept the window busy while it waited.
class PlainIcons : public QAbstractFileIconProvider {
 public:
  QIcon icon(IconType type) const override {
    switch (type) {
      case Folder:
        return m_folder;
      case Drive:
        return m_drive;
      default:
        return m_file;
    }
  }
  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return m_drive;
    return info.isDir() ? m_folder : m_file;
  }

 private:
  QIcon m_folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  QIcon m_file = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  QIcon m_drive = QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon);
};

}  // namespace

namespace {
// The spectrogram preview's height; its width is what the page gives it.
constexpr int kPreviewWidth = 420;
constexpr int kPreviewHeight = 140;
// Narrower, a list shows no more than the first letters of a folder's or a file's name.
constexpr int kReadableListWidth = 170;
constexpr int kListHeight = 150;
constexpr int kNarrowListWidth = 100;   // side by side, while the page is being made narrower
constexpr int kStackedListHeight = 80;  // in the row of the spectrogram

}  // namespace

RecorderPage::RecorderPage(const PageContext& context, QWidget* parent) : QWidget(parent), m_ctx(context) {
  setObjectName(QStringLiteral("recorderPage"));
  auto named = [](QWidget* w, const char* name) { w->setObjectName(QLatin1String(name)); };

  m_loadListButton = new QPushButton(tr("Load List"), this);
  named(m_loadListButton, "loadListButton");

  m_recordingTable = new QTableWidget(1, 1, this);
  named(m_recordingTable, "recordingTable");
  m_recordingTable->horizontalHeader()->hide();
  m_recordingTable->verticalHeader()->hide();
  m_recordingTable->setColumnWidth(0, 210);
  m_recordingTable->verticalHeader()->setDefaultSectionSize(20);
  m_recordingTable->setShowGrid(false);
  m_recordingTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_recordingTable->setSelectionMode(QAbstractItemView::SingleSelection);
  // One column: Tab goes on to the next control instead of walking (and selecting) the rows; the arrow keys
  // choose the recording.
  m_recordingTable->setTabKeyNavigation(false);
  m_recordingTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_recordingTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(11);
  font.setBold(true);
  m_recordingTable->setFont(font);

  m_copyButton = new QPushButton(tr("Copy File"), this);
  named(m_copyButton, "copyButton");
  m_decodeCheck = new QCheckBox(tr("Decompress to WAV"), this);
  named(m_decodeCheck, "decodeCheck");
  m_decodeCheck->setChecked(true);
  m_swapCheck = new QCheckBox(tr("Swap L/R (Invert Spectrum)"), this);
  named(m_swapCheck, "swapCheck");
  m_compressionLabel = new QLabel(tr("Compression Rate:"), this);
  named(m_compressionLabel, "compressionLabel");
  // The rate changes with every block: a fixed size, wide enough for a rate of five digits, keeps a new
  // text from making the page lay itself out again.
  m_compressionLabel->setFixedSize(
      std::max(m_compressionLabel->fontMetrics().horizontalAdvance(m_compressionLabel->text()),
               m_compressionLabel->fontMetrics().horizontalAdvance(
                   compressionRateText(std::uint64_t(99999) * kRecordingBlockBytes, kRecordingPagesPerBlock))) +
          4,
      m_compressionLabel->sizeHint().height());
  m_copyProgress = new QProgressBar(this);
  named(m_copyProgress, "copyProgress");
  m_copyProgress->setRange(0, 100);
  m_copyProgress->setValue(0);
  m_copyNote = new ProgressNote(this);
  m_copyNote->hide();
  m_copyNote->setAmountShown(false);
  m_copyNote->setShowIn([this](const QString& text) {
    m_copyProgress->setFormat(text.isEmpty() ? QStringLiteral("%p%") : QStringLiteral("%p%  \u00b7  ") + text);
  });

  m_icons = std::make_unique<PlainIcons>();
  m_dirs = new QFileSystemModel(this);
  m_dirs->setIconProvider(m_icons.get());
  m_dirs->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
  m_dirs->setRootPath(QString());
  // The model's own changes (folders removed or moved beside the chosen one, by this or another program) can
  // move the tree's current row: only a choice in the tree moves the target folder. Connected before the view
  // takes the model, so the count is up before its selection model moves the current row; it comes down, and
  // the tree shows the target folder again, once the change is over.
  const auto changing = [this] { ++m_dirsChanging; };
  const auto changed = [this] {
    --m_dirsChanging;
    const QModelIndex target = m_dirs->index(m_folder);
    if (m_dirsChanging == 0 && target.isValid() && m_folderTree->currentIndex() != target)
      m_folderTree->setCurrentIndex(target);
  };
  connect(m_dirs, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
  connect(m_dirs, &QAbstractItemModel::rowsRemoved, this, changed, Qt::QueuedConnection);
  connect(m_dirs, &QAbstractItemModel::rowsAboutToBeMoved, this, changing);
  connect(m_dirs, &QAbstractItemModel::rowsMoved, this, changed, Qt::QueuedConnection);
  connect(m_dirs, &QAbstractItemModel::layoutAboutToBeChanged, this, changing);
  connect(m_dirs, &QAbstractItemModel::layoutChanged, this, changed, Qt::QueuedConnection);
  connect(m_dirs, &QAbstractItemModel::modelAboutToBeReset, this, changing);
  connect(m_dirs, &QAbstractItemModel::modelReset, this, changed, Qt::QueuedConnection);
  m_folderTree = new QTreeView(this);
  named(m_folderTree, "folderTree");
  m_folderTree->setModel(m_dirs);
  for (int c = 1; c < m_dirs->columnCount(); ++c) m_folderTree->hideColumn(c);
  m_folderTree->header()->hide();

  m_files = new QFileSystemModel(this);
  m_files->setIconProvider(m_icons.get());
  m_files->setFilter(QDir::Files);
  m_fileList = new QListView(this);
  named(m_fileList, "fileList");
  m_fileList->setModel(m_files);
  m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);

  m_uploadButton = new QPushButton(tr("Upload File"), this);
  named(m_uploadButton, "uploadButton");
  m_cancelButton = new QPushButton(tr("Cancel"), this);
  named(m_cancelButton, "cancelButton");
  m_cancelButton->setEnabled(false);

  m_sigmfCheck = new QCheckBox(tr("Also save SigMF (for SDR software)"), this);
  named(m_sigmfCheck, "sigmfCheck");
  m_sigmfCheck->setToolTip(tr("Writes NAME.sigmf-data and NAME.sigmf-meta beside every decoded WAV file."));
  m_sigmfType = new QComboBox(this);
  named(m_sigmfType, "sigmfType");
  m_sigmfType->addItem(tr("cf32_le (float)"), sigmfDatatypeName(SigmfDatatype::Cf32));
  m_sigmfType->addItem(tr("ci16_le (16 bit)"), sigmfDatatypeName(SigmfDatatype::Ci16));
  m_sigmfType->addItem(tr("ci32_le (32 bit)"), sigmfDatatypeName(SigmfDatatype::Ci32));
  setSigmfDatatype(kDefaultSigmfDatatype);
  // A fixed size, taken now: whatever the box goes through (its first showing included), the page's
  // layout stays as it is.
  m_sigmfType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_sigmfType->setFixedSize(m_sigmfType->sizeHint());
  m_sigmfType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_sigmfType->setToolTip(
      tr("cf32_le: 32-bit floats, read by SDR programs; ci16_le: the top 16 bits of each sample; "
         "ci32_le: 32-bit integers, every bit."));
  // kPreviewWidth x kPreviewHeight where there is room, scaled down on a small screen.
  m_spectrogramView = new SpectrogramLabel(QSize(kPreviewWidth, kPreviewHeight), this);
  named(m_spectrogramView, "spectrogramView");
  m_spectrogramView->setAlignment(Qt::AlignCenter);
  m_spectrogramView->setWordWrap(true);  // the hint in place of a picture, on a narrow page too
  m_spectrogramView->setStyleSheet(QStringLiteral("background: #16161c; color: #9696a0;"));
  m_spectrogramView->setText(tr("Choose a WAV file to see its spectrogram."));
  m_spectrogramCaption = new QLabel(this);
  named(m_spectrogramCaption, "spectrogramCaption");
  // The caption takes the picture's width and wraps inside it: one long line widened the window past a small
  // screen and pushed the lists and Upload File off it.
  m_spectrogramCaption->setWordWrap(true);
  {
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    m_spectrogramCaption->setSizePolicy(policy);
  }
  m_spectrogramProgress = new QProgressBar(this);
  named(m_spectrogramProgress, "spectrogramProgress");
  m_spectrogramProgress->setRange(0, 100);
  m_spectrogramProgress->setTextVisible(false);
  m_spectrogramProgress->hide();
  // Under the pointer the caption tells what lies there; off it, what the whole picture shows.
  connect(m_spectrogramView, &SpectrogramLabel::readout, this,
          [this](const QString& text) { m_spectrogramCaption->setText(text.isEmpty() ? m_spectrogramText : text); });
  // A WAV or SigMF file dropped on the page: its spectrogram, as one chosen in the file list.
  new FileDrop(this, {QStringLiteral("wav"), QStringLiteral("sigmf-meta"), QStringLiteral("sigmf-data")},
               [this](const QString& path) { showSpectrogram(path); });

  layOut();

  m_recorder = std::make_unique<Recorder>(m_ctx.session, *this, &m_ctx.image);

  connect(m_loadListButton, &QPushButton::clicked, this, &RecorderPage::loadList);
  connect(m_copyButton, &QPushButton::clicked, this, &RecorderPage::copyRecording);
  connect(m_uploadButton, &QPushButton::clicked, this, &RecorderPage::uploadFile);
  connect(m_decodeCheck, &QCheckBox::clicked, this, &RecorderPage::decodeToggled);
  connect(m_cancelButton, &QPushButton::clicked, this, &RecorderPage::cancelRunning);
  connect(m_recordingTable, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    m_recorder->selectRow(row);
    showRowKind();
  });
  connect(m_folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid() && m_dirsChanging == 0) setTargetFolder(m_dirs->filePath(current));
          });
  connect(m_fileList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.isValid()) showSpectrogram(m_files->filePath(current));
  });
  connect(&m_preview, &SpectrogramPreview::progress, this, [this](int percent) {
    m_throttle.set(m_spectrogramProgress, [this, percent] { setBarValue(m_spectrogramProgress, percent); });
  });
  connect(&m_preview, &SpectrogramPreview::finished, this, &RecorderPage::previewFinished);
  connect(&m_preview, &SpectrogramPreview::failed, this, [this](const QString&, const QString& why) {
    m_throttle.flush();
    m_spectrogramProgress->hide();
    m_spectrogramView->setPixmap({});
    m_spectrogramView->setText(tr("No spectrogram: %1").arg(why));
  });
  setTargetFolder(defaultUserFolder());
}

RecorderPage::~RecorderPage() {
  // The models (and their file information threads) go before the icons they ask for.
  delete m_files;
  delete m_dirs;
}

// The list, the copy options, the folder tree and its files side by side; the lists take the height and the
// tree and the files the width the window gives.
void RecorderPage::layOut() {
  for (QPushButton* b : {m_loadListButton, m_copyButton, m_uploadButton, m_cancelButton})
    b->setMinimumWidth(std::max(105, b->sizeHint().width()));
  // The lists are 300 high and the folder tree and files 240 and 216 wide where there is room; on a small
  // screen (1280 x 800 at a scale of 1.5) they give way before anything leaves the window.
  m_recordingTable->setMinimumSize(232, 150);
  m_recordingTable->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  m_copyProgress->setMinimumWidth(150);
  m_copyProgress->setFixedHeight(17);
  m_folderTree->setMinimumSize(kNarrowListWidth, kListHeight);
  m_fileList->setMinimumSize(kNarrowListWidth, kListHeight);
  m_spectrogramView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_spectrogramProgress->setFixedHeight(6);

  auto* options = new QVBoxLayout;
  options->setSpacing(8);
  options->addWidget(m_copyButton, 0, Qt::AlignLeft);
  options->addSpacing(4);
  options->addWidget(m_decodeCheck);
  options->addWidget(m_swapCheck);
  options->addWidget(m_sigmfCheck);
  // The type under the box it belongs to, indented like a check box's text.
  auto* sigmfRow = new QHBoxLayout;
  sigmfRow->addSpacing(20);
  sigmfRow->addWidget(m_sigmfType);
  sigmfRow->addStretch();
  options->addLayout(sigmfRow);
  options->addWidget(m_compressionLabel);
  options->addWidget(m_copyProgress);
  options->addSpacing(4);
  options->addWidget(m_cancelButton, 0, Qt::AlignLeft);
  options->addStretch();

  auto* preview = new QVBoxLayout;
  preview->setSpacing(2);
  preview->addWidget(m_spectrogramView);
  preview->addWidget(m_spectrogramProgress);
  preview->addWidget(m_spectrogramCaption);

  m_grid = new QGridLayout(this);
  m_grid->setContentsMargins(16, 16, 16, 8);
  m_grid->setHorizontalSpacing(12);
  m_grid->setVerticalSpacing(7);
  m_grid->addWidget(m_loadListButton, 0, 0, Qt::AlignLeft);
  m_grid->addWidget(m_recordingTable, 1, 0, 2, 1);
  m_grid->addLayout(options, 1, 1);
  m_previewBox = preview;
  m_grid->setRowStretch(1, 1);
  m_grid->setColumnStretch(2, 1);
  m_grid->setColumnStretch(3, 1);
  placeLists(false);
}

// Side by side, the folder tree and the files each take half of what the list and the copy options leave; on a
// narrow page (1280 x 800 at a scale of 1.5) that is too little to read a name, so there they stand one above the
// other, each as wide as both were, the files beside the spectrogram.
void RecorderPage::placeLists(bool stacked) {
  if (m_listsStacked == stacked && m_grid->indexOf(m_folderTree) >= 0) return;
  m_listsStacked = stacked;
  for (QWidget* w :
       {static_cast<QWidget*>(m_folderTree), static_cast<QWidget*>(m_fileList), static_cast<QWidget*>(m_uploadButton)})
    m_grid->removeWidget(w);
  if (m_grid->indexOf(m_previewBox) >= 0) {
    m_grid->removeItem(m_previewBox);
    m_previewBox->setParent(nullptr);  // a layout with a parent is not taken again
  }
  if (stacked) {
    // Upload File on the row of Load List, the tree beside the copy options, the files beside the spectrogram.
    m_grid->addWidget(m_uploadButton, 0, 2, 1, 2, Qt::AlignRight | Qt::AlignTop);
    m_grid->addWidget(m_folderTree, 1, 2, 1, 2);
    m_grid->addLayout(m_previewBox, 2, 1);
    m_grid->addWidget(m_fileList, 2, 2, 1, 2);
    m_fileList->setMinimumHeight(kStackedListHeight);
    // The spectrogram beside the files gives way first.
    m_folderTree->setMinimumWidth(kReadableListWidth);
    m_fileList->setMinimumWidth(kReadableListWidth);
  } else {
    m_grid->addWidget(m_folderTree, 0, 2, 2, 1);
    m_grid->addWidget(m_fileList, 0, 3, 2, 1);
    m_grid->addLayout(m_previewBox, 2, 1, 1, 2);
    m_grid->addWidget(m_uploadButton, 2, 3, Qt::AlignLeft | Qt::AlignBottom);
    m_fileList->setMinimumHeight(kListHeight);
    m_folderTree->setMinimumWidth(kNarrowListWidth);
    m_fileList->setMinimumWidth(kNarrowListWidth);
  }
}

int RecorderPage::sideBySideWidth() const {
  const QMargins m = m_grid->contentsMargins();
  int options = 0;
  for (QWidget* w :
       {static_cast<QWidget*>(m_copyButton), static_cast<QWidget*>(m_decodeCheck), static_cast<QWidget*>(m_swapCheck),
        static_cast<QWidget*>(m_sigmfCheck), static_cast<QWidget*>(m_compressionLabel),
        static_cast<QWidget*>(m_copyProgress), static_cast<QWidget*>(m_cancelButton)})
    options = std::max(options, std::max(w->minimumSizeHint().width(), w->minimumWidth()));
  return m.left() + m.right() + 3 * m_grid->horizontalSpacing() + m_recordingTable->minimumWidth() + options +
         2 * kReadableListWidth;
}

void RecorderPage::resizeEvent(QResizeEvent* event) {
  placeLists(event->size().width() < sideBySideWidth());
  QWidget::resizeEvent(event);
}

void RecorderPage::setTargetFolder(const QString& path) {
  const QString folder = fullPath(path);
  if (samePath(folder, m_folder)) return;
  m_folder = folder;
  const QModelIndex dirIndex = m_dirs->index(folder);
  if (dirIndex.isValid() && m_folderTree->currentIndex() != dirIndex) {
    m_folderTree->setCurrentIndex(dirIndex);
    m_folderTree->scrollTo(dirIndex);
  }
  m_fileList->setRootIndex(m_files->setRootPath(folder));
  // The preview belongs to a file of the list shown; another folder's file would be shown as if it were here.
  if (!m_previewPath.isEmpty() && !liesDirectlyIn(m_previewPath, folder)) clearSpectrogram();
}

void RecorderPage::clearSpectrogram() {
  m_preview.cancel();
  m_throttle.flush();
  m_previewPath.clear();
  m_spectrogramProgress->hide();
  m_spectrogramCaption->clear();
  m_spectrogramText.clear();
  m_spectrogramView->clearSpectrogram();
  m_spectrogramView->setPixmap({});
  m_spectrogramView->setText(tr("Choose a WAV file to see its spectrogram."));
}

QString RecorderPage::selectedFile() const {
  const QModelIndex i = m_fileList->currentIndex();
  if (!i.isValid() || !m_fileList->selectionModel()->isSelected(i)) return {};
  return m_files->filePath(i);
}

bool RecorderPage::selectFile(const QString& path) {
  const QModelIndex i = m_files->index(path);
  if (!i.isValid()) return false;
  m_fileList->setCurrentIndex(i);
  return true;
}

// The page's buttons come back before an operation's closing box: a click waiting by then must not start a
// second operation inside the first.
bool RecorderPage::startOperation() {
  if (m_operationRunning) return false;
  m_operationRunning = true;
  return true;
}

void RecorderPage::loadList() {
  if (!startOperation()) return;
  const auto done = qScopeGuard([this] { m_operationRunning = false; });
  const HistoryStamp stamp(tr("Load List"));
  const Result listed = m_recorder->loadList();
  m_ctx.addHistory(stamp.entry(listed));
  showRowKind();
  m_throttle.flush();
  if (!m_ctx.session.waitsAborted()) showResult(m_ctx.prompter, listed);
}

void RecorderPage::copyRecording() {
  if (!startOperation()) return;
  // Once the copy is over, the decode boxes follow the selected row again.
  const auto rowKind = qScopeGuard([this] { showRowKind(); });
  const auto done = qScopeGuard([this] { m_operationRunning = false; });
  Recorder::DownloadOptions o;
  o.row = std::max(0, m_recordingTable->currentRow());
  o.decode = m_decodeCheck->isChecked();
  o.swap = m_swapCheck->isChecked();
  o.folder = m_folder;
  if (m_sigmfCheck->isChecked() && m_sigmfCheck->isEnabled()) {
    SigmfInfo info;
    info.datatype = sigmfDatatype();
    o.sigmf = info;
  }
  DownloadResult copied;
  const HistoryStamp stamp(activityName(Activity::Download));
  {
    // The SigMF pair belongs to the copy: the window sees one activity for both.
    const RunningActivity copy = running(Activity::Download);
    // The rate shown belongs to this copy (none where it counts nothing), not to the one before.
    m_throttle.flush();
    m_compressionLabel->setText(tr("Compression Rate:"));
    const QString entry = m_recorder->entryAt(o.row);
    copied = m_recorder->copyRecording(o);
    // The header told what the recording holds: the next copy of this row says so before it starts.
    if (m_recorder->recordingPages() > 0 && !entry.isEmpty())
      m_copiedFormats.insert(entry, m_recorder->recordingFlags());
    // Nothing was saved: a bar part-way would say otherwise.
    if (copied.outcome == Outcome::Cancelled) setProgress(0);
    m_throttle.flush();
  }
  m_ctx.addHistory(stamp.entry(copied, copied.savedTo == SavedTo::File ? copied.path : QString()));
  // The boxes come once the copy, its SigMF pair included, has ended.
  if (m_ctx.session.waitsAborted()) return;
  showResult(m_ctx.prompter, copied);
  if (copied.sigmf == SigmfPair::Failed || copied.sigmf == SigmfPair::Cancelled)
    m_ctx.prompter.error(tr("SigMF not saved: %1").arg(copied.sigmfResult.message));
  // Only decoded audio has a spectrogram. The copy may have replaced a file of the same name: its preview is
  // made anew.
  if (!copied.ok() || copied.savedTo != SavedTo::File || !writesWavHeader(m_recorder->recordingFlags(), o.decode))
    return;
  showSpectrogram(copied.path, true);
  selectFile(copied.path);
}

SigmfDatatype RecorderPage::sigmfDatatype() const {
  return sigmfDatatypeFromName(m_sigmfType->currentData().toString()).value_or(kDefaultSigmfDatatype);
}

void RecorderPage::setSigmfDatatype(SigmfDatatype type) {
  m_sigmfType->setCurrentIndex(std::max(0, m_sigmfType->findData(sigmfDatatypeName(type))));
}

void RecorderPage::showSpectrogram(const QString& path, bool again) {
  if (!again && path == m_previewPath && (m_preview.running() || !m_spectrogramView->pixmap().isNull())) return;
  m_previewPath = path;
  m_spectrogramCaption->clear();
  m_spectrogramText.clear();
  m_spectrogramView->clearSpectrogram();
  m_spectrogramView->setPixmap({});
  if (!isWavPath(path) && !isSigmfPath(path)) {
    m_preview.cancel();
    m_spectrogramProgress->hide();
    m_spectrogramView->setText(tr("Choose a WAV file to see its spectrogram."));
    return;
  }
  m_spectrogramView->setText(tr("Computing the spectrogram ..."));
  setBarValue(m_spectrogramProgress, 0);
  m_spectrogramProgress->show();
  m_preview.start(path, std::max(m_spectrogramView->width(), kPreviewWidth), kPreviewHeight);
}

void RecorderPage::previewFinished(const SpectrogramPreview::Picture& picture) {
  m_throttle.flush();
  m_spectrogramProgress->hide();
  const QImage image(picture.plot.bits(), picture.plot.width(), picture.plot.height(), picture.plot.width() * 3,
                     QImage::Format_RGB888);
  m_spectrogramView->setPixmap(QPixmap::fromImage(image));
  const double half = picture.sampleRate / 2.0;
  // Numbers as the reader's language writes them, like the compression rate beside them.
  const QLocale l;
  const QString span = picture.centreHz ? tr("%1 to %2 MHz")
                                              .arg(l.toString((*picture.centreHz - half) / 1e6, 'f', 4),
                                                   l.toString((*picture.centreHz + half) / 1e6, 'f', 4))
                                        : tr("centre ±%1 kHz").arg(l.toString(half / 1e3, 'g', 6));
  m_spectrogramText = tr("%1, %2 s: frequency across, time down").arg(span, l.toString(picture.seconds, 'f', 2));
  m_spectrogramCaption->setText(m_spectrogramText);
  m_spectrogramView->setSpectrogram(picture.spectrogram, picture.centreHz, QFileInfo(picture.path).fileName());
}

void RecorderPage::uploadFile() {
  if (!startOperation()) return;
  const auto done = qScopeGuard([this] { m_operationRunning = false; });
  Result sent;
  const QString file = selectedFile();
  const HistoryStamp stamp(activityName(Activity::Upload));
  {
    const RunningActivity upload = running(Activity::Upload);
    // The rate belongs to the last copy, not to what is sent now.
    m_throttle.flush();
    m_compressionLabel->setText(tr("Compression Rate:"));
    sent = vkt::uploadFile(m_ctx.session, selectedFile(), *this);
    // The bar is set before each block goes out, so it ends short of full; a finished upload shows full.
    if (sent.ok()) setProgress(100);
    m_throttle.flush();
  }
  m_ctx.addHistory(stamp.entry(sent, file));
  // The box comes after the bar reached its end and Cancel went off.
  if (!m_ctx.session.waitsAborted()) showResult(m_ctx.prompter, sent);
}

RunningActivity RecorderPage::running(Activity a) {
  return {[this](Activity a, bool on) {
            m_cancelButton->setEnabled(on);
            Q_EMIT activityChanged(a, on);
          },
          a};
}

// The operation ends at its next step with its own "cancelled" message; a copy keeps the earlier file.
void RecorderPage::cancelRunning() { m_ctx.session.cancel(); }

void RecorderPage::decodeToggled() {
  m_decodeChoice = m_decodeCheck->isChecked();
  m_recorder->decodeToggled(m_decodeCheck->isChecked());
}

void RecorderPage::showRowKind() {
  const QString entry = m_recorder->entryAt(std::max(0, m_recordingTable->currentRow()));
  const auto known = m_copiedFormats.constFind(entry);
  // Raw words become the same .HEX file decoded or not (a text entry's become .TXT when decoded).
  const bool raw = !entry.isEmpty() && known != m_copiedFormats.constEnd() &&
                   recordingFormat(*known) == RecordingFormat::RawWords && typeCode(entry) != QLatin1String("T ");
  if (raw != m_rawRowShown) {
    m_rawRowShown = raw;
    m_decodeCheck->setChecked(raw ? false : m_decodeChoice);
    m_decodeCheck->setToolTip(raw ? tr("This recording holds raw data: it is saved as a .HEX file.") : QString());
  }
  // A running copy holds the boxes off until it ends.
  if (!m_operationRunning) setDecodeEnabled(true, m_decodeCheck->isChecked());
}

// Memory-slot files go through File > Open and File > Save on this page.
void RecorderPage::fileOpen() { Q_EMIT slotFileOpenRequested(); }

void RecorderPage::fileSave() { Q_EMIT slotFileSaveRequested(); }

void RecorderPage::listCleared() {
  m_pendingEntries.clear();
  m_recordingTable->clearContents();
  m_recordingTable->setRowCount(1);
  m_recordingTable->setCurrentCell(0, 0);
}

// An entry arrives with every exchange; a row added to the table costs several paints (rows, scroll bar,
// geometry), so the rows follow at the throttle's pace, the ones received meanwhile together.
void RecorderPage::entryAdded(int row, const QString& text) {
  m_pendingEntries.append({row, text});
  m_throttle.set(m_recordingTable, [this] { showPendingEntries(); });
}

void RecorderPage::showPendingEntries() {
  if (m_pendingEntries.isEmpty()) return;
  int rows = m_recordingTable->rowCount();
  for (const auto& [row, text] : m_pendingEntries) rows = std::max(rows, row + 1);
  m_recordingTable->setRowCount(rows);
  for (const auto& [row, text] : m_pendingEntries) m_recordingTable->setItem(row, 0, new QTableWidgetItem(text));
  m_pendingEntries.clear();
}

// A block arrives every few dozen microseconds: the bar and the rate follow at the throttle's pace.
void RecorderPage::setProgress(int percent) {
  // A bar that starts again is a new run (a copy, an upload, a SigMF pair after its copy): its rate is its own.
  if (percent < m_lastCopyPercent) m_copyNote->reset();
  m_lastCopyPercent = percent;
  m_throttle.set(m_copyProgress, [this, percent] { setBarValue(m_copyProgress, percent); });
}

void RecorderPage::measureBytes(qint64 done, qint64 total) {
  if (!m_copyNote->meter().started() || done < m_copyNote->meter().done())
    m_copyNote->start(total, 1, ProgressNote::Unit::Bytes);
  m_copyNote->setTotal(total);
  m_throttle.set(m_copyNote, [this, done] { m_copyNote->update(done); });
}

void RecorderPage::setCompressionText(const QString& text) {
  m_throttle.set(m_compressionLabel, [this, text] { m_compressionLabel->setText(text); });
}

// The buttons change as an operation starts and ends: its last values are shown with them.
void RecorderPage::setButtonsEnabled(bool enabled) {
  m_throttle.flush();
  // The operation is over once its buttons return (its closing box follows): nothing left to cancel.
  if (enabled) m_cancelButton->setEnabled(false);
  m_startGate.setOwn(m_uploadButton, enabled);
  m_startGate.setOwn(m_loadListButton, enabled);
  m_startGate.setOwn(m_copyButton, enabled);
}

void RecorderPage::setDecodeEnabled(bool decode, bool swap) {
  m_throttle.flush();
  // A raw row keeps its box off (and nothing that needs decoded audio can be chosen) when a copy ends.
  if (m_rawRowShown) decode = swap = false;
  m_decodeCheck->setEnabled(decode);
  m_swapCheck->setEnabled(swap);
  // SigMF needs decoded audio, as the channel order does.
  m_sigmfCheck->setEnabled(swap);
  m_sigmfType->setEnabled(swap);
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

// While an upload runs nothing on the page but Cancel can be used, and no other page can be chosen.
void RecorderPage::setUploadControlsEnabled(bool enabled) {
  setButtonsEnabled(enabled);
  if (!enabled) {
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (w == m_cancelButton || !w->isEnabled()) continue;
      w->setEnabled(false);
      m_heldOff << w;
    }
  } else {
    for (const QPointer<QWidget>& w : std::exchange(m_heldOff, {}))
      if (w) w->setEnabled(true);
  }
  Q_EMIT controlsEnabledChanged(enabled);
}

}  // namespace vkt
