#pragma once

#include <QByteArray>
#include <cstdint>

namespace vkt {

// What an update transfer installs; each kind has its own transfer start and packet layout.
enum class UpdateTarget { SoftwareImage, LanDriver, Firmware };

namespace update {
inline constexpr int kNameBlocks = 3;               // software image: name blocks before the data
inline constexpr int kNameHeaderSize = 12;          // two bytes of ours, then ten name characters
inline constexpr int kNameChars = 10;
inline constexpr int kGroupFileBytes = 4;           // software image: file bytes per data group
inline constexpr int kGroupsPerPacket = 64;
inline constexpr char kFill = char(0xFF);           // after the end of the file
}  // namespace update

// File bytes one data packet carries (256, 256 or 1435).
int fileBytesPerPacket(UpdateTarget target);
// Bytes of one data packet on the wire (320, 257 or 1437).
int dataPacketSize(UpdateTarget target);
// Bytes of the transfer start (5, 5 or 9).
int transferStartSize(UpdateTarget target);
// Number of data packets for a file of this size.
std::int64_t dataPacketCount(UpdateTarget target, std::int64_t fileSize);

// Bit 7 set, the counter modulo 128 below it.
inline std::uint8_t sequenceByte(int blockSequence) { return std::uint8_t(0x80 | (blockSequence & 0x7F)); }

// The command that announces the target and the file size.
QByteArray transferStart(UpdateTarget target, std::uint32_t fileSize);

// The 12-byte name header of a software image: two zero bytes, then the first ten characters of the
// name (one byte each). A shorter name is padded with zero bytes; the page refuses such names anyway.
QByteArray nameHeader(const QByteArray& ansiName);

// 100 x sent / size, limited to a full bar; computed in 64 bits so that large files do not overflow.
int progressPercent(std::int64_t sentBytes, std::int64_t fileSize);

// Builds the commands after the erase phase, one per acknowledge, advancing blockSequence and
// SentBytes exactly as the receiver expects them.
class UpdatePacketBuilder {
 public:
  struct Command {
    QByteArray bytes;
    bool showBytesSent = false;  // sendLabel goes back to "Bytes sent:" with this command
  };

  // blockSequence is the caller's counter (set to 1 before a transfer); it is advanced in place.
  UpdatePacketBuilder(UpdateTarget target, const QByteArray& contents, const QByteArray& ansiName,
                      int& blockSequence);

  // True while packets (or name blocks) remain.
  bool hasNext() const { return m_sentBytes < m_contents.size(); }
  Command next();
  std::int64_t sentBytes() const { return m_sentBytes; }

 private:
  QByteArray softwarePacket();
  QByteArray plainPacket(int headerBytes);

  UpdateTarget m_target;
  const QByteArray& m_contents;
  QByteArray m_header;
  int& m_seq;
  std::int64_t m_sentBytes = 0;
};

}  // namespace vkt
