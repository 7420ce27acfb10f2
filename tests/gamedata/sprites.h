#pragma once
// Sprites of the synthetic game, drawn from simple shapes. Owner-coloured parts use the house
// ramp (palette entries 16 to 31) so that the engine can recolour them.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/gamedata/canvas.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

// A sprite file of these frames (each cropped to its drawn pixels; all frames share the
// first frame's size as the sprite's canvas).
std::vector<uint8_t> shp_of(const std::vector<Canvas>& frames);

std::vector<uint8_t> infantry_shp(const TypeDef& t);
std::vector<uint8_t> building_shp(const TypeDef& t);
std::vector<uint8_t> buildup_shp(const TypeDef& t);
// A gate's main sprite: shut, then `stages` ever lower pictures as it opens, healthy and then
// damaged, then their shadows. Its shut pictures are the plain pair of building_shp.
std::vector<uint8_t> gate_shp(const TypeDef& t, int stages);
std::vector<uint8_t> cameo_shp(const TypeDef& t);

struct NamedFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Explosions, projectiles, pips, the cursor and the other small sprites of the unit archive.
std::vector<NamedFile> effect_sprites();
// Pieces of the in-game sidebar; `side` 0 or 1 picks the colouring.
std::vector<NamedFile> sidebar_sprites(int side);
// The main menu's sprites (screens, buttons, dialog backgrounds).
std::vector<NamedFile> menu_sprites();
// The ore overlays of the temperate theater, "tib01.tem" onwards.
std::vector<NamedFile> ore_sprites();

}  // namespace qv7gamedata
