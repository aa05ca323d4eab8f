#pragma once

#include "spectrum/spectrum.h"

namespace vkt {

// The system's audio outputs, in the platform's order. Only the window lists them, so this part of the
// spectrum page lives here: vktctl, which links the spectrum folder for the grip, stays without Qt Multimedia.
class SystemAudioDevices : public AudioDeviceSource {
 public:
  QStringList outputDeviceNames() const override;
};

}  // namespace vkt
