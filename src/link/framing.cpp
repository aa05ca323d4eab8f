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

namespace {

// A frame that lies whole in the input: a copy of it, or (with the input's owner) a slice.
void addFrame(std::vector<QByteArray>& frames, const QByteArray*, const char* p, qsizetype n) {
  frames.push_back(QByteArray(p, n));
}
void addFrame(std::deque<FrameSlice>& frames, const QByteArray* owner, const char* p, qsizetype n) {
  frames.push_back({*owner, qsizetype(p - owner->constData()), n});
}
// A frame put together in the buffer.
void addFrame(std::vector<QByteArray>& frames, QByteArray bytes) { frames.push_back(std::move(bytes)); }
void addFrame(std::deque<FrameSlice>& frames, QByteArray bytes) {
  const qsizetype n = bytes.size();
  frames.push_back({std::move(bytes), 0, n});
}

}  // namespace

void FrameCutter::push(const char* data, qsizetype size, std::vector<QByteArray>& frames) {
  cut(data, size, nullptr, frames);
}

void FrameCutter::push(const QByteArray& input, qsizetype size, std::deque<FrameSlice>& frames) {
  cut(input.constData(), size, &input, frames);
}

template <class Frames>
void FrameCutter::cut(const char* data, qsizetype size, const QByteArray* owner, Frames& frames) {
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
      addFrame(frames, owner, data + at + 4, qsizetype(len - 4));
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
    addFrame(frames, m_buffer.mid(m_pos, m_expected));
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
