// The per-frame step of the structure-depth mechanics: shots fired at map cells land, ordered
// infantry walk into their garrisons, garrisons are kept in order and then fire.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/world/combat_damage.h"
#include "engine/world/live_units.h"
#include "engine/world/walls.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The first unit other than the shooter standing on the cell, searched the way the occupancy
// grid orders its holders: the whole cell, its spots, then the same on the deck layer.
int cell_victim(const World& w, int shooter, int x, int y) {
  const Occupancy& occ = w.occ_;
  if (!occ.inside(x, y)) return -1;
  const std::size_t c = occ.cell_index(x, y);
  auto fits = [&](const std::vector<std::int32_t>& table, std::size_t at) {
    if (at >= table.size()) return false;
    const int u = table[at];
    return u != shooter && w.valid_unit(u);
  };
  if (fits(occ.holder, c)) return occ.holder[c];
  for (std::size_t k = 0; k < 3; ++k)
    if (fits(occ.spots, 3 * c + k)) return occ.spots[3 * c + k];
  if (fits(occ.deck_holder, c)) return occ.deck_holder[c];
  for (std::size_t k = 0; k < 3; ++k)
    if (fits(occ.deck_spots, 3 * c + k)) return occ.deck_spots[3 * c + k];
  return -1;
}

int foundation_distance(const Building& b, int x, int y) {
  int best = -1;
  for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const int d = std::max(std::abs(c.x - x), std::abs(c.y - y));
    if (best < 0 || d < best) best = d;
  }
  return best;
}

}  // namespace

void World::step_depth(double dt) {
  // Cell hits: the bridge, whoever stands there, a structure on the cell, a wall overlay. A
  // shot is marked due by a live unit's turn of this frame's combat pass and delivered here the
  // same frame, so only the frame's live units can hold one.
  live_units_.for_each(units_, [&](std::size_t i) {
    if (!units_[i].cell_shot_pending) return;
    const int shooter = static_cast<int>(i);
    units_[i].cell_shot_pending = false;
    const int x = units_[i].attack_cell_x;
    const int y = units_[i].attack_cell_y;
    const bool hits_bridges =
        units_[i].weapon_slot == 1 ? units_[i].secondary.wall : units_[i].primary_bridges;
    bridge_explosion(x, y, units_[i].damage, hits_bridges, deck_z(x, y));
    const int victim = cell_victim(*this, shooter, x, y);
    if (victim >= 0) deliver_unit_hit(units_, occ_, shooter, victim);
    const int wall_flags = units_[i].w6.wall_flags;
    const int damage = units_[i].damage;
    const int building = building_at_cell(x, y);
    if (building >= 0 &&
        w6_wall_building_hit(*this, units_, buildings_, building, wall_flags, damage) == 0)
      deliver_building_hit(units_, buildings_, shooter, building);
    w6_overlay_wall_hit(x, y, wall_flags, damage);
  });
  if (!garrison_any_) return;

  // Walking in: next to the structure the unit enters, else it is sent again once it stops.
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    const int b = u.occupy_target;
    if (b < 0) continue;
    const int unit = static_cast<int>(i);
    if (!u.alive_not_dying() || u.carrier >= 0 || !can_occupy(unit, b)) {
      u.occupy_target = -1;
      continue;
    }
    const int d = foundation_distance(buildings_[static_cast<std::size_t>(b)], u.cell_x, u.cell_y);
    if (d < 2) {
      occupy_now(unit, b);
    } else if (u.path.empty() || u.path_step >= static_cast<std::int64_t>(u.path.size())) {
      order_occupy(unit, b);
    }
  }

  // Garrisons: the dead leave the list, then the structure is emptied or its owner kept right.
  const auto& types = building_types();
  for (std::size_t bi = 0; bi < buildings_.size(); ++bi) {
    const int type = buildings_[bi].type;
    if (type < 0 || static_cast<std::size_t>(type) >= types.size() ||
        !types[static_cast<std::size_t>(type)].can_be_occupied)
      continue;
    Building& b = buildings_[bi];
    // An index outside the unit table counts as dead: nothing could ever bring it out.
    std::erase_if(b.occupants, [this](std::int32_t o) {
      return !valid_unit(o) || !units_[static_cast<std::size_t>(o)].alive;
    });
    const int building = static_cast<int>(bi);
    const bool standing = b.alive && b.state != kBuildingDestroyed;
    if (b.occupants.empty()) {
      if (standing) sync_garrison_owner(building);
    } else if (!standing) {
      unload_occupants(building, false);
    } else if (b.selling) {
      unload_occupants(building, true);
    } else if (garrison_red(b)) {
      unload_occupants(building, false);
    } else {
      sync_garrison_owner(building);
    }
  }

  step_garrison_combat(dt);
}

}  // namespace qv7engine
