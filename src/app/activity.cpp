/*
 * Maps each long operation to a translated name and tells the three update kinds, which risk the
 * receiver, from the rest. Both functions depend on nothing but their argument.
 */
#include "app/activity.h"

#include <QCoreApplication>

namespace vkt {

namespace {
// Gives tr() the translation context "Activity", which a free function does not have.
class ActivityTexts {
  Q_DECLARE_TR_FUNCTIONS(Activity)
};
}  // namespace

QString activityName(Activity a) {
  switch (a) {
    case Activity::SoftwareUpdate:
      return ActivityTexts::tr("A receiver software update");
    case Activity::DriverUpdate:
      return ActivityTexts::tr("A LAN driver update");
    case Activity::FirmwareUpdate:
      return ActivityTexts::tr("A firmware update");
    case Activity::Upload:
      return ActivityTexts::tr("A file upload (Upload File)");
    case Activity::Download:
      return ActivityTexts::tr("A recording copy (Copy File)");
    case Activity::Scan:
      return ActivityTexts::tr("A display scan");
    case Activity::SlotTransfer:
      return ActivityTexts::tr("A memory slot transfer");
    case Activity::LiveScreen:
      return ActivityTexts::tr("The live screen");
  }
  // Reached only by a value outside the enumerators; a new one needs its own case, or its name is
  // empty.
  return {};
}

bool activityRisksReceiver(Activity a) {
  return a == Activity::SoftwareUpdate || a == Activity::DriverUpdate || a == Activity::FirmwareUpdate;
}

}  // namespace vkt
