#include "app/spectrumpage.h"

#include <QCoreApplication>
#include <QPainter>

#include "app/systemaudiodevices.h"

namespace vkt {

CircleShape::CircleShape(const QColor& colour, QWidget* parent) : QWidget(parent), m_colour(colour) {}

void CircleShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  p.setBrush(m_colour);
  p.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

SpectrumPage::SpectrumPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_audio(std::make_unique<SystemAudioDevices>()) {
  setObjectName(QStringLiteral("spectrumPage"));
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };

  spectrumView = new QLabel(this);
  named(spectrumView, "spectrumView")->setGeometry(8, 8, 793, 433);
  spectrumView->setScaledContents(true);
  sampleLabel = new QLabel(tr("Sample: 0"), this);
  named(sampleLabel, "sampleLabel")->setGeometry(816, 8, 150, 16);
  rateLabel = new QLabel(tr("Samplerate: 0"), this);
  named(rateLabel, "rateLabel")->setGeometry(816, 32, 150, 16);

  wheelShape = new CircleShape(QColor(192, 192, 192), this);
  named(wheelShape, "wheelShape")->setGeometry(840, 64, 100, 100);
  gripShape = new CircleShape(QColor(192, 192, 192), this);
  // At the top centre of the wheel.
  named(gripShape, "gripShape")->setGeometry(wheelShape->x() + (wheelShape->width() - 20) / 2, wheelShape->y(), 20, 29);

  levelDownButton = new QPushButton(QStringLiteral("-"), this);
  named(levelDownButton, "levelDownButton")->setGeometry(832, 184, 25, 21);
  levelEdit = new QLineEdit(QStringLiteral("*.*"), this);
  // Read-only, so the layout's two-character limit never applies; QLineEdit would cut "*.*" with it.
  named(levelEdit, "levelEdit")->setGeometry(864, 184, 41, 21);
  levelEdit->setReadOnly(true);
  levelUpButton = new QPushButton(QStringLiteral("+"), this);
  named(levelUpButton, "levelUpButton")->setGeometry(912, 184, 25, 21);

  spectrumScroll = new QScrollBar(Qt::Horizontal, this);
  named(spectrumScroll, "spectrumScroll")->setGeometry(8, 448, 793, 17);
  spectrumScroll->setRange(0, 64575);
  spectrumScroll->setSingleStep(10);
  spectrumScroll->setPageStep(100);

  captureButton = new QPushButton(tr("Capture"), this);
  named(captureButton, "captureButton")->setGeometry(832, 224, 105, 25);
  endButton = new QPushButton(tr("Ende"), this);
  named(endButton, "endButton")->setGeometry(832, 256, 105, 25);
  endButton->setEnabled(false);
  measureCheck = new QCheckBox(tr("Spektrum mit Messgenauigkeit"), this);
  named(measureCheck, "measureCheck")->setGeometry(8, 472, 250, 17);

  audioButton = new QPushButton(tr("Audio"), this);
  named(audioButton, "audioButton")->setGeometry(832, 312, 105, 25);
  audioDeviceBox = new QComboBox(this);
  named(audioDeviceBox, "audioDeviceBox")->setGeometry(816, 344, 153, 21);
  audioDeviceBox->addItem(QCoreApplication::translate("Spectrum", kNoAudioDeviceInitial));
  audioDeviceBox->setCurrentIndex(0);
  audioOkCheck = new QCheckBox(tr("Verwendung möglich"), this);
  named(audioOkCheck, "audioOkCheck")->setGeometry(816, 376, 153, 17);

  // The places are fixed; a control whose text needs more room than its place (in another language, with a
  // larger font) grows to the right and down.
  for (QWidget* c : std::initializer_list<QWidget*>{sampleLabel, rateLabel, captureButton, endButton, measureCheck, audioButton, audioOkCheck})
    c->resize(c->size().expandedTo(c->sizeHint()));

  connect(levelDownButton, &QPushButton::clicked, this, &SpectrumPage::levelDown);
  connect(levelUpButton, &QPushButton::clicked, this, &SpectrumPage::levelUp);
  connect(audioButton, &QPushButton::clicked, this, &SpectrumPage::listAudioDevices);
}

void SpectrumPage::levelDown() { levelEdit->setText(levelAfterMinus(levelEdit->text())); }

void SpectrumPage::levelUp() { levelEdit->setText(levelAfterPlus(levelEdit->text())); }

void SpectrumPage::listAudioDevices() {
  const AudioChoice choice = vkt::listAudioDevices(*m_audio);
  audioDeviceBox->clear();
  audioDeviceBox->addItems(choice.items);
  audioDeviceBox->setCurrentIndex(choice.selected);
}

void SpectrumPage::moveGripBy(std::uint16_t distance) {
  gripShape->move(gripLeftAfterMove(gripShape->x(), distance), gripShape->y());
}

}  // namespace vkt
