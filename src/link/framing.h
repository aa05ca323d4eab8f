#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <cstdint>
#include <deque>

#include "link/wire.h"

namespace vkt {

// Appends v in little-endian byte order, the receiver's order for every multi-byte field.
template <typename T>
void appendLe(QByteArray& out, T v) {
  const T le = qToLittleEndian(v);
  out.append(reinterpret_cast<const char*>(&le), sizeof le);
}
inline void appendLe16(QByteArray& out, std::uint16_t v) { appendLe(out, v); }
inline void appendLe32(QByteArray& out, std::uint32_t v) { appendLe(out, v); }

// Copies n bytes with the byte order of each 32-bit word reversed: byte i lands at i ^ 3, so a last,
// partial word lands as if padded to four bytes (to must have room for n rounded up to whole words).
inline void copyWordsReversed(const char* from, qsizetype n, char* to) {
  for (qsizetype i = 0; i < n; ++i) to[i ^ 3] = from[i];
}

// Wraps a payload into a frame as the receiver sends it.
QByteArray makeFrame(const QByteArray& payload);

// Cuts the receiver's byte stream into frame payloads.
//
// Bytes are buffered until a whole frame is there. A length field whose payload is outside 4..8200
// drops everything buffered at that moment; the stream resumes with whatever arrives next. One to
// three leftover bytes wait for more input.
// A frame's payload where it lies: `owner` holds the bytes, the payload is `size` bytes from `at`.
struct FrameSlice {
  QByteArray owner;
  qsizetype at = 0;
  qsizetype size = 0;
  QByteArrayView view() const { return QByteArrayView(owner.constData() + at, size); }
};

class FrameCutter {
 public:
  // Appends received bytes (the first `size` of `input`) and returns the payloads of every frame completed
  // by them, in order, without copies: a frame that lies whole in them is a slice of `input` (which then
  // stays shared until the slice is gone).
  void push(const QByteArray& input, qsizetype size, std::deque<FrameSlice>& frames);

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
