/*
 * Builds the byte sequences an update sends: the transfer start with the file size, then one
 * command per call of next(). The target decides the layout, while two counters move along: the
 * caller's block sequence and the builder's own count of file bytes sent. The block sequence has
 * to be 1 at the beginning, because a software image sends its name blocks while it is 1 to 3.
 * Callers ask hasNext() before next(), which does not test for the end of the file itself.
 */
#include "update/updatepackets.h"

#include <algorithm>

#include "link/framing.h"

namespace vkt {

using namespace update;

int fileBytesPerPacket(UpdateTarget target) { return target == UpdateTarget::Firmware ? 1435 : 256; }

int dataPacketSize(UpdateTarget target) {
  switch (target) {
    case UpdateTarget::SoftwareImage:
      // Each group has its own sequence byte: 64 x (1 + 4) = 320.
      return kGroupsPerPacket * (1 + kGroupFileBytes);
    case UpdateTarget::LanDriver:
      return 1 + 256;
    case UpdateTarget::Firmware:
      return 2 + 1435;
  }
  return 0;
}

int transferStartSize(UpdateTarget target) { return target == UpdateTarget::Firmware ? 9 : 5; }

std::int64_t dataPacketCount(UpdateTarget target, std::int64_t fileSize) {
  const int per = fileBytesPerPacket(target);
  // Rounds up, since a partly filled last packet is sent whole: 257 bytes at 256 per packet give
  // (257 + 255) / 256 = 2.
  return fileSize <= 0 ? 0 : (fileSize + per - 1) / per;
}

QByteArray transferStart(UpdateTarget target, std::uint32_t fileSize) {
  QByteArray b;
  switch (target) {
    case UpdateTarget::SoftwareImage:
      b.append(cmd::kSoftwareStart);
      break;
    case UpdateTarget::Firmware:
      // The firmware start wraps the LAN driver start.
      b.append(char(cmd::kFirmwareCode));
      b.append("\x0D\xB3\x01", 3);
      [[fallthrough]];
    case UpdateTarget::LanDriver:
      b.append(cmd::kLanDriverStart);
      break;
  }
  appendLe32(b, fileSize);
  return b;
}

QByteArray nameHeader(const QByteArray& ansiName) {
  QByteArray h(kNameHeaderSize, '\0');
  const int n = int(std::min<qsizetype>(ansiName.size(), kNameChars));
  std::copy_n(ansiName.constData(), n, h.data() + 2);
  return h;
}

int progressPercent(std::int64_t sentBytes, std::int64_t fileSize) {
  if (fileSize <= 0 || sentBytes <= 0) return 0;
  // The sent count includes the fill of the last packet and can pass the file size: 1024 sent of
  // 1000 gives 102, cut to 100.
  return int(std::min<std::int64_t>(100, sentBytes * 100 / fileSize));
}

// The contents and the counter are held by reference, so both must outlive the builder.
UpdatePacketBuilder::UpdatePacketBuilder(UpdateTarget target, const QByteArray& contents, const QByteArray& ansiName,
                                         int& blockSequence)
    : m_target(target), m_contents(contents), m_header(nameHeader(ansiName)), m_seq(blockSequence) {}

UpdatePacketBuilder::Command UpdatePacketBuilder::next() {
  Command c;
  switch (m_target) {
    case UpdateTarget::SoftwareImage:
      if (m_seq <= kNameBlocks) {
        c.bytes.append(char(sequenceByte(m_seq)));
        // Counters 1, 2 and 3 take header bytes 0-3, 4-7 and 8-11. The sent count stays at 0
        // meanwhile, so hasNext() remains true for a file that is not empty.
        c.bytes.append(m_header.mid(kGroupFileBytes * (m_seq - 1), kGroupFileBytes));
        ++m_seq;
        return c;
      }
      // Only the second data packet starts in this range (the first one starts at 4).
      c.showBytesSent = m_seq >= 65 && m_seq <= 119;
      c.bytes = softwarePacket();
      return c;
    case UpdateTarget::LanDriver:
      c.showBytesSent = m_seq >= 2 && m_seq <= 119;
      c.bytes = plainPacket(0);
      return c;
    case UpdateTarget::Firmware:
      ++m_seq;  // the firmware advances before it uses the counter
      c.showBytesSent = m_seq >= 2 && m_seq <= 119;
      c.bytes = plainPacket(1);
      return c;
  }
  return c;
}

QByteArray UpdatePacketBuilder::softwarePacket() {
  QByteArray p;
  p.reserve(dataPacketSize(m_target));
  for (int g = 0; g < kGroupsPerPacket; ++g) {
    // The counter rises by 64 per packet and its byte wraps: block 127 gives 0xFF, block 128 gives
    // 0x80.
    p.append(char(sequenceByte(m_seq++)));
    const std::int64_t from = m_sentBytes + std::int64_t(kGroupFileBytes) * g;
    // With a 258-byte file, the first group of the second packet has 2 file bytes and 2 fill
    // bytes; the later groups clamp to 0 and are all fill.
    const std::int64_t have = std::clamp<std::int64_t>(m_contents.size() - from, 0, kGroupFileBytes);
    p.append(m_contents.constData() + from, qsizetype(have));
    p.append(qsizetype(kGroupFileBytes - have), kFill);
  }
  m_sentBytes += fileBytesPerPacket(m_target);
  return p;
}

// LAN driver (no header byte) and firmware (0x17 first): the sequence byte, then the file bytes.
QByteArray UpdatePacketBuilder::plainPacket(int headerBytes) {
  const int per = fileBytesPerPacket(m_target);
  QByteArray p;
  p.reserve(dataPacketSize(m_target));
  if (headerBytes) p.append(char(cmd::kFirmwareCode));
  p.append(char(sequenceByte(m_seq)));
  // The firmware counter was already advanced in next(); a second step here would skip numbers.
  // Starting from 1, the first LAN driver packet carries 0x81 and the first firmware packet 0x82.
  if (m_target == UpdateTarget::LanDriver) ++m_seq;
  const std::int64_t have = std::clamp<std::int64_t>(m_contents.size() - m_sentBytes, 0, per);
  p.append(m_contents.constData() + m_sentBytes, qsizetype(have));
  p.append(qsizetype(per - have), kFill);
  m_sentBytes += per;
  return p;
}

}  // namespace vkt
