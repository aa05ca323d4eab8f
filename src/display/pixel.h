#pragma once

#include <array>
#include <cstdint>

namespace vkt {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// One screen pixel byte as the receiver stores it: red in bits 1..0, green in bits 4..2, blue in 7..5.
constexpr Rgb displayPixelColour(std::uint8_t b) {
  return Rgb{std::uint8_t((b & 3) * 85), std::uint8_t(((b >> 2) & 7) * 255 / 7),
             std::uint8_t(((b >> 5) & 7) * 255 / 7)};
}

// All 256 colours, for code that converts many pixels.
inline const std::array<Rgb, 256>& displayPixelTable() {
  static const std::array<Rgb, 256> table = [] {
    std::array<Rgb, 256> t{};
    for (int i = 0; i < 256; ++i) t[std::size_t(i)] = displayPixelColour(std::uint8_t(i));
    return t;
  }();
  return table;
}

}  // namespace vkt
