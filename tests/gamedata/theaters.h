#pragma once
// The theaters beside the temperate one: the snow theater's tiles, tile palette and tileset
// INI, a snow map, and a lunar map (a theater without multiplayer maps).

#include <string>
#include <vector>

#include "assets/pal.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// In "mapsmd03.mix" beside the default map.
inline constexpr const char* kSnowMapName = "frostvale.map";
inline constexpr const char* kLunarMapName = "graymoon.map";
inline constexpr int kSnowMapSize = 16;

// The snow map's ground: a frozen pond around the middle with a shore ring, and a plateau of
// level kSnowPlateauLevel where x - y >= kSnowPlateau behind a line of cliff cells.
inline constexpr int kSnowPondX = 16, kSnowPondY = 16;  // water within 2 steps, shore at 3
inline constexpr int kSnowPlateau = 8;
inline constexpr int kSnowPlateauLevel = 4;

// The tile palette "isosno.pal": the temperate one with the grass ramp turned to snow.
qv7assets::Palette snow_terrain_palette();
// "snowmd.ini": the temperate tilesets.
std::string snow_theater_ini();
// The templates of "isosnow.mix": those of the temperate theater under the snow extension.
std::vector<NamedFile> snow_theater_tiles();

std::string snow_map();
std::string lunar_map();

}  // namespace qv7gamedata
