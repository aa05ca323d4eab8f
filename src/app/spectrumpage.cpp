#include "app/spectrumpage.h"

#include <QCoreApplication>
#include <QPainter>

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

  I_Display = new QLabel(this);
  named(I_Display, "I_Display")->setGeometry(8, 8, 793, 433);
  I_Display->setScaledContents(true);
  L_Sample = new QLabel(tr("Sample: 0"), this);
  named(L_Sample, "L_Sample")->setGeometry(816, 8, 150, 16);
  L_Rate = new QLabel(tr("Samplerate: 0"), this);
  named(L_Rate, "L_Rate")->setGeometry(816, 32, 150, 16);

  S_Wheel = new CircleShape(QColor(192, 192, 192), this);
  named(S_Wheel, "S_Wheel")->setGeometry(840, 64, 100, 100);
  S_Grip = new CircleShape(QColor(192, 192, 192), this);
  // At the top centre of the wheel.
  named(S_Grip, "S_Grip")->setGeometry(S_Wheel->x() + (S_Wheel->width() - 20) / 2, S_Wheel->y(), 20, 29);

  B_Minus = new QPushButton(QStringLiteral("-"), this);
  named(B_Minus, "B_Minus")->setGeometry(832, 184, 25, 21);
  E_Ebene = new QLineEdit(QStringLiteral("*.*"), this);
  // Read-only, so the layout's two-character limit never applies; QLineEdit would cut "*.*" with it.
  named(E_Ebene, "E_Ebene")->setGeometry(864, 184, 41, 21);
  E_Ebene->setReadOnly(true);
  B_PLus = new QPushButton(QStringLiteral("+"), this);
  named(B_PLus, "B_PLus")->setGeometry(912, 184, 25, 21);

  SB_Display = new QScrollBar(Qt::Horizontal, this);
  named(SB_Display, "SB_Display")->setGeometry(8, 448, 793, 17);
  SB_Display->setRange(0, 64575);
  SB_Display->setSingleStep(10);
  SB_Display->setPageStep(100);

  B_Capture = new QPushButton(tr("Capture"), this);
  named(B_Capture, "B_Capture")->setGeometry(832, 224, 105, 25);
  B_End = new QPushButton(tr("Ende"), this);
  named(B_End, "B_End")->setGeometry(832, 256, 105, 25);
  B_End->setEnabled(false);
  CB_Mess = new QCheckBox(tr("Spektrum mit Messgenauigkeit"), this);
  named(CB_Mess, "CB_Mess")->setGeometry(8, 472, 250, 17);

  B_Audio = new QPushButton(tr("Audio"), this);
  named(B_Audio, "B_Audio")->setGeometry(832, 312, 105, 25);
  CB_Audio = new QComboBox(this);
  named(CB_Audio, "CB_Audio")->setGeometry(816, 344, 153, 21);
  CB_Audio->addItem(QCoreApplication::translate("Spectrum", kNoAudioDeviceInitial));
  CB_Audio->setCurrentIndex(0);
  CB_AOK = new QCheckBox(tr("Verwendung möglich"), this);
  named(CB_AOK, "CB_AOK")->setGeometry(816, 376, 153, 17);

  // The places are fixed; a control whose text needs more room than its place (in another language, with a
  // larger font) grows to the right and down.
  for (QWidget* c : std::initializer_list<QWidget*>{L_Sample, L_Rate, B_Capture, B_End, CB_Mess, B_Audio, CB_AOK})
    c->resize(c->size().expandedTo(c->sizeHint()));

  connect(B_Minus, &QPushButton::clicked, this, &SpectrumPage::B_MinusClick);
  connect(B_PLus, &QPushButton::clicked, this, &SpectrumPage::B_PLusClick);
  connect(B_Audio, &QPushButton::clicked, this, &SpectrumPage::B_AudioClick);
}

void SpectrumPage::B_MinusClick() { E_Ebene->setText(levelAfterMinus(E_Ebene->text())); }

void SpectrumPage::B_PLusClick() { E_Ebene->setText(levelAfterPlus(E_Ebene->text())); }

void SpectrumPage::B_AudioClick() {
  const AudioChoice choice = vkt::B_AudioClick(*m_audio);
  CB_Audio->clear();
  CB_Audio->addItems(choice.items);
  CB_Audio->setCurrentIndex(choice.selected);
}

void SpectrumPage::moveGripBy(std::uint16_t distance) {
  S_Grip->move(gripLeftAfterMove(S_Grip->x(), distance), S_Grip->y());
}

}  // namespace vkt
