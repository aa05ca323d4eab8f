#pragma once

#include <QString>
#include <cstdint>

namespace vkt {

// The receiver's versions as its version reply gives them: the LAN driver's, the receiver's identity and
// its software version (signed: a version from 0x8000 on is negative).
struct ReceiverVersions {
  std::uint8_t lan = 0;
  std::uint16_t ident = 0;
  std::int32_t software = 0;

  // From a version reply record (8 bytes).
  static ReceiverVersions fromRecord(const unsigned char* record);
  // The version text the window shows: "LAN V03; VKT0001 V012".
  QString text() const;
  bool operator==(const ReceiverVersions&) const = default;
};

}  // namespace vkt
