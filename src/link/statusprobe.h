#pragma once

#include "link/session.h"

namespace vkt {

// What the status probe shows: the two status boxes, the update group and the "Synchronize" button.
class ProbeView {
 public:
  virtual ~ProbeView() = default;
  virtual void setImageStatus(bool factoryActive, bool softwareActive) = 0;
  virtual void setUpdateGroupEnabled(bool enabled) = 0;
  virtual void setSyncEnabled(bool enabled) = 0;
};

enum class ActiveImage { None, Factory, Software };

// "Synchronize": asks which image runs and, when one answered, requests the versions without
// waiting for them.
ActiveImage runStatusProbe(Session& session, ProbeView& view);

// The version request and sync request bytes.
inline constexpr char kSyncRequest = 0x55;
inline constexpr char kVersionRequest = 0x12;

}  // namespace vkt
