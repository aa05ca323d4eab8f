#include "app/activity.h"

#include <QCoreApplication>

namespace vkt {

QString activityName(Activity a) {
  auto tr = [](const char* text) { return QCoreApplication::translate("Activity", text); };
  switch (a) {
    case Activity::SoftwareUpdate:
      return tr("A receiver software update");
    case Activity::DriverUpdate:
      return tr("A LAN driver update");
    case Activity::FirmwareUpdate:
      return tr("A firmware update");
    case Activity::Upload:
      return tr("A file upload (Upload File)");
    case Activity::Download:
      return tr("A recording copy (Copy File)");
    case Activity::Scan:
      return tr("A display scan");
    case Activity::SlotTransfer:
      return tr("A memory slot transfer");
  }
  return {};
}

bool activityRisksReceiver(Activity a) {
  return a == Activity::SoftwareUpdate || a == Activity::DriverUpdate || a == Activity::FirmwareUpdate;
}

}  // namespace vkt
