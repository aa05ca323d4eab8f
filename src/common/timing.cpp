/*
 * Holds one process-wide scale factor in an atomic, readable from any thread, and derives waits
 * from it.
 */
#include "common/timing.h"

#include <algorithm>
#include <cmath>

namespace vkt::timing {

namespace {
std::atomic<double> g_scale{1.0};
}

void setScale(double s) { g_scale.store(s > 0 ? s : 1.0, std::memory_order_relaxed); }

double scale() { return g_scale.load(std::memory_order_relaxed); }

int scaledMs(int ms) {
  if (ms <= 0) return 0;
  const double v = std::ceil(ms * scale());
  return v < 1 ? 1 : static_cast<int>(v);
}

// At scale 0.125, 1500 ms gives max(188, 500) = 500.
int scaledLinkTimeoutMs(int ms) { return std::max(scaledMs(ms), std::min(ms, kLinkTimeoutFloorMs)); }

}  // namespace vkt::timing
