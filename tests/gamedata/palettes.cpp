/*
 * Builds three 256-entry palettes by fading the same sixteen ramp colours down to a chosen
 * percentage. They differ only in that percentage and, for terrain, in the house colour, so a ramp
 * number and shade pick the matching entry in each. The fixture writer turns a finished palette
 * into file bytes.
 */
#include "tests/gamedata/palettes.h"

#include "tests/fixtures/pal_writer.h"

namespace qv7gamedata {

namespace {

struct Rgb {
  int r, g, b;
};

// Full-strength colour of each ramp, in Ramp order.
constexpr Rgb kRampTop[16] = {
    {252, 252, 252}, {252, 200, 40},  {96, 200, 72},   {180, 140, 92},
    {80, 148, 236},  {176, 172, 164}, {236, 60, 48},   {252, 216, 88},
    {160, 184, 208}, {168, 176, 88},  {172, 108, 220}, {88, 228, 228},
    {252, 152, 40},  {232, 192, 148}, {44, 132, 72},   {252, 252, 220},
};

// Channels kept to multiples of 4: the files store 6 bits a channel.
uint8_t six_bit(int v) { return uint8_t((v < 0 ? 0 : v > 252 ? 252 : v) / 4 * 4); }

qv7assets::Palette ramps(const Rgb (&top)[16], int darkest_percent) {
  qv7assets::Palette pal;
  for (int ramp = 0; ramp < 16; ++ramp) {
    for (int s = 0; s < 16; ++s) {
      // Shade 0 gets darkest_percent and shade 15 exactly 100. With 12, shade 7 gets 12 + 88 * 7 /
      // 15 = 53, so a channel of 252 becomes 133 and is stored as 132.
      const int pct = darkest_percent + (100 - darkest_percent) * s / 15;
      const Rgb& c = top[ramp];
      pal[size_t(ramp * 16 + s)] = {six_bit(c.r * pct / 100), six_bit(c.g * pct / 100),
                                    six_bit(c.b * pct / 100), 255};
    }
  }
  // These replace the two darkest greys, so they must follow the loop.
  pal[0] = {0, 0, 0, 255};
  pal[kShadow] = {12, 12, 12, 255};
  return pal;
}

}  // namespace

qv7assets::Palette game_palette() { return ramps(kRampTop, 12); }

qv7assets::Palette terrain_palette() {
  Rgb top[16];
  for (int i = 0; i < 16; ++i) top[i] = kRampTop[i];
  top[kHouse] = {228, 208, 148};
  return ramps(top, 20);
}

qv7assets::Palette shell_palette() { return ramps(kRampTop, 30); }

std::vector<uint8_t> palette_file(const qv7assets::Palette& pal) { return qv7fixtures::write_pal(pal); }

}  // namespace qv7gamedata
