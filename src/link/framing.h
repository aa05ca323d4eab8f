#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "link/wire.h"

namespace vkt {


inline std::uint32_t readLe32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::uint16_t readLe16(const unsigned char* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}
inline void appendLe16(QByteArray& out, std::uint16_t v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}
inline void appendLe32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// Wraps a payload into a frame as the receiver sends it.
QByteArray makeFrame(const QByteArray& payload);

// Cuts the receiver's byte stream into frame payloads.
//
// Bytes are buffered until a whole frame is there. A length field whose payload is outside 4..8200
// drops everything buffered at that moment; the stream resumes with whatever arrives next. One to
// three leftover bytes wait for more input.
class FrameCutter {
 public:
  // Appends received bytes and returns the payloads of every frame completed by them, in order.
  void push(const char* data, qsizetype size, std::vector<QByteArray>& frames);

  // A valid length has been read and its payload is still incomplete (the read time-out applies).
  bool awaitingPayload() const { return m_expected > 0; }
  qsizetype buffered() const { return m_buffer.size() - m_pos; }
  // Number of times buffered input was dropped because of a bad length field.
  std::uint64_t droppedCount() const { return m_dropped; }
  void clear();

 private:
  QByteArray m_buffer;
  qsizetype m_pos = 0;       // first unconsumed byte
  qsizetype m_expected = 0;  // payload length of the frame being collected, 0 when none
  std::uint64_t m_dropped = 0;
};

}  // namespace vkt
