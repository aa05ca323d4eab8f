/*
 * Keeps a scan rectangle on the receiver's screen and turns it into request bytes. Each assignment
 * goes through set(), which limits the value to the field's own range and then against the
 * opposite field and the screen limit of the selected preset. Because each clamp reads the fields
 * as they are at that moment, presets and whole areas assign them in a deliberate order.
 */
#include "display/scanarea.h"

#include <algorithm>

#include "link/framing.h"

namespace vkt {

std::optional<AreaPreset> presetFromName(const QString& name) {
  static const struct {
    const char* name;
    AreaPreset preset;
  } kNames[] = {{"full-vga", AreaPreset::FullVga},
                {"full-wvga", AreaPreset::FullWvga},
                {"diagram-vga", AreaPreset::DiagramVga},
                {"diagram-wvga", AreaPreset::DiagramWvga}};
  for (const auto& n : kNames)
    if (name == QLatin1String(n.name)) return n.preset;
  return std::nullopt;
}

// Position gives way to size and size to position, depending on which one changed: with limit 640
// and w = 600, x = 100 becomes 40.
int clampedAreaValue(AreaField f, const ScanArea& a, int limit) {
  switch (f) {
    case AreaField::X:
      return std::min(a.x, limit - a.w);
    case AreaField::Y:
      return std::min(a.y, kScreenHeight - a.h);
    case AreaField::W:
      return std::min(a.w, limit - a.x);
    case AreaField::H:
      return std::min(a.h, kScreenHeight - a.y);
  }
  return 0;
}

int& AreaFields::ref(AreaField f) {
  switch (f) {
    case AreaField::X:
      return m_area.x;
    case AreaField::Y:
      return m_area.y;
    case AreaField::W:
      return m_area.w;
    case AreaField::H:
      break;
  }
  return m_area.h;
}

void AreaFields::set(AreaField f, int value) {
  const FieldRange r = fieldRange(f);
  value = std::clamp(value, r.min, r.max);
  int& field = ref(f);
  // This also ends the recursion below: with x = 700 and limit 640, W clamps to -60, is stored as
  // 0, and the next call stops here.
  if (value == field) return;  // an unchanged value runs no handler
  field = value;
  // The change handler: setting the field again runs it once more, which then finds nothing to do.
  const int clamped = clampedAreaValue(f, m_area, limit());
  if (clamped != field) set(f, clamped);
}

void AreaFields::applyPreset(AreaPreset p) {
  // Must come before the assignments, whose clamps take their limit from it.
  m_preset = p;
  using F = AreaField;
  switch (p) {
    case AreaPreset::FullVga:
    case AreaPreset::FullWvga:
      set(F::X, 0);
      set(F::Y, 0);
      set(F::W, limit());
      set(F::H, kScreenHeight);
      break;
    case AreaPreset::DiagramVga:
    case AreaPreset::DiagramWvga:
      setArea({0, 93, p == AreaPreset::DiagramVga ? 520 : 648, 387});
      break;
  }
}

// X and Y precede the final W and H, so an oversized area loses size, not position: x = 700, w =
// 200 at limit 800 gives w = 100.
void AreaFields::setArea(const ScanArea& a) {
  using F = AreaField;
  set(F::W, 1);
  set(F::H, 1);
  set(F::X, a.x);
  set(F::Y, a.y);
  set(F::W, a.w);
  set(F::H, a.h);
}

// Low byte first: a width of 800 (0x0320) goes out as 20 03.
QByteArray scanRequest(const ScanArea& a) {
  QByteArray r;
  r.reserve(10);
  r.append(cmd::kScanRequest);
  for (int v : {a.x, a.y, a.w, a.h}) appendLe16(r, std::uint16_t(v));
  r.append(char(0x00));
  return r;
}

}  // namespace vkt
