// Read-only searches over the World: the nearest hostile target of a kind, a free water cell
// near a point, and a free cell anywhere, preferring cells reachable from a hint. Rings of
// growing radius are walked row by row from the top, each row from the left.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world/world.h"
#include "game/campaign/campaign_enemy_list.h"
#include "game/campaign/campaign_rings.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

bool campaign_cell_clear(const World& world, int x, int y) {
  return world.unit_at_cell(x, y) == -1 && world.building_at_cell(x, y) == -1;
}

bool campaign_cell_free_water(const World& world, int x, int y) {
  const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(world.grid_w_) + static_cast<std::size_t>(x);
  // The size test guards the index, but an x past the edge could still land in a neighbouring row;
  // inside() rules that out, and it has to come before at().
  return c < world.water_passable_.size() && world.water_passable_[c] != 0 && world.occ_.inside(x, y) &&
         world.occ_.at(x, y) == -1 && campaign_cell_clear(world, x, y);
}

// Squared distance is enough for comparing and avoids a root: cells 3 and 4 apart give 25. The
// 64-bit products keep large differences from overflowing.
std::int64_t campaign_cell_distance2(int ax, int ay, int bx, int by) {
  const std::int64_t dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

}  // namespace

// Returns an index into buildings_ when is_building is set, else into units_, or -1 if nothing
// fits. Kinds 2, 6, 7 and 9 look at buildings alone, kind 4 at units that are not vehicles, kind 5
// at vehicles, and the rest at both.
int CampaignRuntime::nearest_enemy(int house, int x, int y, int kind, bool& is_building) const {
  const World& world = *world_;
  is_building = false;
  int best = -1;
  std::int64_t best_d = 0;
  const bool buildings_only = kind == 2 || kind == 6 || kind == 7 || kind == 9;
  if (!buildings_only) {
    for (std::size_t i = 0; i < world.units_.size(); ++i) {
      const Unit& u = world.units_[i];
      if (!campaign_hunts_unit(world, house, u)) continue;
      if ((kind == 4 && u.vehicle) || (kind == 5 && !u.vehicle)) continue;
      const std::int64_t d = campaign_cell_distance2(u.cell_x, u.cell_y, x, y);
      if (best == -1 || d < best_d) {
        best = static_cast<int>(i);
        best_d = d;
      }
    }
    if (kind == 4 || kind == 5) return best;
  }
  for (std::size_t i = 0; i < world.buildings_.size(); ++i) {
    const Building& b = world.buildings_[i];
    if (!campaign_hunts_building(world, house, b)) continue;
    const std::int64_t d = campaign_cell_distance2(b.cell_x, b.cell_y, x, y);
    // best and best_d carry over from the unit loop, so a building must be strictly nearer to win:
    // at 25 against 25 the unit stays. Among equals within a list the lower index wins.
    if (best == -1 || d < best_d) {
      best = static_cast<int>(i);
      best_d = d;
      is_building = true;
    }
  }
  return best;
}

bool CampaignRuntime::free_water_near(int x, int y, int& found_x, int& found_y, int radius) const {
  const World& world = *world_;
  if (world.water_passable_.empty()) return false;
  return campaign_ring_search(world, x, y, radius, found_x, found_y,
                              [&](int cx, int cy) { return campaign_cell_free_water(world, cx, cy); });
}

// Searches outwards from the given point, first moved onto the map. For land it prefers cells
// connected with the hint and then accepts any open cell; for water the hint is ignored.
bool CampaignRuntime::far_cell(int x, int y, bool water, int hint_x, int hint_y, int& found_x, int& found_y) const {
  const World& world = *world_;
  const int w = world.grid_w_, h = world.grid_h_;
  if (w < 1 || h < 1) return false;
  const int cx = std::clamp(x, 0, w - 1), cy = std::clamp(y, 0, h - 1);
  // The longer side is enough to reach every cell from any start: on an 80 by 60 map the farthest
  // cell is at most 79 away along an axis.
  const int radius = std::max(w, h);
  if (water)
    return campaign_ring_search(world, cx, cy, radius, found_x, found_y,
                                [&](int px, int py) { return campaign_cell_free_water(world, px, py); });
  const auto open_land = [&](int px, int py) { return world.walkable(px, py) && campaign_cell_clear(world, px, py); };
  if (hint_x >= 0 && world.walkable(hint_x, hint_y)) {
    // Cells reachable from the hint over walkable ground, diagonals included.
    std::vector<std::uint8_t> reached(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const auto cell = [w](int px, int py) { return static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px); };
    // Used as a stack, so the fill runs depth-first. The order does not matter, because only the
    // finished marks are read afterwards.
    std::vector<std::pair<int, int>> open{{hint_x, hint_y}};
    reached[cell(hint_x, hint_y)] = 1;
    while (!open.empty()) {
      const auto [px, py] = open.back();
      open.pop_back();
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = px + dx, ny = py + dy;
          // on_map() has to come first, as cell() does no bounds check of its own. Units and
          // buildings do not stop the fill; they only rule a cell out as the result.
          if (!world.on_map(nx, ny) || reached[cell(nx, ny)] || !world.walkable(nx, ny)) continue;
          reached[cell(nx, ny)] = 1;
          open.emplace_back(nx, ny);
        }
      }
    }
    if (campaign_ring_search(world, cx, cy, radius, found_x, found_y,
                             [&](int px, int py) { return reached[cell(px, py)] != 0 && open_land(px, py); }))
      return true;
  }
  // Reached without a usable hint, or when the hint's region has no free cell left; connection is
  // then no longer required.
  return campaign_ring_search(world, cx, cy, radius, found_x, found_y, open_land);
}

}  // namespace qv7engine
