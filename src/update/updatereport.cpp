#include "update/updatereport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QStringList>

namespace vkt {

namespace {
class UpdateReport {
  Q_DECLARE_TR_FUNCTIONS(UpdateReport)
};

QString hex(unsigned value, int digits) {
  return QString::number(value, 16).rightJustified(digits, QLatin1Char('0')).toUpper();
}
}  // namespace

UpdatePlan UpdatePlan::of(UpdateTarget target, std::int64_t fileSize) {
  const std::int64_t names = target == UpdateTarget::SoftwareImage ? update::kNameBlocks : 0;
  return {target, fileSize, names + dataPacketCount(target, fileSize)};
}

QString updateTargetName(UpdateTarget target) {
  switch (target) {
    case UpdateTarget::SoftwareImage:
      return UpdateReport::tr("VKT Software");
    case UpdateTarget::LanDriver:
      return UpdateReport::tr("LAN Driver");
    case UpdateTarget::Firmware:
      return UpdateReport::tr("TQM/HBX Firmware");
  }
  return {};
}

QString UpdatePlan::text() const {
  return UpdateReport::tr("%1, %2 bytes in %3 packets").arg(updateTargetName(target)).arg(fileSize).arg(packets);
}

QString UpdateStop::text() const {
  switch (phase) {
    case Phase::BeforeErase:
      return UpdateReport::tr("It stopped before the erase: the receiver's memory was not erased.");
    case Phase::Erasing:
      return UpdateReport::tr("It stopped during the erase: nothing of the file was sent.");
    case Phase::Sending:
      return UpdateReport::tr("It stopped after the erase, at packet %1 of %2.").arg(packet).arg(packets);
  }
  return {};
}

QString versionChangeText(const std::optional<ReceiverVersions>& before, const std::optional<ReceiverVersions>& after) {
  if (!after) return UpdateReport::tr("The receiver did not tell its versions after the update.");
  if (!before) return UpdateReport::tr("Versions after the update: %1").arg(after->text());
  if (*before == *after) return UpdateReport::tr("The versions did not change: %1").arg(after->text());
  // Only what changed, each as before → after.
  QStringList parts;
  const QString arrow = QStringLiteral(" \u2192 ");
  if (before->lan != after->lan)
    parts << QStringLiteral("LAN V") + hex(before->lan, 2) + arrow + QStringLiteral("V") + hex(after->lan, 2);
  if (before->ident != after->ident)
    parts << QStringLiteral("VKT") + hex(before->ident, 4) + arrow + QStringLiteral("VKT") + hex(after->ident, 4);
  if (before->software != after->software)
    parts << QStringLiteral("VKT%1 V%2").arg(hex(after->ident, 4), hex(std::uint32_t(before->software), 3)) + arrow +
                 QStringLiteral("V") + hex(std::uint32_t(after->software), 3);
  return parts.join(QStringLiteral("; "));
}

QByteArray imageSha256(const QByteArray& contents) {
  return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex();
}

QString imageSha256Text(const QByteArray& hexDigest) {
  return UpdateReport::tr("SHA-256 of the image: %1").arg(QString::fromLatin1(hexDigest));
}

}  // namespace vkt
