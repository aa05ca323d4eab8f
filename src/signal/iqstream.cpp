/*
 * Regroups writes of any length into whole two-sample frames, converts them and passes them to the
 * output device. writeData completes the frame left in m_partial first, converts further whole
 * frames straight from the caller's buffer, and keeps the tail for the next call.
 */
#include "signal/iqstream.h"

#include <algorithm>

#include "common/writefully.h"

namespace vkt {

IqStream::IqStream(QIODevice& out, SigmfDatatype type, int bytesPerSample, QObject* parent)
    : QIODevice(parent), m_out(out), m_type(type), m_bytesPerSample(bytesPerSample) {
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 IqStream::writeData(const char* data, qint64 len) {
  const qint64 frameBytes = 2 * m_bytesPerSample;
  qint64 used = 0;
  // A frame begun in an earlier write first.
  if (!m_partial.isEmpty()) {
    const qint64 need = std::min(frameBytes - m_partial.size(), len);
    m_partial.append(data, need);
    used = need;
    if (m_partial.size() < frameBytes) return len;
  }
  // With 2-byte samples a frame is 4 bytes: 3 bytes held and 10 new ones give 1 completed frame
  // plus 9 / 4 = 2 more, and 1 byte is left over.
  const qint64 frames = (len - used) / frameBytes + (m_partial.isEmpty() ? 0 : 1);
  m_converted.resize(frames * sigmfFrameBytes(m_type));
  auto* out = reinterpret_cast<std::uint8_t*>(m_converted.data());
  if (!m_partial.isEmpty()) {
    convertFrames(reinterpret_cast<const std::uint8_t*>(m_partial.constData()), 1, m_bytesPerSample, m_type, out);
    out += sigmfFrameBytes(m_type);
    m_partial.clear();
  }
  const qint64 whole = (len - used) / frameBytes;
  convertFrames(reinterpret_cast<const std::uint8_t*>(data + used), std::size_t(whole), m_bytesPerSample, m_type, out);
  used += whole * frameBytes;
  m_partial.append(data + used, len - used);
  if (!writeFully(m_out, m_converted)) {
    setErrorString(m_out.errorString());
    return -1;
  }
  return len;
}

}  // namespace vkt
