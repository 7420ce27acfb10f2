// TEMPORARY STAND-IN for the player's placement test of the buildings layer. It judges only
// what the economy's own tests need: every footprint cell on the placement grid (the water
// grid for water-bound types), statically buildable, free of units and of standing
// structures, inside the playable area, and the footprint within the type's adjacent distance
// of one of the house's own standing structures. Ore, base masks and allied structures are
// left to the real rule set.
#include <algorithm>

#include "engine/world/econ_placement_standin.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

bool cell_free(const World& w, const std::vector<std::uint8_t>& grid, bool use_static, int x,
               int y) {
  if (!w.on_map(x, y)) return false;
  const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) +
                        static_cast<std::size_t>(x);
  if (c >= grid.size() || grid[c] == 0) return false;
  if (use_static && (c >= w.build_static_.size() || w.build_static_[c] == 0)) return false;
  if (w.occ_.inside(x, y) && w.occ_.at(x, y) != -1) return false;
  return w.building_at_cell(x, y) < 0;
}

// Cells strictly between two spans; 0 when they overlap.
int span_gap(int a0, int a1, int b0, int b1) {
  if (a1 < b0) return b0 - a1 - 1;
  if (b1 < a0) return a0 - b1 - 1;
  return 0;
}

}  // namespace

bool standin_wall_cell_ok(const World& w, int x, int y) {
  return cell_free(w, w.passable_, !w.build_static_.empty(), x, y);
}

PlacementCheck World::econ_placement(int house, int type, int x, int y) const {
  PlacementCheck out;
  const auto& types = building_types();
  if (type < 0 || static_cast<std::size_t>(type) >= types.size()) return out;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(type)];
  const PlayerEconRules* rules = player_econ_rules(house);
  const std::size_t ti = static_cast<std::size_t>(type);
  const bool water = rules != nullptr && ti < rules->water_bound.size() &&
                     rules->water_bound[ti] != 0;
  if (water && water_passable_.empty()) return out;
  const std::vector<std::uint8_t>& grid = water ? water_passable_ : passable_;
  const bool use_static = !water && !build_static_.empty();

  bool all = true;
  for (const Cellxy& c : foundation_cells(x, y, t.foundation_w, t.foundation_h)) {
    const bool legal = cell_free(*this, grid, use_static, c.x, c.y) && cell_in_playfield(c.x, c.y);
    out.cells.push_back(legal);
    all = all && legal;
  }
  const int x1 = x + t.foundation_w - 1;
  const int y1 = y + t.foundation_h - 1;
  for (const Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.owner != house) continue;
    const int gx = span_gap(x, x1, b.cell_x, b.cell_x + b.width - 1);
    const int gy = span_gap(y, y1, b.cell_y, b.cell_y + b.height - 1);
    if (std::max(gx, gy) <= t.adjacent) {
      out.near_base = true;
      break;
    }
  }
  out.ok = all && out.near_base && !out.cells.empty();
  return out;
}

}  // namespace qv7engine
