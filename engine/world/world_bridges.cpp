// Low bridges: the per-cell piece grid, what a changed piece does to passability and to the
// units on and near it, and the repair hut that mends a whole bridge at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets/land_type.h"
#include "engine/world/bridges.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::set_bridges(const std::vector<int>& overlay_ids, const std::vector<qv7assets::LandType>& tile_land) {
  const std::size_t cells = static_cast<std::size_t>(std::max(grid_w_, 0)) * static_cast<std::size_t>(std::max(grid_h_, 0));
  bridge_ovl_.assign(cells, -1);
  for (std::size_t i = 0; i < cells && i < overlay_ids.size(); ++i)
    if (is_low_bridge_overlay(overlay_ids[i])) bridge_ovl_[i] = static_cast<std::int16_t>(overlay_ids[i]);
  bridge_tile_land_.assign(cells, 0);
  for (std::size_t i = 0; i < cells && i < tile_land.size(); ++i)
    bridge_tile_land_[i] = static_cast<std::uint8_t>(tile_land[i]);
  ++bridge_version_;
}

int World::bridge_overlay_at(int x, int y) const {
  if (!on_map(x, y)) return -1;
  const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(x);
  return i < bridge_ovl_.size() ? bridge_ovl_[i] : -1;
}

int World::bridge_overlay_cells() const {
  // The map's cells are the grid's first width-times-height entries, row by row.
  const std::size_t cells = static_cast<std::size_t>(std::max(grid_w_, 0)) * static_cast<std::size_t>(std::max(grid_h_, 0));
  const auto end = bridge_ovl_.begin() + static_cast<std::ptrdiff_t>(std::min(cells, bridge_ovl_.size()));
  return static_cast<int>(std::count_if(bridge_ovl_.begin(), end, [](std::int16_t id) { return id >= 0; }));
}

void World::set_bridge_cell(int x, int y, int id) {
  const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) + static_cast<std::size_t>(x);
  if (!on_map(x, y) || i >= bridge_ovl_.size()) return;
  const bool was_destroyed = low_bridge_destroyed(bridge_ovl_[i]);
  bridge_ovl_[i] = static_cast<std::int16_t>(id);
  const bool destroyed = low_bridge_destroyed(id);
  // A standing piece is road; a destroyed one shows the land of the tile beneath.
  using qv7assets::LandType;
  const auto land = destroyed && i < bridge_tile_land_.size() ? static_cast<LandType>(bridge_tile_land_[i])
                                                              : LandType::Road;
  const bool closed = land == LandType::Water || land == LandType::Rock || land == LandType::Wall ||
                      land == LandType::Beach;
  if (i < passable_.size()) passable_[i] = closed ? 0 : 1;
  if (i < water_passable_.size()) water_passable_[i] = land == LandType::Water ? 1 : 0;
  if (i < beach_.size()) beach_[i] = land == LandType::Beach ? 1 : 0;
  ++bridge_version_;
  if (destroyed != was_destroyed) low_bridge_cell_kill(x, y, destroyed);
}

void World::low_bridge_cell_kill(int x, int y, bool destroyed) {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const int ui = static_cast<int>(i);
    const Unit& u = units_[i];
    if (!u.alive_not_dying() || u.carrier >= 0 || unit_airborne(u)) continue;
    if (u.cell_x == x && u.cell_y == y) {
      // A landed flier, or a jumpjet on the ground, falls with the bridge; a rebuilt bridge
      // crushes what floated beneath it and the aircraft that sat there.
      const bool dies =
          destroyed ? !unit_can_enter_cell(ui, x, y) || u.flier || u.loco.loco.kind == 5
                    : !unit_can_enter_cell(ui, x, y) || (u.flier && u.air_naval.an_type.uses_ammo);
      if (dies) bridge_kill_unit(ui);
      continue;
    }
    // A unit about to step onto the changed cell, which it can no longer enter.
    if (u.flier || u.path_step < 0 || static_cast<std::size_t>(u.path_step) >= u.path.size())
      continue;
    if (std::abs(u.cell_x - x) > 2 || std::abs(u.cell_y - y) > 2) continue;
    for (std::size_t k = static_cast<std::size_t>(u.path_step); k < u.path.size(); ++k) {
      const Cellxy c = u.path[k];
      if (c.x == u.cell_x && c.y == u.cell_y) continue;
      if (c.x == x && c.y == y && !unit_can_enter_cell(ui, x, y)) bridge_kill_unit(ui);
      break;
    }
  }
}

void World::bridge_kill_unit(int unit) {
  if (!unit_alive_not_dying(unit)) return;
  Unit& carrier = units_[static_cast<std::size_t>(unit)];
  // Passengers go down with their carrier, silently: no death of their own.
  for (const std::int32_t p : carrier.cargo) {
    if (!valid_unit(p)) continue;
    Unit& passenger = units_[static_cast<std::size_t>(p)];
    passenger.carrier = -1;
    passenger.strength = 0;
    passenger.alive = false;
    passenger.cell_x = carrier.cell_x;
    passenger.cell_y = carrier.cell_y;
    passenger.pos_x = carrier.cell_x;
    passenger.pos_y = carrier.cell_y;
    passenger.death_clock = -1;
  }
  carrier.cargo.clear();
  carrier.unloading = false;
  ability_kill_unit(unit, -1);
}

}  // namespace qv7engine
