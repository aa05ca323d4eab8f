/*
 * Reads the names of the audio outputs anew on each call, through waveOut on Windows and Qt
 * Multimedia elsewhere.
 */
#include "app/systemaudiodevices.h"

#if defined(Q_OS_WIN)
// mmsystem.h needs windows.h before it.
#include <windows.h>

#include <mmsystem.h>
#else
#include <QAudioDevice>
#include <QMediaDevices>
#endif

namespace vkt {

QStringList SystemAudioDevices::outputDeviceNames() const {
  QStringList names;
#if defined(Q_OS_WIN)
  const UINT count = waveOutGetNumDevs();
  for (UINT i = 0; i < count; ++i) {
    WAVEOUTCAPSW caps{};
    // A device whose capabilities cannot be read is left out, so a list position need not equal
    // its waveOut number.
    if (waveOutGetDevCapsW(i, &caps, sizeof caps) == MMSYSERR_NOERROR) names << QString::fromWCharArray(caps.szPname);
  }
#else
  for (const QAudioDevice& d : QMediaDevices::audioOutputs()) names << d.description();
#endif
  return names;
}

}  // namespace vkt
