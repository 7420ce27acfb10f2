// Attacks on a map cell: a unit or a group is told to fire at the ground, the way a player
// breaks a bridge. The combat step fires the shots; the depth step delivers them.
#include <vector>

#include "engine/world/world.h"

namespace qv7engine {

namespace {

bool carried(const Unit& u) { return u.carrier >= 0; }

// A unit without a damaging weapon would hold a target it can never hurt.
bool can_fire_at_cell(const Unit& u) { return u.alive_not_dying() && !carried(u) && u.damage > 0; }

void aim_at_cell(Unit& u, int x, int y) {
  u.target_unit = -1;
  u.target_building = -1;
  u.occupy_target = -1;
  u.attack_ordered = true;
  u.attack_cell_x = x;
  u.attack_cell_y = y;
}

}  // namespace

void World::order_attack_cell(int unit, int x, int y) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (can_fire_at_cell(u)) aim_at_cell(u, x, y);
}

int World::group_attack_cell(int house, const std::vector<int>& units, int x, int y) {
  int eligible = 0;
  for (const int i : units) {
    if (!valid_unit(i)) continue;
    Unit& u = units_[static_cast<std::size_t>(i)];
    if (!can_command(house, u.house) || carried(u)) continue;
    ++eligible;
    if (can_fire_at_cell(u)) aim_at_cell(u, x, y);
  }
  return eligible;
}

}  // namespace qv7engine
