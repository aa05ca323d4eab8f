/*
 * Builds a page of fixed positions without a layout and handles its few live controls. The level
 * buttons rewrite the level field's text, the Audio button refills the device box from the current
 * audio source, and grip moves arrive through the GripSink interface and shift the grip sideways.
 * The rules for the next level, the device choice and the grip's position come from helpers
 * outside the page; the page only applies their results to its widgets.
 */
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
  // The outline is drawn along the rectangle's right and bottom edge, one pixel beyond its size,
  // so a 100 x 100 widget draws a 99 x 99 ellipse to keep it from being clipped.
  p.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

SpectrumPage::SpectrumPage(const PageContext& context, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_audio(std::make_unique<SystemAudioDevices>()) {
  setObjectName(QStringLiteral("spectrumPage"));
  // Returns the widget so that the geometry can be set in the same statement; only QWidget's own
  // methods can follow, as the concrete type is lost.
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
  };

  m_spectrumView = new QLabel(this);
  named(m_spectrumView, "spectrumView")->setGeometry(8, 8, 793, 433);
  m_spectrumView->setScaledContents(true);
  m_sampleLabel = new QLabel(tr("Sample: 0"), this);
  named(m_sampleLabel, "sampleLabel")->setGeometry(816, 8, 150, 16);
  m_rateLabel = new QLabel(tr("Samplerate: 0"), this);
  named(m_rateLabel, "rateLabel")->setGeometry(816, 32, 150, 16);

  m_wheelShape = new CircleShape(QColor(192, 192, 192), this);
  // Has to come before the grip's placement, which reads this geometry: 840 + (100 - 20) / 2 puts
  // the grip's left edge at 880.
  named(m_wheelShape, "wheelShape")->setGeometry(840, 64, 100, 100);
  m_gripShape = new CircleShape(QColor(192, 192, 192), this);
  // At the top centre of the wheel.
  named(m_gripShape, "gripShape")
      ->setGeometry(m_wheelShape->x() + (m_wheelShape->width() - 20) / 2, m_wheelShape->y(), 20, 29);

  m_levelDownButton = new QPushButton(QStringLiteral("-"), this);
  named(m_levelDownButton, "levelDownButton")->setGeometry(832, 184, 25, 21);
  m_levelEdit = new QLineEdit(QStringLiteral("*.*"), this);
  // Read-only, so the layout's two-character limit never applies; QLineEdit would cut "*.*" with it.
  named(m_levelEdit, "levelEdit")->setGeometry(864, 184, 41, 21);
  m_levelEdit->setReadOnly(true);
  m_levelUpButton = new QPushButton(QStringLiteral("+"), this);
  named(m_levelUpButton, "levelUpButton")->setGeometry(912, 184, 25, 21);

  m_spectrumScroll = new QScrollBar(Qt::Horizontal, this);
  named(m_spectrumScroll, "spectrumScroll")->setGeometry(8, 448, 793, 17);
  m_spectrumScroll->setRange(0, 64575);
  m_spectrumScroll->setSingleStep(10);
  m_spectrumScroll->setPageStep(100);

  m_captureButton = new QPushButton(tr("Capture"), this);
  named(m_captureButton, "captureButton")->setGeometry(832, 224, 105, 25);
  m_endButton = new QPushButton(tr("Ende"), this);
  named(m_endButton, "endButton")->setGeometry(832, 256, 105, 25);
  m_endButton->setEnabled(false);
  m_measureCheck = new QCheckBox(tr("Spektrum mit Messgenauigkeit"), this);
  named(m_measureCheck, "measureCheck")->setGeometry(8, 472, 250, 17);

  m_audioButton = new QPushButton(tr("Audio"), this);
  named(m_audioButton, "audioButton")->setGeometry(832, 312, 105, 25);
  m_audioDeviceBox = new QComboBox(this);
  named(m_audioDeviceBox, "audioDeviceBox")->setGeometry(816, 344, 153, 21);
  // Looked up in the "Spectrum" context because the text is a shared constant; tr() would search
  // under this class's name.
  m_audioDeviceBox->addItem(QCoreApplication::translate("Spectrum", kNoAudioDeviceInitial));
  m_audioDeviceBox->setCurrentIndex(0);
  m_audioOkCheck = new QCheckBox(tr("Verwendung möglich"), this);
  named(m_audioOkCheck, "audioOkCheck")->setGeometry(816, 376, 153, 17);

  // The places are fixed; a control whose text needs more room than its place (in another language, with a
  // larger font) grows to the right and down.
  for (QWidget* c : std::initializer_list<QWidget*>{m_sampleLabel, m_rateLabel, m_captureButton, m_endButton,
                                                    m_measureCheck, m_audioButton, m_audioOkCheck})
    c->resize(c->size().expandedTo(c->sizeHint()));

  connect(m_levelDownButton, &QPushButton::clicked, this, &SpectrumPage::levelDown);
  connect(m_levelUpButton, &QPushButton::clicked, this, &SpectrumPage::levelUp);
  connect(m_audioButton, &QPushButton::clicked, this, &SpectrumPage::listAudioDevices);
}

// The field's text is itself the level's state: each click derives the next text from the one
// shown, starting from "*.*".
void SpectrumPage::levelDown() { m_levelEdit->setText(levelAfterMinus(m_levelEdit->text())); }

void SpectrumPage::levelUp() { m_levelEdit->setText(levelAfterPlus(m_levelEdit->text())); }

void SpectrumPage::listAudioDevices() {
  // The vkt:: is needed: inside the class the plain name finds this slot, which hides the free
  // function. m_audio must not be null here.
  const AudioChoice choice = vkt::listAudioDevices(*m_audio);
  // Emptied first, so that the initial entry goes and a second click does not list the devices
  // twice. The selection comes last because it is an index into the new items.
  m_audioDeviceBox->clear();
  m_audioDeviceBox->addItems(choice.items);
  m_audioDeviceBox->setCurrentIndex(choice.selected);
}

// Starts from the grip's present left edge, so successive moves add up; the height stays as the
// constructor set it.
void SpectrumPage::moveGripBy(std::uint16_t distance) {
  m_gripShape->move(gripLeftAfterMove(m_gripShape->x(), distance), m_gripShape->y());
}

}  // namespace vkt
