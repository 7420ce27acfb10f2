#pragma once
// The palettes of the synthetic game. Every palette shares one layout of sixteen ramps of
// sixteen entries, dark to bright, so that sprites, tiles and voxels can be drawn with ramp
// indices whatever palette shows them.

#include <cstdint>
#include <vector>

#include "assets/pal.h"

namespace qv7gamedata {

// Ramp numbers; entry = ramp * 16 + shade (shade 0 darkest, 15 brightest).
enum Ramp : uint8_t {
  kGrey = 0,     // entry 0 is the clear colour of sprites
  kHouse = 1,    // entries 16 to 31: recoloured to the owner's colour
  kGrass = 2,
  kDirt = 3,
  kWater = 4,
  kRock = 5,
  kRed = 6,
  kOre = 7,
  kSteel = 8,
  kOlive = 9,
  kViolet = 10,
  kCyan = 11,
  kFire = 12,
  kTan = 13,
  kPine = 14,
  kLight = 15,
};

constexpr uint8_t shade(Ramp ramp, int level) {
  return uint8_t(ramp * 16 + (level < 0 ? 0 : level > 15 ? 15 : level));
}

// The shadow colour that sprites' shadow frames use.
inline constexpr uint8_t kShadow = 1;

// The in-game palette (units, animations, the interface).
qv7assets::Palette game_palette();
// The tile palette: the same ramps, the house ramp turned to sand.
qv7assets::Palette terrain_palette();
// The menu palette: the same ramps with a brighter grey ramp for text and frames.
qv7assets::Palette shell_palette();

std::vector<uint8_t> palette_file(const qv7assets::Palette& pal);

}  // namespace qv7gamedata
