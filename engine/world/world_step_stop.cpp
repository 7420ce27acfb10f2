// A unit sent after its ordered target stops as soon as the target is within reach from
// where it stands, rather than driving on to the end of its route.
#include "engine/world/combat_target.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

std::int32_t lept_of(std::int32_t cell, double sub) {
  return cell * kLeptonsPerCell + static_cast<std::int32_t>(om::ftol(sub));
}

void halt(Unit& u) {
  u.path.clear();
  u.path_step = 0;
  u.pos_x = u.cell_x;
  u.pos_y = u.cell_y;
}

bool chasing_by_order(const Unit& u) {
  return u.alive_not_dying() && !u.crushing && u.attack_ordered && !u.path.empty();
}

}  // namespace

void World::stop_units_in_range() {
  // Only units alive and not dying chase: the passes visit the live ones.
  live_units_.for_each(units_, [&](std::size_t k) {
    Unit& u = units_[k];
    if (!chasing_by_order(u) || !unit_alive_not_dying(u.target_unit)) return;
    const Unit& t = units_[static_cast<std::size_t>(u.target_unit)];
    if (weapon_in_range_from(*this, u, lept_of(u.cell_x, u.offset_x), lept_of(u.cell_y, u.offset_y),
                             unit_lept_z(u), unit_lept_x(t), unit_lept_y(t), unit_lept_z(t), 0))
      halt(u);
  });
  live_units_.for_each(units_, [&](std::size_t k) {
    Unit& u = units_[k];
    if (!chasing_by_order(u) || u.target_unit >= 0 || u.ability.c4) return;
    if (!valid_building(u.target_building)) return;
    const Building& b = buildings_[static_cast<std::size_t>(u.target_building)];
    if (!b.alive || b.state == kBuildingDestroyed) return;
    std::int32_t ax = 0, ay = 0, az = 0;
    building_aim_lept(b, cell_level(b.cell_x, b.cell_y), ax, ay, az);
    if (weapon_in_range_from(*this, u, lept_of(u.cell_x, u.offset_x), lept_of(u.cell_y, u.offset_y),
                             unit_lept_z(u), ax, ay, az, (b.width + b.height) * 64))
      halt(u);
  });
}

}  // namespace qv7engine
