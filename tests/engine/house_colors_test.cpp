/*
 * Checks the recolouring of palette entries 16 to 31, the sixteen-step ramp that carries a house's
 * colour, and that the other 240 entries keep their values. Each test recolours one synthetic
 * palette by scheme index, house number or hue, saturation and value, then compares the result
 * with a fixed table or with another route that must give the same colours. The last test goes
 * through a World, where the colour stored for a house picks the scheme. Added colour schemes
 * outlive a palette call, so the test that sets them clears them again.
 */
#include "engine/world/house_colors.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// The factor 7 is odd, so all 256 red values differ modulo 256 and a shifted or swapped entry
// shows up in a comparison.
Palette base_palette() {
  Palette p;
  for (std::size_t i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i * 7 + 3);
    p[i] = {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2),
            static_cast<std::uint8_t>(v + 3)};
  }
  // The ramp starts white with alpha 9, so an entry that a recolour skips can't pass for a ramp
  // colour, and a changed alpha is noticed.
  for (int e = 16; e < 32; ++e) p[static_cast<std::size_t>(e)] = {255, 255, 255, 9};
  return p;
}

bool same(const Palette& a, const Palette& b) {
  for (std::size_t i = 0; i < 256; ++i)
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b || a[i].a != b[i].a) return false;
  return true;
}

using Rgb = std::array<int, 3>;

// Ramps of the eight built-in schemes, entries 16 to 31.
const Rgb kRamps[8][16] = {
    {{248, 250, 70}, {229, 231, 59}, {220, 222, 51}, {209, 211, 43}, {197, 199, 36}, {183, 185, 30}, {168, 170, 24}, {152, 154, 19}, {135, 137, 15}, {118, 119, 12}, {100, 101, 9}, {80, 81, 6}, {60, 61, 4}, {40, 41, 2}, {19, 20, 1}, {0, 0, 0}},
    {{250, 77, 77}, {231, 66, 66}, {222, 57, 57}, {211, 49, 49}, {199, 42, 42}, {185, 36, 36}, {170, 30, 30}, {154, 24, 24}, {137, 20, 20}, {119, 15, 15}, {101, 12, 12}, {81, 9, 9}, {61, 6, 6}, {41, 4, 4}, {20, 2, 2}, {0, 0, 0}},
    {{250, 179, 77}, {231, 163, 66}, {222, 154, 57}, {211, 144, 49}, {199, 135, 42}, {185, 124, 36}, {170, 112, 30}, {154, 100, 24}, {137, 89, 20}, {119, 76, 15}, {101, 64, 12}, {81, 51, 9}, {61, 38, 6}, {41, 25, 4}, {20, 12, 2}, {0, 0, 0}},
    {{250, 173, 235}, {231, 157, 216}, {222, 149, 208}, {211, 139, 196}, {199, 130, 185}, {185, 118, 171}, {170, 108, 158}, {154, 96, 142}, {137, 85, 126}, {119, 73, 110}, {101, 61, 93}, {81, 49, 74}, {61, 36, 56}, {41, 24, 37}, {20, 12, 18}, {0, 0, 0}},
    {{155, 74, 185}, {142, 64, 171}, {135, 57, 164}, {127, 52, 156}, {119, 46, 147}, {111, 40, 137}, {101, 35, 126}, {91, 30, 114}, {80, 25, 101}, {70, 21, 88}, {58, 17, 74}, {47, 13, 60}, {35, 9, 45}, {23, 6, 30}, {11, 3, 15}, {0, 0, 0}},
    {{74, 128, 207}, {64, 115, 192}, {57, 108, 184}, {50, 100, 175}, {44, 93, 165}, {38, 85, 154}, {33, 76, 141}, {28, 68, 128}, {23, 59, 114}, {19, 51, 99}, {15, 42, 83}, {11, 33, 67}, {8, 25, 51}, {5, 17, 34}, {2, 8, 17}, {0, 0, 0}},
    {{90, 214, 225}, {79, 198, 209}, {71, 189, 200}, {64, 180, 190}, {56, 169, 179}, {50, 157, 167}, {43, 144, 153}, {37, 130, 139}, {32, 116, 124}, {26, 100, 107}, {21, 85, 91}, {16, 68, 73}, {12, 51, 55}, {8, 34, 37}, {3, 16, 18}, {0, 0, 0}},
    {{94, 205, 82}, {83, 190, 72}, {76, 183, 65}, {69, 174, 58}, {62, 163, 51}, {56, 152, 45}, {49, 140, 40}, {43, 127, 34}, {37, 113, 29}, {31, 98, 24}, {26, 83, 19}, {20, 67, 15}, {14, 50, 11}, {9, 33, 7}, {5, 17, 3}, {0, 0, 0}},
};

