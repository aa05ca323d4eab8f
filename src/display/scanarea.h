#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <optional>

namespace vkt {

// The rectangle of the receiver's screen that a scan copies.
struct ScanArea {
  int x = 0, y = 0, w = 800, h = 480;
  bool operator==(const ScanArea&) const = default;
};

inline constexpr int kScreenHeight = 480;
inline constexpr int kVgaWidth = 640;
inline constexpr int kWvgaWidth = 800;

// The four radio buttons of the Display Copy page, in their order.
enum class AreaPreset { FullVga, FullWvga, DiagramVga, DiagramWvga };

// Screen width the area must fit: 640 with a VGA preset selected, 800 otherwise.
constexpr int screenWidthLimit(AreaPreset p) {
  return p == AreaPreset::FullVga || p == AreaPreset::DiagramVga ? kVgaWidth : kWvgaWidth;
}

// The names vktctl takes ("full-vga", "full-wvga", "diagram-vga", "diagram-wvga").
std::optional<AreaPreset> presetFromName(const QString& name);

enum class AreaField { X, Y, W, H };
struct FieldRange {
  int min, max;
};
// The range each numeric field keeps its value in.
constexpr FieldRange fieldRange(AreaField f) {
  switch (f) {
    case AreaField::X:
      return {0, 790};
    case AreaField::Y:
      return {0, 470};
    case AreaField::W:
      return {0, 800};
    case AreaField::H:
      return {0, kScreenHeight};
  }
  return {0, 0};
}

// The value field f should take after it changed, clamped against the other fields' current values
// so that the area stays on a screen `limit` pixels wide (may be negative; the field's range then
// makes it 0).
int clampedAreaValue(AreaField f, const ScanArea& a, int limit);

// The area fields with their change handlers, as the page and vktctl share them: setting a field
// keeps it in its range and, when its value changed, clamps it against the others. A preset sets
// the fields one after another, each through its handler, so the order of the assignments matters.
class AreaFields {
 public:
  void set(AreaField f, int value);
  void applyPreset(AreaPreset p);
  // All four fields at once, each clamped as set() does; W and H go to 1 first so that the clamps do not
  // cut the new X and Y.
  void setArea(const ScanArea& a);
  // Selects a preset's radio button without its assignments (the limit changes, the fields do not).
  void selectPreset(AreaPreset p) { m_preset = p; }

  const ScanArea& area() const { return m_area; }
  AreaPreset preset() const { return m_preset; }
  int limit() const { return screenWidthLimit(m_preset); }
  // The image control follows the area: the area plus a 5-pixel border on every side.
  QSize controlSize() const { return {m_area.w + 10, m_area.h + 10}; }

 private:
  int& ref(AreaField f);
  ScanArea m_area;
  AreaPreset m_preset = AreaPreset::FullWvga;
};

// The 10-byte scan request: 0x08, X, Y, W, H as 16-bit little-endian values, 0x00.
QByteArray scanRequest(const ScanArea& a);

// Payload length of every column reply: the column index (2 bytes) and H pixel bytes, padded to a
// multiple of 4.
constexpr int expectedColumnLength(int h) { return (h + 2 + 3) & ~3; }

// Progress bar position (0..100) once column k (1-based) of w has been drawn. A one-column area is
// complete with its first column.
constexpr int scanProgress(int k, int w) {
  if (w <= 1) return 100;
  const int v = 100 * k / (w - 1);
  return v > 100 ? 100 : (v < 0 ? 0 : v);
}

}  // namespace vkt
