#pragma once

// Small helpers shared by the recorder decoder tests.

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <vector>

#include "recorder/decoder.h"

namespace rectest {

// Builds a block bit by bit, most significant bit of each little-endian word first: deliberately
// plain, so it checks the decoder's bit order independently of the encoder.
struct BlockBits {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(vkt::kRecordingBlockBytes, 0);
  std::size_t pos = 0;  // bit position in the stream

  void put(std::uint32_t v, int len) {
    for (int i = len - 1; i >= 0; --i) {
      const std::size_t word = pos / 32, bit = 31 - pos % 32;
      if ((v >> i) & 1u) bytes[word * 4 + bit / 8] |= std::uint8_t(1u << (bit % 8));
      ++pos;
    }
  }
  // A value code: sign, width, and the n = 31 - width low bits of m.
  void code(int s, int w, std::uint32_t m) {
    put(std::uint32_t(s), 1);
    put(std::uint32_t(w), 5);
    put(m, 31 - w);
  }
  void seek(std::size_t bit) { pos = bit; }
};

// Decodes one block through the QIODevice interface and returns what was appended.
inline QByteArray decodeBlock(const std::vector<std::uint8_t>& block, std::uint8_t flags, bool swap,
                              vkt::DecodeState* stOut = nullptr) {
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  vkt::DecodeState st;
  vkt::decodeAudioBlock(buf, block.data(), flags, swap, st);
  if (stOut) *stOut = st;
  return out;
}

inline std::uint32_t le32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
inline std::uint64_t le64(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint64>(b.constData() + at); }
inline std::uint16_t le16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

}  // namespace rectest
