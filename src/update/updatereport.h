#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "link/receiverversions.h"
#include "update/updatepackets.h"

namespace vkt {

// What a transfer of this file would send, said before anything is sent: the target, the file's size and the
// commands after the transfer start (name blocks and data packets, one acknowledge each).
struct UpdatePlan {
  UpdateTarget target = UpdateTarget::LanDriver;
  std::int64_t fileSize = 0;
  std::int64_t packets = 0;  // every command after the transfer start

  static UpdatePlan of(UpdateTarget target, std::int64_t fileSize);
  // "LAN Driver, 5000 bytes in 20 packets".
  QString text() const;
};

// The name of the target as the page's radio buttons say it.
QString updateTargetName(UpdateTarget target);

// Where a transfer that did not finish stopped.
struct UpdateStop {
  enum class Phase { BeforeErase, Erasing, Sending } phase = Phase::BeforeErase;
  std::int64_t packet = 0;  // Sending: the packet that was not acknowledged (1-based)
  std::int64_t packets = 0;
  QString text() const;
};

// The versions before and after an update: "LAN V03 → V04", or that they did not change, or that the receiver
// did not tell them afterwards.
QString versionChangeText(const std::optional<ReceiverVersions>& before, const std::optional<ReceiverVersions>& after);

// The image's SHA-256 in hex, and the line that names it.
QByteArray imageSha256(const QByteArray& contents);
QString imageSha256Text(const QByteArray& hexDigest);

}  // namespace vkt
