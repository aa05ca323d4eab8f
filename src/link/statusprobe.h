#pragma once

#include "common/outcome.h"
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

struct ProbeResult {
  ActiveImage image = ActiveImage::None;
  // Ok when an image answered; otherwise why not, with the session's closing text (may be empty).
  Result result;
};

// "Synchronize": asks which image runs and, when one answered, requests the versions without
// waiting for them.
ProbeResult runStatusProbe(Session& session, ProbeView& view);
// The same with nothing to show it on (vktctl's status and update, the check after an update).
ProbeResult runStatusProbe(Session& session);

// The text of a probe answered with a code that names no image.
QString probeRefusedText(int code);

}  // namespace vkt
