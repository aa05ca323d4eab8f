#include "app/displaypage.h"

#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <algorithm>

#include "common/userfolders.h"
#include "display/bmpfile.h"
#include "link/session.h"

namespace vkt {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::Box);
  setFocusPolicy(Qt::StrongFocus);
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

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Enter:
    case Qt::Key_Return:
      if (!event->isAutoRepeat()) Q_EMIT released();
      event->accept();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

// With the keyboard focus, a focus rectangle inside the frame, as buttons show it.
void ColourSwatch::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.rect = contentsRect().adjusted(2, 2, -2, -2);
  option.backgroundColor = m_colour;
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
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
    : QWidget(parent), m_liveScreen(context.session, context.image), m_ctx(context), m_image(context.image) {
  setObjectName(QStringLiteral("displayPage"));
  // The picture shows the top-left part of the image, unscaled, in a control sized to the scan area; its
  // holder keeps the room of the whole image so the controls beside it stay put.
  auto* view = new PictureView(this);
  view->setObjectName(QStringLiteral("scanScroll"));
  view->setFrameShape(QFrame::NoFrame);
  view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  auto* picture = new QWidget;
  picture->setFixedSize(DisplayImage::kWidth, DisplayImage::kHeight);
  view->setWidget(picture);
  m_scanImage = new QLabel(picture);
  m_scanImage->setObjectName(QStringLiteral("scanImage"));
  m_scanImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_scanImage->setGeometry(0, 0, DisplayImage::kWidth, DisplayImage::kHeight);

  m_areaGroup = new QGroupBox(tr("Area"), this);
  m_areaGroup->setObjectName(QStringLiteral("areaGroup"));
  // Two fields a row, and Scan beside Cancel: the page keeps every control on a screen of
  // 1280 x 800 at a scale of 1.5, where the picture beside it scrolls.
  auto* area = new QGridLayout(m_areaGroup);
  area->setContentsMargins(10, 4, 8, 6);
  area->setVerticalSpacing(2);
  area->setHorizontalSpacing(6);
  m_xField = makeField(area, "xField", tr("X:"), AreaField::X, 0, 0);
  m_yField = makeField(area, "yField", tr("Y:"), AreaField::Y, 0, 1);
  m_widthField = makeField(area, "widthField", tr("W:"), AreaField::W, 1, 0);
  m_heightField = makeField(area, "heightField", tr("H:"), AreaField::H, 1, 1);
  area->setRowMinimumHeight(2, 6);

  auto radio = [this, area](const char* name, const QString& text, int row) {
    auto* b = new QRadioButton(text, m_areaGroup);
    b->setObjectName(QLatin1String(name));
    area->addWidget(b, row, 0, 1, 4, Qt::AlignLeft);
    return b;
  };
  m_gvgaRadio = radio("gvgaRadio", tr("Full VGA"), 3);
  m_gwvgaRadio = radio("gwvgaRadio", tr("Full WVGA"), 4);
  m_dvgaRadio = radio("dvgaRadio", tr("Diagram VGA"), 5);
  m_dwvgaRadio = radio("dwvgaRadio", tr("Diagram WVGA"), 6);
  m_gwvgaRadio->setChecked(true);
  area->setRowMinimumHeight(7, 6);

  auto* frameLabel = new QLabel(tr("Frame:"), m_areaGroup);
  m_frameSwatch = new ColourSwatch(m_areaGroup);
  m_frameSwatch->setObjectName(QStringLiteral("frameSwatch"));
  m_frameSwatch->setAccessibleName(tr("Frame colour"));
  frameLabel->setBuddy(m_frameSwatch);
  m_frameSwatch->setFixedSize(25, 25);
  m_frameSwatch->setColour(m_image.frameColour());
  auto* frameRow = new QHBoxLayout;
  frameRow->setSpacing(8);
  frameRow->addWidget(frameLabel);
  frameRow->addWidget(m_frameSwatch);
  frameRow->addStretch();
  area->addLayout(frameRow, 8, 0, 1, 4);

  m_scanColumnCaption = new QLabel(tr("Column:"), this);
  m_scanColumnCaption->setObjectName(QStringLiteral("scanColumnCaption"));
  m_scanColumnLabel = new QLabel(QStringLiteral("0"), this);
  m_scanColumnLabel->setObjectName(QStringLiteral("scanColumnLabel"));
  // Fixed room for the widest column number: the counter neither shifts the caption nor, as its text
  // changes, asks the page to lay itself out again.
  m_scanColumnLabel->setFixedSize(
      std::max(40, m_scanColumnLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000"))),
      m_scanColumnLabel->sizeHint().height());
  m_scanProgressBar = new QProgressBar(this);
  m_scanProgressBar->setObjectName(QStringLiteral("scanProgressBar"));
  m_scanProgressBar->setMinimumWidth(150);
  m_scanProgressBar->setFixedHeight(17);
  m_scanProgressBar->setRange(0, 100);
  m_scanProgressBar->setValue(0);
  m_scanProgressBar->setTextVisible(false);
  // Columns, rate and time left in the bar itself: the page has no room for another line on a small screen.
  m_scanNote = new ProgressNote(this);
  m_scanNote->hide();
  m_scanNote->setAmountShown(false);  // the column counter above says it
  m_scanNote->setShowIn([this](const QString& text) {
    m_scanProgressBar->setFormat(text);
    m_scanProgressBar->setTextVisible(!text.isEmpty());
  });
  QFont small = m_scanProgressBar->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  m_scanProgressBar->setFont(small);

  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(89);
    return b;
  };
  m_scanButton = button("scanButton", tr("Scan"));
  m_abortButton = button("abortButton", tr("Cancel"));
  m_abortButton->setVisible(false);  // appears with the first scan
  // Hidden, it keeps its place, so "To Clipboard" does not move when it appears.
  QSizePolicy keep = m_abortButton->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  m_abortButton->setSizePolicy(keep);
  m_clipboardButton = button("clipboardButton", tr("To Clipboard"));
  m_clipboardNote = new QLabel(tr("Picture copied to the clipboard."), this);
  m_clipboardNote->setObjectName(QStringLiteral("clipboardNote"));
  m_clipboardNote->setAlignment(Qt::AlignHCenter);
  m_clipboardNote->setWordWrap(true);
  // Hidden, it takes no room (the page fits a small screen); shown, it takes room from the stretch below it, so
  // nothing above it moves.
  m_clipboardNote->setVisible(false);
  m_live = new LiveControls(this);
  m_live->setFont(small);

  auto* counter = new QHBoxLayout;
  counter->addStretch();
  counter->addWidget(m_scanColumnCaption);
  counter->addWidget(m_scanColumnLabel);
  counter->addStretch();
  auto* scan = new QHBoxLayout;
  scan->setSpacing(8);
  scan->addStretch();
  scan->addWidget(m_scanButton);
  scan->addWidget(m_abortButton);
  scan->addStretch();
  auto* side = new QVBoxLayout;
  side->setSpacing(5);
  side->addWidget(m_areaGroup);
  side->addSpacing(2);
  side->addLayout(counter);
  side->addWidget(m_scanProgressBar);
  side->addSpacing(2);
  side->addLayout(scan);
  side->addWidget(m_live);
  side->addWidget(m_clipboardButton, 0, Qt::AlignHCenter);
  side->addWidget(m_clipboardNote);
  side->addStretch();
  auto* page = new QHBoxLayout(this);
  page->setContentsMargins(8, 8, 8, 8);
  page->setSpacing(16);
  page->addWidget(view, 0, Qt::AlignTop | Qt::AlignLeft);
  page->addLayout(side);
  page->addStretch();

  m_chooseColour = [this](const QColor& current) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(current, this);
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  m_chooseSaveFile = [this] {
    QFileDialog d(this);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QStringLiteral("BMP"));
    d.setDirectory(m_bitmapFolder.isEmpty() ? defaultUserFolder() : m_bitmapFolder);
    d.setNameFilter(tr("Bilddatei (*.BMP)"));
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
  };

  connect(m_xField, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::X, v); });
  connect(m_yField, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::Y, v); });
  connect(m_widthField, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::W, v); });
  connect(m_heightField, &QSpinBox::valueChanged, this, [this](int v) { fieldChanged(AreaField::H, v); });
  connect(m_gvgaRadio, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::FullVga); });
  connect(m_gwvgaRadio, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::FullWvga); });
  connect(m_dvgaRadio, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::DiagramVga); });
  connect(m_dwvgaRadio, &QRadioButton::clicked, this, [this] { presetClicked(AreaPreset::DiagramWvga); });
  for (QRadioButton* b : {m_gvgaRadio, m_gwvgaRadio, m_dvgaRadio, m_dwvgaRadio})
    connect(b, &QRadioButton::toggled, this, &DisplayPage::fixPresetFocus);
  connect(m_frameSwatch, &ColourSwatch::released, this, &DisplayPage::chooseFrameColour);
  connect(m_scanButton, &QPushButton::clicked, this, &DisplayPage::startScan);
  connect(m_abortButton, &QPushButton::clicked, this, &DisplayPage::abortScan);
  connect(m_live, &LiveControls::liveToggled, this, [this](bool on) {
    if (on)
      startLive();
    else
      stopLive();
  });
  connect(m_live, &LiveControls::recordingChanged, this, [this] { m_liveScreen.restartNumbering(); });
  // While the live screen runs, its bar says how many pictures it took rather than one picture's rate.
  connect(m_live, &LiveControls::countChanged, this, [this](const QString& text) {
    if (!m_liveScreen.running()) return;
    m_scanProgressBar->setFormat(text);
    m_scanProgressBar->setTextVisible(!text.isEmpty());
  });
  connect(m_clipboardButton, &QPushButton::clicked, this, &DisplayPage::copyToClipboard);

  showFields();
  fixPresetFocus();
  refreshImage();
}

