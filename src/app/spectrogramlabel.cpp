/*
 * Shows a spectrogram scaled to the label and turns pointer positions back into values.
 * setSpectrogram stores the data, centre frequency and title but not the picture, which has to be
 * set separately as the label's pixmap; a readout needs both. Mouse moves pass through readoutAt
 * to the readout signal and a tooltip, while a left click renders the stored data again at full
 * size for openFullSize.
 */
#include "app/spectrogramlabel.h"

#include <QDialog>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include "signal/spectrogrampoint.h"

namespace vkt {

namespace {

// Does not block: the dialog deletes itself on close. With 1920 x 1080 available, a 3000 x 600
// picture gets a 1732 x 604 window and scrolls.
void showFullSize(QWidget* parent, const QImage& picture, const QString& title) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QStringLiteral("spectrogramWindow"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(title);
  auto* view = new QScrollArea(dialog);
  auto* label = new QLabel(view);
  label->setPixmap(QPixmap::fromImage(picture));
  view->setWidget(label);
  view->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view);
  // As large as the picture, within the screen.
  dialog->resize(picture.size().boundedTo(parent->screen()->availableSize() * 9 / 10) + QSize(4, 4));
  dialog->show();
}

}  // namespace

SpectrogramLabel::SpectrogramLabel(QSize preferred, QWidget* parent) : QLabel(parent), m_preferred(preferred) {
  setScaledContents(true);
  // Without tracking, move events would come only while a button is held.
  setMouseTracking(true);
  openFullSize = [this](const QImage& picture, const QString& title) { showFullSize(window(), picture, title); };
}

void SpectrogramLabel::setSpectrogram(std::shared_ptr<const Spectrogram> s, std::optional<std::int64_t> centreHz,
                                      QString title) {
  m_spectrogram = std::move(s);
  m_centreHz = centreHz;
  m_title = std::move(title);
  setCursor(m_spectrogram ? Qt::CrossCursor : Qt::ArrowCursor);
  setToolTip(m_spectrogram ? tr("Point at the spectrogram to read frequency, time and level; click to open it "
                                "full size.")
                           : QString());
}

void SpectrogramLabel::clearSpectrogram() {
  setSpectrogram(nullptr, std::nullopt, {});
  Q_EMIT readout({});
}

// Positions are pixel centres as fractions of the label: at width 400, x = 0 gives 0.00125 and x =
// 399 gives 0.99875.
QString SpectrogramLabel::readoutAt(const QPoint& p) const {
  if (!m_spectrogram || pixmap().isNull() || width() <= 0 || height() <= 0) return {};
  // The picture fills the whole label (scaled contents).
  const auto point = spectrogramPointAt(*m_spectrogram, m_centreHz, (p.x() + 0.5) / width(), (p.y() + 0.5) / height());
  return point ? spectrogramPointText(*point, m_centreHz.has_value()) : QString();
}

QImage SpectrogramLabel::fullSizeImage() const {
  if (!m_spectrogram) return {};
  SpectrogramLabels labels;
  labels.title = m_title;
  labels.centreHz = m_centreHz;
  const PlotImage plot = renderSpectrogram(*m_spectrogram, labels);
  // The QImage only wraps plot's buffer, which ends with this function, so copy() takes the pixels
  // along. The row length is passed because QImage would otherwise assume rows padded to four
  // bytes: 304 instead of 303 at width 101.
  return QImage(plot.bits(), plot.width(), plot.height(), plot.width() * 3, QImage::Format_RGB888).copy();
}

void SpectrogramLabel::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  const QString text = readoutAt(event->position().toPoint());
  Q_EMIT readout(text);
  if (!text.isEmpty()) QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void SpectrogramLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // A press dragged off the label before its release opens nothing. An empty openFullSize is
  // skipped, since calling it would throw.
  if (event->button() == Qt::LeftButton && m_spectrogram && rect().contains(event->position().toPoint()) &&
      openFullSize)
    openFullSize(fullSizeImage(), m_title);
}

void SpectrogramLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  Q_EMIT readout({});
}

}  // namespace vkt
