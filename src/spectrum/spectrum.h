#pragma once

#include <QString>
#include <QStringList>

namespace vkt {

// The level of levelEdit, stepped by "-" and "+" within 1..16. The field starts with "*.*"; a text
// that is not a level in that range steps to the nearest end, so the first press gives 1.
inline constexpr int kMinLevel = 1;
inline constexpr int kMaxLevel = 16;
QString levelAfterMinus(const QString& text);  // levelDown
QString levelAfterPlus(const QString& text);   // levelUp

// Where the names of the audio output devices come from: the platform (SystemAudioDevices, in src/app),
// or a fake in tests.
class AudioDeviceSource {
 public:
  virtual ~AudioDeviceSource() = default;
  virtual QStringList outputDeviceNames() const = 0;
};

// What "Audio" puts into audioDeviceBox: "kein Audio-Device", then the device names; the last device
// (or "kein Audio-Device" when there is none) is selected.
struct AudioChoice {
  QStringList items;
  int selected = 0;
};
AudioChoice listAudioDevices(const AudioDeviceSource& source);

// Translated where shown, in the context "Spectrum".
inline constexpr const char* kNoAudioDeviceInitial =
    QT_TRANSLATE_NOOP("Spectrum", "keine Audio-Device");                                           // the layout's item
inline constexpr const char* kNoAudioDevice = QT_TRANSLATE_NOOP("Spectrum", "kein Audio-Device");  // after "Audio"

}  // namespace vkt