// The clipboard keeps the picture as it was copied: once the picture changes, the note no longer holds.
void DisplayPage::refreshImage() {
  m_scanImage->setPixmap(QPixmap::fromImage(m_image.image()));
  m_clipboardNote->setVisible(false);
}

QRadioButton* DisplayPage::presetButton(AreaPreset p) const {
  switch (p) {
    case AreaPreset::FullVga:
      return m_gvgaRadio;
    case AreaPreset::FullWvga:
      return m_gwvgaRadio;
    case AreaPreset::DiagramVga:
      return m_dvgaRadio;
    case AreaPreset::DiagramWvga:
      break;
  }
  return m_dwvgaRadio;
}

void DisplayPage::showPresetTick() {
  AreaFields presetOnly;
  presetOnly.applyPreset(m_fields.preset());
  QRadioButton* own = presetButton(m_fields.preset());
  if (presetOnly.area() == m_fields.area()) {
    own->setChecked(true);
  } else if (own->isChecked()) {
    // The buttons untick each other: none is ticked only while they do not.
    own->setAutoExclusive(false);
    own->setChecked(false);
    own->setAutoExclusive(true);
  }
  fixPresetFocus();
}

void DisplayPage::fixPresetFocus() {
  QRadioButton* const buttons[] = {m_gvgaRadio, m_gwvgaRadio, m_dvgaRadio, m_dwvgaRadio};
  QRadioButton* entry = presetButton(m_fields.preset());
  for (QRadioButton* b : buttons)
    if (b->isChecked()) entry = b;
  for (QRadioButton* b : buttons) b->setFocusPolicy(b == entry ? Qt::StrongFocus : Qt::ClickFocus);
}

