#include "app/displaypage.h"

#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "display/bmpfile.h"
#include "link/session.h"

namespace vkt {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  setColour(m_colour);
}

void ColourSwatch::setColour(const QColor& c) {
  m_colour = c;
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
}

void ColourSwatch::mouseReleaseEvent(QMouseEvent* event) {
  QFrame::mouseReleaseEvent(event);
  Q_EMIT released();
}

namespace {

// Holds the picture: as large as the picture where there is room, smaller with scroll bars on a small screen.
class PictureView : public QScrollArea {
 public:
  explicit PictureView(QWidget* parent) : QScrollArea(parent) {}
  QSize sizeHint() const override {
    const int f = 2 * frameWidth();
    return widget() ? widget()->size() + QSize(f, f) : QScrollArea::sizeHint();
  }
  QSize minimumSizeHint() const override { return {160, 120}; }
};

QSpinBox* makeField(QGridLayout* grid, const char* name, const QString& caption, AreaField f, int row, int col) {
  auto* parent = grid->parentWidget();
  auto* label = new QLabel(caption, parent);
  auto* box = new QSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setMinimumWidth(65);
  const FieldRange r = fieldRange(f);
  box->setRange(r.min, r.max);
  label->setBuddy(box);
  grid->addWidget(label, row, 2 * col);
  grid->addWidget(box, row, 2 * col + 1);
  return box;
}

}  // namespace

