// House palettes: a base palette with its remap ramp (entries 16 to 31) recoloured.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "assets/pal.h"

namespace qv7engine {

inline constexpr int kRampFirst = 16;
inline constexpr int kRampLength = 16;

struct Hsv {
  std::int32_t hue = 0;
  std::int32_t sat = 0;
  std::int32_t val = 0;
  friend bool operator==(const Hsv&, const Hsv&) = default;
};

inline constexpr std::array<Hsv, 8> kHsv = {{
    {43, 239, 255},
    {0, 230, 255},
    {25, 230, 255},
    {221, 102, 255},
    {201, 201, 189},
    {153, 214, 212},
    {131, 200, 230},
    {81, 200, 210},
}};

using qv7assets::Palette;

Palette pal_for_house(const Palette& base, int house);
Palette pal_for_hsv(const Palette& base, int hue, int sat, int val);
Palette pal_for_color(const Palette& base, int color);
// The schemes after the eight built-in ones (colour 8 on). Safe to call while other threads
// build palettes with pal_for_color.
void set_color_schemes(const std::vector<Hsv>& schemes);
int color_scheme_count();

}  // namespace qv7engine
