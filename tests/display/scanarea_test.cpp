/*
 * Covers the arithmetic around a display scan, with no session or receiver: colours from pixel
 * bytes, area fields and presets, the request, the column length and the bar position. Expected
 * values stand in tables, and the text after a check names the row that failed. In the AreaFields
 * tests the order of calls decides the result, because a changed field is clamped against the
 * values the others hold at that moment.
 */
#include <gtest/gtest.h>

#include "display/pixel.h"
#include "display/scanarea.h"

using vkt::AreaField;
using vkt::AreaFields;
using vkt::AreaPreset;
using vkt::ScanArea;

// Bits 0 and 1 give red in steps of 85, bits 2 to 4 green and bits 5 to 7 blue in steps of 255/7,
// cut to whole numbers. For 0x49 that is red 1, green 2 and blue 2: 85, 72 and 72, as 2 * 255 / 7
// is 72.86.
TEST(DisplayPixelColour, ChannelLevels) {
  const struct {
    std::uint8_t b;
    vkt::Rgb rgb;
  } cases[] = {{0x00, {0, 0, 0}},   {0xFF, {255, 255, 255}}, {0x03, {255, 0, 0}}, {0x1C, {0, 255, 0}},
               {0xE0, {0, 0, 255}}, {0x49, {85, 72, 72}},    {0x01, {85, 0, 0}},  {0x02, {170, 0, 0}},
               {0x04, {0, 36, 0}},  {0x0C, {0, 109, 0}},     {0x10, {0, 145, 0}}, {0x20, {0, 0, 36}},
               {0x60, {0, 0, 109}}, {0xA0, {0, 0, 182}},     {0xC0, {0, 0, 218}}};
  for (const auto& c : cases) EXPECT_EQ(vkt::displayPixelColour(c.b), c.rgb) << int(c.b);
  for (int i = 0; i < 256; ++i)
    EXPECT_EQ(vkt::displayPixelTable()[std::size_t(i)], vkt::displayPixelColour(std::uint8_t(i)));
}

TEST(ScanRequest, PresetsGiveTheirAreaControlSizeRequestAndColumnLength) {
  const struct {
    AreaPreset preset;
    ScanArea area;
    int controlW, controlH;
    const char* request;
    int e;
  } cases[] = {
      {AreaPreset::FullVga, {0, 0, 640, 480}, 650, 490, "08 00 00 00 00 80 02 e0 01 00", 484},
      {AreaPreset::FullWvga, {0, 0, 800, 480}, 810, 490, "08 00 00 00 00 20 03 e0 01 00", 484},
      {AreaPreset::DiagramVga, {0, 93, 520, 387}, 530, 397, "08 00 00 5d 00 08 02 83 01 00", 392},
      {AreaPreset::DiagramWvga, {0, 93, 648, 387}, 658, 397, "08 00 00 5d 00 88 02 83 01 00", 392},
  };
  // Each preset is applied on top of another, so a value left over from the first, such as y = 93
  // from a diagram, would show in the second.
  for (AreaPreset from : {AreaPreset::FullWvga, AreaPreset::DiagramVga, AreaPreset::DiagramWvga}) {
    for (const auto& c : cases) {
      AreaFields f;
      f.applyPreset(from);
      f.applyPreset(c.preset);
      EXPECT_EQ(f.area(), c.area) << int(from) << "->" << int(c.preset);
      EXPECT_EQ(f.controlSize(), QSize(c.controlW, c.controlH));
      EXPECT_EQ(vkt::scanRequest(f.area()).toHex(' '), QByteArray(c.request));
      EXPECT_EQ(vkt::expectedColumnLength(f.area().h), c.e);
    }
  }
}

TEST(ScanRequest, ColumnLengthIsTheHeightPlusIndexPaddedToFour) {
  // For 387 rows, 387 + 2 = 389 goes up to 392; two rows fill 4 exactly, and a third needs 8.
  const int cases[][2] = {{0, 4}, {1, 4}, {2, 4}, {3, 8}, {6, 8}, {7, 12}, {387, 392}, {480, 484}};
  for (const auto& c : cases) EXPECT_EQ(vkt::expectedColumnLength(c[0]), c[1]) << c[0];
}

