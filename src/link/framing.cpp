#include "link/framing.h"

namespace vkt {

QByteArray makeFrame(const QByteArray& payload) {
  QByteArray f;
  f.reserve(payload.size() + 4);
  appendLe32(f, std::uint32_t(payload.size() + 4));
  f.append(payload);
  return f;
}

void FrameCutter::clear() {
  m_buffer.clear();
  m_pos = 0;
  m_expected = 0;
}

void FrameCutter::push(const QByteArray& input, qsizetype size, std::deque<FrameSlice>& frames) {
  const char* data = input.constData();
  if (size <= 0) return;
  // Nothing buffered: the whole frames of this input are taken from it directly, and only what is
  // left of it is buffered.
  if (m_pos == m_buffer.size() && m_expected == 0) {
    m_buffer.clear();
    m_pos = 0;
    qsizetype at = 0;
    while (size - at >= 4) {
      const std::uint32_t len = qFromLittleEndian<quint32>(data + at);
      if (len < kMinPayload + 4 || len > kMaxPayload + 4) {
        ++m_dropped;
        clear();
        return;
      }
      if (size - at - 4 < qsizetype(len - 4)) break;
      frames.push_back({input, at + 4, qsizetype(len - 4)});
      at += qsizetype(len);
    }
    data += at;
    size -= at;
    if (size == 0) return;
  }
  // Everything consumed so far: start over with an empty buffer.
  if (m_pos == m_buffer.size()) {
    m_buffer.clear();
    m_pos = 0;
  }
  m_buffer.append(data, size);
  for (;;) {
    const qsizetype avail = m_buffer.size() - m_pos;
    if (m_expected == 0) {
      if (avail < 4) break;
      const std::uint32_t len = qFromLittleEndian<quint32>(m_buffer.constData() + m_pos);
      // Compare on the full 32-bit value: a huge length must not wrap into the accepted range.
      if (len < kMinPayload + 4 || len > kMaxPayload + 4) {
        ++m_dropped;
        clear();
        return;
      }
      m_expected = qsizetype(len - 4);
      m_pos += 4;
      continue;
    }
    if (avail < m_expected) break;
    frames.push_back({m_buffer.mid(m_pos, m_expected), 0, m_expected});
    m_pos += m_expected;
    m_expected = 0;
  }
  // Keep the buffer small: drop consumed bytes once they dominate.
  if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
    m_buffer.remove(0, m_pos);
    m_pos = 0;
  }
}

}  // namespace vkt