DisplayPage::DisplayPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_image(context.image) {
  setObjectName(QStringLiteral("displayPage"));
  // The picture shows the top-left part of the image, unscaled, in a control sized to the scan area; its
  // holder keeps the room of the whole image so the controls beside it stay put.
  auto* view = new PictureView(this);
  view->setObjectName(QStringLiteral("SB_Scan"));
  view->setFrameShape(QFrame::NoFrame);
  view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* picture = new QWidget;
  picture->setFixedSize(DisplayImage::kWidth, DisplayImage::kHeight);
  view->setWidget(picture);
  I_Scan = new QLabel(picture);
  I_Scan->setObjectName(QStringLiteral("I_Scan"));
  I_Scan->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  I_Scan->setGeometry(0, 0, DisplayImage::kWidth, DisplayImage::kHeight);

  GroupBox1 = new QGroupBox(tr("Area"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  // Two fields a row, and Scan beside Cancel: the page keeps every control on a screen of
  // 1280 x 800 at a scale of 1.5, where the picture beside it scrolls.
  auto* area = new QGridLayout(GroupBox1);
  area->setContentsMargins(10, 8, 8, 10);
  area->setVerticalSpacing(4);
  area->setHorizontalSpacing(6);
  SE_X = makeField(area, "SE_X", tr("X:"), AreaField::X, 0, 0);
  SE_Y = makeField(area, "SE_Y", tr("Y:"), AreaField::Y, 0, 1);
  SE_B = makeField(area, "SE_B", tr("W:"), AreaField::W, 1, 0);
  SE_H = makeField(area, "SE_H", tr("H:"), AreaField::H, 1, 1);
  area->setRowMinimumHeight(2, 6);

  auto radio = [this, area](const char* name, const QString& text, int row) {
    auto* b = new QRadioButton(text, GroupBox1);
    b->setObjectName(QLatin1String(name));
    area->addWidget(b, row, 0, 1, 4, Qt::AlignLeft);
    return b;
  };
  RB_GVGA = radio("RB_GVGA", tr("Full VGA"), 3);
  RB_GWVGA = radio("RB_GWVGA", tr("Full WVGA"), 4);
  RB_DVGA = radio("RB_DVGA", tr("Diagram VGA"), 5);
  RB_DWVGA = radio("RB_DWVGA", tr("Diagram WVGA"), 6);
  RB_GWVGA->setChecked(true);
  area->setRowMinimumHeight(7, 6);

  auto* frameLabel = new QLabel(tr("Frame:"), GroupBox1);
  S_Rahmen = new ColourSwatch(GroupBox1);
  S_Rahmen->setObjectName(QStringLiteral("S_Rahmen"));
  S_Rahmen->setFixedSize(25, 25);
  S_Rahmen->setColour(m_image.frameColour());
  auto* frameRow = new QHBoxLayout;
  frameRow->setSpacing(8);
  frameRow->addWidget(frameLabel);
  frameRow->addWidget(S_Rahmen);
  frameRow->addStretch();
  area->addLayout(frameRow, 8, 0, 1, 4);

  L_Spaltet = new QLabel(tr("Column:"), this);
  L_Spaltet->setObjectName(QStringLiteral("L_Spaltet"));
  L_Spalte = new QLabel(QStringLiteral("0"), this);
  L_Spalte->setObjectName(QStringLiteral("L_Spalte"));
  // Fixed room for the widest column number: the counter neither shifts the caption nor, as its text
  // changes, asks the page to lay itself out again.
  L_Spalte->setFixedSize(std::max(40, L_Spalte->fontMetrics().horizontalAdvance(QStringLiteral("0000"))),
                         L_Spalte->sizeHint().height());
  PB_Scan = new QProgressBar(this);
  PB_Scan->setObjectName(QStringLiteral("PB_Scan"));
  PB_Scan->setMinimumWidth(150);
  PB_Scan->setFixedHeight(17);
  PB_Scan->setRange(0, 100);
  PB_Scan->setValue(0);
  PB_Scan->setTextVisible(false);

  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(89);
    return b;
  };
  B_Dispcpy = button("B_Dispcpy", tr("Scan"));
  B_Abort = button("B_Abort", tr("Cancel"));
  B_Abort->setVisible(false);  // appears with the first scan
  // Hidden, it keeps its place, so "To Clipboard" does not move when it appears.
  QSizePolicy keep = B_Abort->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  B_Abort->setSizePolicy(keep);
  B_Clip = button("B_Clip", tr("To Clipboard"));

  auto* counter = new QHBoxLayout;
  counter->addStretch();
  counter->addWidget(L_Spaltet);
  counter->addWidget(L_Spalte);
  counter->addStretch();
  auto* scan = new QHBoxLayout;
  scan->setSpacing(8);
  scan->addStretch();
  scan->addWidget(B_Dispcpy);
  scan->addWidget(B_Abort);
  scan->addStretch();
  auto* side = new QVBoxLayout;
  side->setSpacing(6);
  side->addWidget(GroupBox1);
  side->addSpacing(6);
  side->addLayout(counter);
  side->addWidget(PB_Scan);
  side->addSpacing(8);
  side->addLayout(scan);
  side->addWidget(B_Clip, 0, Qt::AlignHCenter);
  side->addStretch();
  auto* page = new QHBoxLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(16);
  page->addWidget(view, 0, Qt::AlignTop | Qt::AlignLeft);
  page->addLayout(side);
  page->addStretch();

  chooseColour = [this](const QColor& current) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(current, this);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  chooseSaveFile = [this] {
    QFileDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("BMP"));
    if (!bitmapFolder.isEmpty()) d.setDirectory(bitmapFolder);
    d.setNameFilter(tr("Bilddatei *.BMP (*.BMP)"));
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };

  connect(SE_X, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::X, v); });
  connect(SE_Y, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::Y, v); });
  connect(SE_B, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::W, v); });
  connect(SE_H, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::H, v); });
  connect(RB_GVGA, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::FullVga); });
  connect(RB_GWVGA, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::FullWvga); });
  connect(RB_DVGA, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::DiagramVga); });
  connect(RB_DWVGA, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::DiagramWvga); });
  connect(S_Rahmen, &ColourSwatch::released, this, &DisplayPage::S_RahmenMouseUp);
  connect(B_Dispcpy, &QPushButton::clicked, this, &DisplayPage::B_DispcpyClick);
  connect(B_Abort, &QPushButton::clicked, this, &DisplayPage::B_AbortClick);
  connect(B_Clip, &QPushButton::clicked, this, &DisplayPage::B_ClipClick);

  showFields();
  refreshImage();
}