Rgb entry(const Palette& p, int e) {
  const auto& c = p[static_cast<std::size_t>(e)];
  return {c.r, c.g, c.b};
}

// Alpha is compared for all 256 entries, before the ramp is skipped: a recolour may replace red,
// green and blue of entries 16 to 31 but must keep their alpha of 9.
bool outside_ramp_unchanged(const Palette& a, const Palette& b) {
  for (std::size_t i = 0; i < 256; ++i) {
    if (a[i].a != b[i].a) return false;
    if (i >= 16 && i < 32) continue;
    if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) return false;
  }
  return true;
}

TEST(HouseColors, BuiltInRamps) {
  const Palette base = base_palette();
  for (int c = 0; c < 8; ++c) {
    const Palette p = pal_for_color(base, c);
    ASSERT_TRUE(outside_ramp_unchanged(base, p)) << c;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(entry(p, 16 + i), kRamps[c][i]) << c << " " << i;
  }
}

// House 1 keeps the base palette as it is, while house 0 gets a ramp that begins at entry 16.
// Entry 15 is checked because an off-by-one start would overwrite it.
TEST(HouseColors, GreyBlueRampAndHouseOne) {
  const Palette base = base_palette();
  EXPECT_TRUE(same(pal_for_house(base, 1), base));
  const Palette p = pal_for_house(base, 0);
  EXPECT_EQ(entry(p, 16), (Rgb{102, 153, 255}));
  EXPECT_EQ(entry(p, 15), entry(base, 15));
  EXPECT_TRUE(outside_ramp_unchanged(base, p));
}

TEST(HouseColors, EdgesOfTheHsvRamp) {
  const Palette base = base_palette();
  // With no schemes added, the valid indexes are 0 to 7; one past either end returns the palette
  // unchanged.
  EXPECT_TRUE(same(pal_for_color(base, 8), base));
  EXPECT_TRUE(same(pal_for_color(base, -1), base));
  // Hue is circular: 255 lands on the same ramp as 0.
  EXPECT_TRUE(same(pal_for_hsv(base, 255, 200, 255), pal_for_hsv(base, 0, 200, 255)));
  // Saturation 0 leaves no hue, so the three channels must be equal at each step.
  const Palette grey = pal_for_hsv(base, 100, 0, 255);
  for (int i = 16; i < 32; ++i) {
    const Rgb c = entry(grey, i);
    EXPECT_EQ(c[0], c[1]);
    EXPECT_EQ(c[1], c[2]);
  }
  // Added schemes are numbered after the eight built-in ones and counted without them: the first
  // is index 8 while the count is 1. Its values give the same ramp as built-in scheme 1.
  set_color_schemes({{0, 230, 255}});
  EXPECT_EQ(color_scheme_count(), 1);
  EXPECT_TRUE(same(pal_for_color(base, 8), pal_for_color(base, 1)));
  // The list is shared by later calls, so leaving it filled would make index 8 valid for other
  // tests in the process.
  set_color_schemes({});
  EXPECT_EQ(color_scheme_count(), 0);
}

TEST(HouseColors, WorldPalette) {
  const auto map = testing::flat_map(2, 2);
  World w(map);
  const Palette base = base_palette();
  // Until a house is configured, its palette comes from its number; afterwards the colour in its
  // record, here 5, decides. House 40 is outside the table and falls back to colour 2.
  EXPECT_TRUE(same(w.house_palette(base, 0), pal_for_house(base, 0)));
  w.set_house(0, HouseRec{0, 5, "", 0, true, false});
  EXPECT_TRUE(same(w.house_palette(base, 0), pal_for_color(base, 5)));
  EXPECT_TRUE(same(w.house_palette(base, 40), pal_for_color(base, 2)));
}

}  // namespace
}  // namespace qv7engine
