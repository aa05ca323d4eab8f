/*
 * Picks three little-endian fields out of a version reply record and prints them as zero-padded,
 * upper-case hexadecimal.
 */
#include "link/receiverversions.h"

#include <QtEndian>

namespace vkt {

ReceiverVersions ReceiverVersions::fromRecord(const unsigned char* r) {
  const std::uint32_t w1 = qFromLittleEndian<quint32>(r + 4);
  return {r[1], std::uint16_t(w1 & 0xFFFF), std::int16_t(w1 >> 16)};
}

QString ReceiverVersions::text() const {
  // A negative software version prints sign-extended to eight digits: record bytes 6 and 7 of 00
  // 80 give VFFFF8000.
  return QStringLiteral("LAN V%1; VKT%2 V%3")
      .arg(lan, 2, 16, QLatin1Char('0'))
      .arg(ident, 4, 16, QLatin1Char('0'))
      .arg(std::uint32_t(software), 3, 16, QLatin1Char('0'))
      .toUpper();
}

}  // namespace vkt