void DisplayPage::showFields() {
  const ScanArea& a = m_fields.area();
  const std::pair<QSpinBox*, int> values[] = {
      {m_xField, a.x}, {m_yField, a.y}, {m_widthField, a.w}, {m_heightField, a.h}};
  for (const auto& [box, v] : values) {
    const QSignalBlocker block(box);
    box->setValue(v);
  }
  m_scanImage->resize(m_fields.controlSize());
}

void DisplayPage::fieldChanged(AreaField f, int value) {
  m_fields.set(f, value);
  showFields();
  showPresetTick();
}

void DisplayPage::presetClicked(AreaPreset p) {
  m_fields.applyPreset(p);
  showFields();
  showPresetTick();
}

void DisplayPage::restoreArea(AreaPreset preset, const ScanArea& a) {
  presetButton(preset)->setChecked(true);
  m_fields.selectPreset(preset);
  m_fields.setArea(a);
  showFields();
  showPresetTick();
}

void DisplayPage::setFrameColour(const QColor& c) {
  m_frameSwatch->setColour(c);
  m_image.setFrameColour(c);
  m_image.fillFrame();
  refreshImage();
}

void DisplayPage::chooseFrameColour() {
  const std::optional<QColor> c = m_chooseColour(m_image.frameColour());
  if (!c) return;
  m_frameSwatch->setColour(*c);
  m_image.setFrameColour(*c);
  const QSize control = m_fields.controlSize();
  m_image.fillControl(control.width(), control.height());
  refreshImage();
}

Result DisplayPage::startScan() {
  // The Scan button comes back before the scan's closing box; a click waiting by then must not start a second
  // scan inside the first.
  if (m_scanRunning) return {Outcome::Failed, QString()};
  m_scanRunning = true;
  const auto done = qScopeGuard([this] { m_scanRunning = false; });
  Result result;
  const HistoryStamp stamp(activityName(Activity::Scan));
  {
    const RunningActivity scan([this](Activity a, bool on) { Q_EMIT activityChanged(a, on); }, Activity::Scan);
    result = runDisplayScan(m_ctx.session, m_image, m_fields.area(), *this);
  }
  m_ctx.addHistory(stamp.entry(result));
  // The box comes once the scan has ended (a close question about it has gone by then).
  if (!m_ctx.session.waitsAborted()) showResult(m_ctx.prompter, result);
  return result;
}

