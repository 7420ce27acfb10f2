#pragma once
// The dressing map of the synthetic game folder: a small temperate map whose lighting, terrain
// objects (animated trees and an ore mine), smudges, walls of two kinds and lit civilian
// structure the presentation's map side dresses and lights; with its rules and its sprites.
#include <string>
#include <vector>

#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

inline constexpr const char* kDressingMapName = "dressmd.map";
inline constexpr int kDressingMapSize = 24;
// Where the map places its lit structure and its first tree.
inline constexpr int kDressingLampX = 20, kDressingLampY = 18;
inline constexpr int kDressingTreeX = 14, kDressingTreeY = 13;
// The cell of its fountain, a tile with an animation.
inline constexpr int kDressingFountainX = 11, kDressingFountainY = 15;

std::string dressing_map();
// [TerrainTypes], [SmudgeTypes] and the sections of the dressing's types.
std::string dressing_rules_ini();
// The theater sprites of the trees, the mine, the smudges and the lit structure.
std::vector<NamedFile> dressing_sprites();

}  // namespace qv7gamedata
