#include "spectrum/grip.h"

#include <algorithm>

#include "link/framing.h"
#include "common/trace.h"

namespace vkt {

namespace {
// Far beyond any screen, and far from int overflow however many moves arrive.
constexpr std::int64_t kMaxGripLeft = 16777215;
}  // namespace

int gripLeftAfterMove(int left, std::uint16_t distance) {
  return int(std::min<std::int64_t>(std::int64_t(left) + distance, kMaxGripLeft));
}

std::size_t handleGripMove(const unsigned char* record, GripSink* sink) {
  const std::uint16_t distance = gripDistance(qFromLittleEndian<quint32>(record));
  qCDebug(lcSpectrum) << "grip move" << distance;
  if (sink && distance != 0) sink->moveGripBy(distance);
  return recrec::kGripMoveSize;
}

}  // namespace vkt