Result DisplayPage::startLive() {
  if (m_scanRunning) {
    m_live->setRunning(false);
    return {Outcome::Failed, QString()};
  }
  m_scanRunning = true;
  const auto done = qScopeGuard([this] { m_scanRunning = false; });
  Result result;
  const HistoryStamp stamp(activityName(Activity::LiveScreen));
  {
    const RunningActivity live([this](Activity a, bool on) { Q_EMIT activityChanged(a, on); }, Activity::LiveScreen);
    m_live->setRunning(true);
    m_startGate.setOwn(m_scanButton, false);
    m_abortButton->setVisible(true);
    m_abortButton->setEnabled(true);
    int shownWidth = 0;  // of the last complete picture
    LiveScreen::Options o;
    o.area = [this] { return m_fields.area(); };
    o.pauseMs = [this] { return m_live->pauseMs(); };
    o.record = [this] { return m_live->recording(); };
    o.pictureShown = [this, &shownWidth] {
      shownWidth = m_fields.area().w;
      m_throttle.flush();
      refreshImage();
      m_live->pictureTaken(m_live->recording() ? m_liveScreen.lastFile() : QString());
    };
    result = m_liveScreen.run(m_liveView, o);
    m_throttle.flush();
    // A picture cut short is not shown: the counter and the bar are those of the picture that is.
    if (shownWidth > 0) {
      m_scanColumnLabel->setText(QString::number(shownWidth));
      setBarValue(m_scanProgressBar, 100);
    }
    m_live->setRunning(false);
    m_startGate.setOwn(m_scanButton, true);
    m_abortButton->setEnabled(false);
  }
  const QString file = m_liveScreen.lastFile();
  m_ctx.addHistory(stamp.entry(result, file));
  // Stopped as asked, it shows no box: the History and the status strip say how many pictures it took. A failure
  // says so in its box, as a scan's would.
  if (!result.ok() && !m_ctx.session.waitsAborted()) showResult(m_ctx.prompter, result);
  return result;
}

void DisplayPage::stopLive() { m_liveScreen.stop(); }

void DisplayPage::abortScan() {
  if (m_liveScreen.running())
    m_liveScreen.stop();
  else
    cancelDisplayScan(m_ctx.session);
}

// A snapshot: the picture's QImage shares the pixels that later scans draw into and that go with the window.
void DisplayPage::copyToClipboard() {
  QGuiApplication::clipboard()->setImage(m_image.image().copy());
  m_clipboardNote->setVisible(true);
}

void DisplayPage::fileSave() {
  const QString path = m_chooseSaveFile();
  if (path.isEmpty()) return;
  QString error;
  // Remembered only once a file was saved there: a folder that cannot take one (or whose listing blocks, as
  // /proc does) would otherwise be where the next dialog opens.
  const HistoryStamp stamp(tr("Bitmap saved"));
  if (saveBmpFile(m_image, path, &error)) {
    m_bitmapFolder = QFileInfo(path).absolutePath();
    m_ctx.addHistory(stamp.entry(Result::success(QDir::toNativeSeparators(path)), path));
  } else {
    m_ctx.prompter.error(error);
    m_ctx.addHistory(stamp.entry({Outcome::FileError, error}, path));
  }
}

// A column arrives every few dozen microseconds: the counter and the bar follow at the throttle's pace.
void DisplayPage::setColumnCounter(int column) {
  m_throttle.set(m_scanColumnLabel, [this, column] { m_scanColumnLabel->setText(QString::number(column)); });
  // Column 0 starts the scan (or the receiver's word that it accepted it).
  const ScanArea& a = m_fields.area();
  if (m_liveScreen.running()) return;
  if (column == 0)
    m_scanNote->start(a.w, expectedColumnLength(a.h), ProgressNote::Unit::Columns);
  else
    m_throttle.set(m_scanNote, [this, column] { m_scanNote->update(column); });
}

void DisplayPage::setProgress(int value) {
  m_throttle.set(m_scanProgressBar, [this, value] { setBarValue(m_scanProgressBar, value); });
}

void DisplayPage::setImageShown(bool shown) {
  m_throttle.flush();
  if (shown) refreshImage();
  m_scanImage->setVisible(shown);
}

void DisplayPage::setScanRunning(bool running) {
  m_throttle.flush();
  m_startGate.setOwn(m_scanButton, !running);
  m_abortButton->setVisible(true);
  m_abortButton->setEnabled(running);
}

}  // namespace vkt
