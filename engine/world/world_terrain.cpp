// The World's passability, terrain and speed grids: land types split into land, water and
// beach marks, the amphibious union, and the land speed data of the map set-up.
#include <algorithm>

#include "assets/land_type.h"
#include "assets/map.h"
#include "engine/world/bridges.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"

namespace qv7engine {
namespace {

// A cell beyond the end of the grid counts as unmarked, so grids that were never filled can be
// queried without a size check.
bool terrain_marked(const std::vector<std::uint8_t>& g, std::size_t i) { return i < g.size() && g[i] != 0; }

// A copy cut or padded with zeros to n cells.
std::vector<std::uint8_t> fitted(const std::vector<std::uint8_t>& g, std::size_t n) {
  std::vector<std::uint8_t> out(n, 0);
  std::copy_n(g.begin(), std::min(n, g.size()), out.begin());
  return out;
}

}  // namespace

// The result always has w * h cells, none if either side is zero or negative. Cells that a shorter
// input does not cover stay closed, and a water cell opens only if the land grid still has it
// open.
std::vector<std::uint8_t> build_water_passability(
    const std::vector<qv7assets::LandType>& land_types, const std::vector<std::uint8_t>& land,
    int w, int h) {
  const std::size_t n =
      static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0));
  std::vector<std::uint8_t> water(n, 0);
  const std::size_t m = std::min({n, land_types.size(), land.size()});
  for (std::size_t i = 0; i < m; ++i)
    if (land_types[i] == qv7assets::LandType::Water && land[i] != 0) water[i] = 1;
  return water;
}

// Reads passable_ as it stands, so water cells must not have been closed there yet. Called after
// set_land_terrain has closed them, it would yield a grid without water.
void World::set_water_terrain(const std::vector<qv7assets::LandType>& land_types) {
  water_passable_ = build_water_passability(land_types, passable_, grid_w_, grid_h_);
}

// Expects a passability grid whose beach and water cells have not been closed yet. A second run on
// the same grid would find them shut and lose both the beach marks and the water cells.
void World::set_land_terrain(const std::vector<qv7assets::LandType>& land_types) {
  // The water grid is taken first, while the water cells are still open in the land grid.
  set_water_terrain(land_types);
  beach_.assign(passable_.size(), 0);
  const std::size_t m = std::min(land_types.size(), passable_.size());
  for (std::size_t i = 0; i < m; ++i) {
    switch (land_types[i]) {
      case qv7assets::LandType::Beach:
        // The mark is set before the cell is closed, because an already blocked beach cell must
        // not get one. amphib_grid uses the marks to open these cells again.
        if (passable_[i] != 0) beach_[i] = 1;
        passable_[i] = 0;
        break;
      case qv7assets::LandType::Water:
      case qv7assets::LandType::Rock:
      case qv7assets::LandType::Wall:
        passable_[i] = 0;
        break;
      default:
        break;
    }
  }
}

// Closes a footprint in the water grid, which add_building leaves alone since it clears passable_
// only. Parts of the footprint off the map are skipped.
void World::block_water_footprint(int x, int y, int w, int h) {
  if (water_passable_.empty()) return;
  for (const Cellxy& c : foundation_cells(x, y, w, h)) {
    if (!on_map(c.x, c.y)) continue;
    const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w_) +
                          static_cast<std::size_t>(c.x);
    if (i < water_passable_.size()) water_passable_[i] = 0;
  }
}

// The union is rebuilt on each call in one shared member, so a caller holding the reference sees
// its contents change at the next call, and later changes to the source grids show up only then.
const std::vector<std::uint8_t>& World::amphib_grid() {
  amphib_passable_ = passable_;
  for (std::size_t i = 0; i < amphib_passable_.size(); ++i)
    if (terrain_marked(water_passable_, i) || terrain_marked(beach_, i)) amphib_passable_[i] = 1;
  return amphib_passable_;
}

// The bounds test has to come first: on a map 10 cells wide, (10, 0) would give index 10, which is
// really cell (0, 1).
bool World::walkable(int x, int y) const {
  if (!on_map(x, y)) return false;
  return terrain_marked(passable_, static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                               static_cast<std::size_t>(x));
}

// One living unit of the house that can enter is enough. Dead, dying, foreign and carried units
// are not asked, and if that leaves nobody, plain walkability decides. If units were asked and all
// were refused, the answer is no, even on walkable ground.
bool World::group_can_enter(const std::vector<std::int32_t>& units, int house, int x, int y) const {
  bool tested = false;
  for (const std::int32_t i : units) {
    if (!valid_unit(i)) continue;
    const Unit& u = units_[static_cast<std::size_t>(i)];
    if (u.house != house || !u.alive_not_dying() || u.carrier >= 0) continue;
    if (unit_can_enter_cell(i, x, y)) return true;
    tested = true;
  }
  if (tested) return false;
  return walkable(x, y);
}

// Uses the grid size and map_ as they are now, so both must be in place before the call. Short
// input grids are padded with zeros, and cells the map lacks keep level 0.
void World::arm_land_speed(const std::vector<std::uint8_t>& speed_grid,
                           const std::vector<std::uint8_t>& ramp_grid,
                           const LandSpeedRules& rules) {
  const std::size_t n = static_cast<std::size_t>(std::max(grid_w_, 0)) *
                        static_cast<std::size_t>(std::max(grid_h_, 0));
  speed_land_ = fitted(speed_grid, n);
  ramp_ = fitted(ramp_grid, n);
  level_grid_.assign(n, 0);
  if (map_ != nullptr) {
    for (int y = 0; y < grid_h_; ++y) {
      for (int x = 0; x < grid_w_; ++x) {
        const qv7assets::MapCell* c = map_->at(x, y);
        if (c != nullptr)
          level_grid_[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                      static_cast<std::size_t>(x)] = c->level;
      }
    }
  }
  land_rules_ = rules;
  land_speed_armed_ = true;
}

// The first match wins: ore, then an intact low bridge, then the stored land type. Until
// arm_land_speed has run, each cell answers 0.
int World::speed_land_at(int x, int y) const {
  if (!land_speed_armed_ || !on_map(x, y)) return 0;
  const std::size_t i =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(x);
  // Ore makes a flat or gently sloped cell drive like ore ground; a steep one keeps its type.
  if (ore_.has_ore(x, y) && i < ramp_.size() && ramp_[i] < 5)
    return static_cast<int>(qv7assets::LandType::Veviziri);
  if (low_bridge_road(static_cast<int>(i))) return static_cast<int>(qv7assets::LandType::Road);
  return i < speed_land_.size() ? speed_land_[i] : 0;
}

// A negative overlay id means no bridge here. Once the bridge is destroyed the cell falls back to
// the land type stored beneath it.
bool World::low_bridge_road(int cell) const {
  if (cell < 0 || static_cast<std::size_t>(cell) >= bridge_ovl_.size()) return false;
  const int id = bridge_ovl_[static_cast<std::size_t>(cell)];
  return id >= 0 && !low_bridge_destroyed(id);
}

double World::unit_speed_cps(int unit) const {
  if (!valid_unit(unit)) return 0.0;
  // The namespace is spelled out because the member of the same name hides the free function.
  return qv7engine::unit_speed_cps(units_[static_cast<std::size_t>(unit)], move_cps_);
}

}  // namespace qv7engine
