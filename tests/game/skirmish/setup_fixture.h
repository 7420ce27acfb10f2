// Building tables, unit art and worlds for the match set-up tests, made in code.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine::testing {

// One row of the table: the size in cells and the build distance passed on to BuildingTypeDef.
struct SetupType {
  const char* name;
  int w, h;
  int adjacent;
};

// Both sides' base structures; every one loaded, building up in 2.5 seconds.
inline const std::vector<SetupType>& setup_types() {
  // Static, so the returned reference stays valid for the whole run. The row order fixes the type
  // index of each building in setup_buildings.
  static const std::vector<SetupType> kTypes = {
      {"GACNST", 4, 4, 4}, {"GAPOWR", 2, 2, 4}, {"GAPILE", 2, 2, 4}, {"GAWEAP", 3, 3, 4},
      {"GAAIRC", 2, 2, 4}, {"GAREFN", 3, 3, 4}, {"NACNST", 4, 4, 4}, {"NAPOWR", 2, 2, 4},
      {"NAHAND", 2, 2, 4}, {"NAWEAP", 3, 3, 4}, {"NAREFN", 3, 3, 4},
  };
  return kTypes;
}

// Types and art are filled side by side, one of each per row, so a single type index serves both
// lists. All buildings share the same strength, armour and sight; only name, size and adjacency
// differ.
inline BuildingAssets setup_buildings() {
  BuildingAssets a;
  for (const SetupType& t : setup_types()) {
    BuildingTypeDef d;
    d.name = t.name;
    d.image = t.name;
    d.foundation_w = t.w;
    d.foundation_h = t.h;
    d.adjacent = t.adjacent;
    d.strength = 1000;
    d.armor = 2;
    d.sight = 5;
    a.types.push_back(d);
    BuildingArt art;
    art.buildup_seconds = 2.5;
    art.has_main = true;
    a.art.push_back(art);
  }
  a.loaded = true;
  return a;
}

inline VehicleAssets setup_vehicle(const char* image) {
  VehicleAssets v;
  // The image name is what tells one test vehicle from another.
  v.combat.image = image;
  v.combat.strength = 600;
  v.combat.vehicle = true;
  v.ok = true;
  return v;
}

inline UnitCombat setup_infantry(const char* image) {
  UnitCombat c;
  c.image = image;
  c.strength = 125;
  return c;
}

// The building's index at the top-left cell, or -1.
inline int building_at(const World& w, int x, int y) {
  // Compares only the stored corner: a 4 by 4 building at 10,10 is not found at 11,10. The first
  // match wins.
  for (std::size_t i = 0; i < w.buildings().size(); ++i)
    if (w.buildings()[i].cell_x == x && w.buildings()[i].cell_y == y) return static_cast<int>(i);
  return -1;
}

// b must be a real index, so check for the -1 of building_at first. The table must be the one the
// world's type numbers were made from.
inline std::string building_name(const World& w, const BuildingAssets& a, int b) {
  return a.types[static_cast<std::size_t>(w.buildings()[static_cast<std::size_t>(b)].type)].name;
}

inline void block_cell(World& w, int x, int y) {
  // Cells are stored row by row: in a grid 50 wide, cell 3,2 is entry 103. The cell must lie
  // inside the grid. Only this flag changes; nothing derived from it is worked out again.
  w.passable_[static_cast<std::size_t>(y * w.grid_w_ + x)] = 0;
}

}  // namespace qv7engine::testing
