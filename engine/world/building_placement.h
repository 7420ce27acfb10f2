// Where a structure may stand: the one rule set the player's cursor, the computer players,
// map loading and MCV deployment share, each passing its own grids and options.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/building.h"

namespace qv7engine {

struct Occupancy;
class OreField;

struct PlacementCheck {
  bool ok = false;
  bool near_base = false;
  std::vector<bool> cells;  // one per footprint cell in foundation order; set = legal
  friend bool operator==(const PlacementCheck&, const PlacementCheck&) = default;
};

// The static buildable grid and the ore that only walls may be built over.
struct BuildMask {
  const std::vector<std::uint8_t>* static_grid = nullptr;
  const OreField* ore = nullptr;
  bool wall = false;
};

// Building next to an ally: which houses are allied (1) and which structure types of theirs
// allow it (1).
struct AllyBuild {
  const std::vector<std::uint8_t>* allied = nullptr;
  const std::vector<std::uint8_t>* eligible_types = nullptr;
};

struct PlacementArea {
  const std::vector<std::uint8_t>* grid = nullptr;  // non-zero: a structure may stand there
  std::int32_t grid_w = 0;
  std::int32_t grid_h = 0;
};

// Judges a footprint at (x, y). Structures that are dying neither block cells nor count as a
// base; `base_mask` (per type, 1 = counts as a base) and the two optional inputs may be null.
PlacementCheck placement_check(int x, int y, int width, int height, int house,
                               int adjacent, const PlacementArea& area, const Occupancy& occ,
                               const std::vector<Building>& buildings, bool waive_adjacency,
                               const std::vector<std::uint8_t>* base_mask,
                               const BuildMask* mask, const AllyBuild* ally);

// The larger of the horizontal and vertical count of cells strictly between two rectangles.
int footprint_gap(int ax, int ay, int aw, int ah, const Building& b);

}  // namespace qv7engine
