#include "app/displaypage.h"

#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>

#include "app/mainwindow.h"
#include "display/bmpfile.h"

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

QSpinBox* makeField(QWidget* parent, const char* name, const QString& caption, AreaField f, int y) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(10, y + 6, 30, 17);
  auto* box = new QSpinBox(parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(48, y, 65, 30);
  const FieldRange r = fieldRange(f);
  box->setRange(r.min, r.max);
  label->setBuddy(box);
  return box;
}

}  // namespace

DisplayPage::DisplayPage(TFMain& main, QWidget* parent) : QWidget(parent), m_main(main), m_image(main.displayImage()) {
  setObjectName(QStringLiteral("TS_Dispcpy"));
  I_Scan = new QLabel(this);
  I_Scan->setObjectName(QStringLiteral("I_Scan"));
  I_Scan->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the top-left part of the picture, unscaled
  I_Scan->setGeometry(8, 8, DisplayImage::kWidth, DisplayImage::kHeight);

  GroupBox1 = new QGroupBox(tr("Area"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(832, 8, 129, 305);
  SE_X = makeField(GroupBox1, "SE_X", tr("X:"), AreaField::X, 22);
  SE_Y = makeField(GroupBox1, "SE_Y", tr("Y:"), AreaField::Y, 56);
  SE_B = makeField(GroupBox1, "SE_B", tr("W:"), AreaField::W, 90);
  SE_H = makeField(GroupBox1, "SE_H", tr("H:"), AreaField::H, 124);

  auto radio = [this](const char* name, const QString& text, int y) {
    auto* b = new QRadioButton(text, GroupBox1);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(10, y, 112, 19);
    return b;
  };
  RB_GVGA = radio("RB_GVGA", tr("Full VGA"), 162);
  RB_GWVGA = radio("RB_GWVGA", tr("Full WVGA"), 184);
  RB_DVGA = radio("RB_DVGA", tr("Diagram VGA"), 206);
  RB_DWVGA = radio("RB_DWVGA", tr("Diagram WVGA"), 228);
  RB_GWVGA->setChecked(true);

  auto* frameLabel = new QLabel(tr("Frame:"), GroupBox1);
  frameLabel->setGeometry(10, 266, 50, 17);
  S_Rahmen = new ColourSwatch(GroupBox1);
  S_Rahmen->setObjectName(QStringLiteral("S_Rahmen"));
  S_Rahmen->setGeometry(64, 262, 25, 25);
  S_Rahmen->setColour(m_image.frameColour());

  L_Spaltet = new QLabel(tr("Column:"), this);
  L_Spaltet->setObjectName(QStringLiteral("L_Spaltet"));
  L_Spaltet->setGeometry(856, 332, 55, 17);
  L_Spalte = new QLabel(QStringLiteral("0"), this);
  L_Spalte->setObjectName(QStringLiteral("L_Spalte"));
  L_Spalte->setGeometry(915, 332, 40, 17);
  PB_Scan = new QProgressBar(this);
  PB_Scan->setObjectName(QStringLiteral("PB_Scan"));
  PB_Scan->setGeometry(824, 360, 150, 17);
  PB_Scan->setRange(0, 100);
  PB_Scan->setValue(0);
  PB_Scan->setTextVisible(false);

  auto button = [this](const char* name, const QString& text, int y) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(856, y, 89, 25);
    return b;
  };
  B_Dispcpy = button("B_Dispcpy", tr("Scan"), 392);
  B_Abort = button("B_Abort", tr("Cancel"), 424);
  B_Abort->setVisible(false);  // appears with the first scan
  B_Clip = button("B_Clip", tr("To Clipboard"), 464);

  chooseColour = [this](const QColor& current) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(current, this);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  chooseSaveFile = [this] {
    QFileDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("BMP"));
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

void DisplayPage::S_RahmenMouseUp() {
  const std::optional<QColor> c = chooseColour(m_image.frameColour());
  if (!c) return;
  S_Rahmen->setColour(*c);
  m_image.setFrameColour(*c);
  const QSize control = m_fields.controlSize();
  m_image.fillControl(control.width(), control.height());
  refreshImage();
}

void DisplayPage::B_DispcpyClick() { RunDisplayScan(m_main.session(), m_image, m_fields.area(), *this); }

void DisplayPage::B_AbortClick() { CancelDisplayScan(m_main.session()); }

void DisplayPage::B_ClipClick() { QGuiApplication::clipboard()->setImage(m_image.image()); }

void DisplayPage::fileSave() {
  const QString path = chooseSaveFile();
  if (path.isEmpty()) return;
  QString error;
  if (!saveBmpFile(m_image, path, &error)) m_main.prompter().error(error);
}

void DisplayPage::setColumnCounter(int column) { L_Spalte->setText(QString::number(column)); }

void DisplayPage::setProgress(int value) { PB_Scan->setValue(value); }

void DisplayPage::setImageShown(bool shown) {
  if (shown) refreshImage();
  I_Scan->setVisible(shown);
}

void DisplayPage::setScanRunning(bool running) {
  B_Dispcpy->setEnabled(!running);
  B_Abort->setVisible(true);
  B_Abort->setEnabled(running);
}

}  // namespace vkt