// Steps applied to the fields in order: a preset click or a typed value.
struct Step {
  // When this is set the step is a preset, and field and value are ignored.
  std::optional<AreaPreset> preset;
  AreaField field = AreaField::X;
  int value = 0;
};
Step preset(AreaPreset p) { return {p}; }
Step type(AreaField f, int v) { return {std::nullopt, f, v}; }

TEST(AreaClamps, OnlyTheChangedFieldIsClampedAgainstTheOthers) {
  using F = AreaField;
  const struct {
    const char* name;
    std::vector<Step> steps;
    ScanArea expected;
  } cases[] = {
      {"X 700 on Full VGA becomes 0", {preset(AreaPreset::FullVga), type(F::X, 700)}, {0, 0, 640, 480}},
      {"X 100 with W 800 becomes 0", {type(F::X, 100)}, {0, 0, 800, 480}},
      {"W 700 stays, then X 150 becomes 100", {type(F::W, 700), type(F::X, 150)}, {100, 0, 700, 480}},
      {"W beyond the screen from X", {type(F::W, 500), type(F::X, 200), type(F::W, 800)}, {200, 0, 600, 480}},
      {"Y against H", {type(F::Y, 100)}, {0, 0, 800, 480}},
      {"H against Y", {type(F::H, 100), type(F::Y, 300), type(F::H, 400)}, {0, 300, 800, 180}},
      {"field ranges hold", {type(F::W, 0), type(F::H, 0), type(F::X, 5000), type(F::Y, -7)}, {790, 0, 0, 0}},
      {"negative X from the clamp becomes 0",
       {type(F::W, 700), type(F::X, 100), preset(AreaPreset::FullVga)},
       {0, 0, 640, 480}},
      {"VGA limit applies to W typed later", {preset(AreaPreset::FullVga), type(F::W, 800)}, {0, 0, 640, 480}},
      {"diagram after a moved area",
       {type(F::H, 50), type(F::Y, 430), preset(AreaPreset::DiagramWvga)},
       {0, 93, 648, 387}},
  };
  for (const auto& c : cases) {
    // Each case starts from fresh fields, which hold 0, 0, 800, 480. With W 700 there is room for
    // X up to 800 - 700, so 150 becomes 100; with X at 200, a W of 800 becomes 600.
    AreaFields f;
    for (const auto& s : c.steps) {
      if (s.preset)
        f.applyPreset(*s.preset);
      else
        f.set(s.field, s.value);
    }
    EXPECT_EQ(f.area(), c.expected) << c.name;
  }
}

TEST(AreaClamps, WithoutTheShrinkStepTheDiagramPresetWouldCutY) {
  // Why the diagram presets set W and H to 1 first: typed in the plain order, Y is cut by the old H.
  AreaFields f;
  // This leaves the old height of 480 in place, so the limit for Y is 480 - 480 = 0 and the 93 is
  // lost.
  f.selectPreset(AreaPreset::DiagramVga);
  f.set(AreaField::X, 0);
  f.set(AreaField::Y, 93);
  EXPECT_EQ(f.area().y, 0);
  // With H at 1 first, Y may go up to 479; 93 stands, and 387 then just fits below it.
  f.applyPreset(AreaPreset::DiagramVga);
  EXPECT_EQ(f.area().y, 93);
}

TEST(ScanProgress, BarPositions) {
  // The rows fit done * 100 / (width - 1), cut to a whole number and held at 100: 8 * 100 / 799
  // gives 1. Widths 1 and 0 leave nothing to divide by and count as full.
  const int cases[][3] = {{1, 800, 0}, {8, 800, 1}, {400, 800, 50}, {799, 800, 100}, {800, 800, 100},
                          {1, 2, 100}, {2, 2, 100}, {1, 1, 100},    {1, 0, 100}};
  for (const auto& c : cases) EXPECT_EQ(vkt::scanProgress(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST(ScanPresetNames, AsVktctlTakesThem) {
  EXPECT_EQ(vkt::presetFromName(QStringLiteral("full-vga")), AreaPreset::FullVga);
  EXPECT_EQ(vkt::presetFromName(QStringLiteral("diagram-wvga")), AreaPreset::DiagramWvga);
  // A name in another spelling gives an empty result, not a default preset.
  EXPECT_FALSE(vkt::presetFromName(QStringLiteral("Full VGA")));
}