void DisplayPage::refreshImage() { I_Scan->setPixmap(QPixmap::fromImage(m_image.image())); }

void DisplayPage::showFields() {
  const ScanArea& a = m_fields.area();
  const std::pair<QSpinBox*, int> values[] = {{SE_X, a.x}, {SE_Y, a.y}, {SE_B, a.w}, {SE_H, a.h}};
  for (const auto& [box, v] : values) {
    const QSignalBlocker block(box);
    box->setValue(v);
  }
  I_Scan->resize(m_fields.controlSize());
}

void DisplayPage::fieldChanged(AreaField f, int value) {
  m_fields.set(f, value);
  showFields();
}

void DisplayPage::presetClicked(AreaPreset p) {
  m_fields.applyPreset(p);
  showFields();
}

void DisplayPage::restoreArea(AreaPreset preset, const ScanArea& a) {
  const std::pair<AreaPreset, QRadioButton*> buttons[] = {{AreaPreset::FullVga, RB_GVGA},
                                                          {AreaPreset::FullWvga, RB_GWVGA},
                                                          {AreaPreset::DiagramVga, RB_DVGA},
                                                          {AreaPreset::DiagramWvga, RB_DWVGA}};
  for (const auto& [p, b] : buttons)
    if (p == preset) b->setChecked(true);
  m_fields.selectPreset(preset);
  m_fields.setArea(a);
  showFields();
}

void DisplayPage::setFrameColour(const QColor& c) {
  S_Rahmen->setColour(c);
  m_image.setFrameColour(c);
  m_image.fillFrame();
  refreshImage();
}

void DisplayPage::S_RahmenMouseUp() {
  const std::optional<QColor> c = chooseColour(m_image.frameColour());
  if (!c) return;
  S_Rahmen->setColour(*c);
  m_image.setFrameColour(*c);
  const QSize control = m_fields.controlSize();
  m_image.fillControl(control.width(), control.height());
  refreshImage();
}

Result DisplayPage::B_DispcpyClick() {
  const RunningActivity scan([this](Activity a, bool on) { Q_EMIT activityChanged(a, on); }, Activity::Scan);
  return RunDisplayScan(m_ctx.session, m_image, m_fields.area(), *this);
}

void DisplayPage::B_AbortClick() { CancelDisplayScan(m_ctx.session); }

// A snapshot: the picture's QImage shares the pixels that later scans draw into and that go with the window.
void DisplayPage::B_ClipClick() { QGuiApplication::clipboard()->setImage(m_image.image().copy()); }

void DisplayPage::fileSave() {
  const QString path = chooseSaveFile();
  if (path.isEmpty()) return;
  bitmapFolder = QFileInfo(path).absolutePath();
  QString error;
  if (!saveBmpFile(m_image, path, &error)) m_ctx.prompter.error(error);
}

// A column arrives every few dozen microseconds: the counter and the bar follow at the throttle's pace.
void DisplayPage::setColumnCounter(int column) {
  m_throttle.set(L_Spalte, [this, column] { L_Spalte->setText(QString::number(column)); });
}

void DisplayPage::setProgress(int value) {
  m_throttle.set(PB_Scan, [this, value] { setBarValue(PB_Scan, value); });
}

void DisplayPage::setImageShown(bool shown) {
  m_throttle.flush();
  if (shown) refreshImage();
  I_Scan->setVisible(shown);
}

void DisplayPage::setScanRunning(bool running) {
  m_throttle.flush();
  B_Dispcpy->setEnabled(!running);
  B_Abort->setVisible(true);
  B_Abort->setEnabled(running);
}

}  // namespace vkt
