#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <memory>

#include "app/filemenutarget.h"
#include "app/pagecontext.h"
#include "spectrum/grip.h"
#include "spectrum/spectrum.h"

namespace vkt {

// A filled circle (the layout's wheel and grip).
class CircleShape : public QWidget {
  Q_OBJECT
 public:
  CircleShape(const QColor& colour, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QColor m_colour;
};

// The Spectrum page (hidden): level buttons, the audio output device list and the grip that
// grip move records push to the right. Everything else on it is laid out and inert.
class SpectrumPage : public QWidget, public FileMenuTarget, public GripSink {
  Q_OBJECT
 public:
  explicit SpectrumPage(const PageContext& context, QWidget* parent = nullptr);

  // Where "Audio" takes the device names from; the platform's list unless a test puts in its own.
  void setAudioDeviceSource(std::unique_ptr<AudioDeviceSource> source) { m_audio = std::move(source); }

 private:
  // GripSink: the grip move record of the Recorder dispatch.
  void moveGripBy(std::uint16_t distance) override;

 private Q_SLOTS:
  void levelDown();
  void levelUp();
  void listAudioDevices();

 private:
  QLabel* m_spectrumView;
  QLabel* m_sampleLabel;
  QLabel* m_rateLabel;
  CircleShape* m_wheelShape;
  CircleShape* m_gripShape;
  QLineEdit* m_levelEdit;
  QPushButton* m_levelDownButton;
  QPushButton* m_levelUpButton;
  QScrollBar* m_spectrumScroll;
  QPushButton* m_captureButton;
  QPushButton* m_endButton;
  QCheckBox* m_measureCheck;
  QPushButton* m_audioButton;
  QComboBox* m_audioDeviceBox;
  QCheckBox* m_audioOkCheck;

  PageContext m_ctx;
  std::unique_ptr<AudioDeviceSource> m_audio;
};

}  // namespace vkt
