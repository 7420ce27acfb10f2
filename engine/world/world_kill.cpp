// A unit's death outside combat: its dying clock starts, it lets go of its cells and forgets
// its target and its route. Combat's damage model kills through its own path.
#include "engine/world/world.h"

namespace qv7engine {

void World::ability_kill_unit(int unit, int killer) {
  if (!unit_alive_not_dying(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (u.strength > 0) u.strength = 0;
  if (killer >= 0) u.vet.killer = killer;
  u.death_clock = 0;
  occ_.release_all_of(unit, -1, -1);
  u.target_unit = -1;
  u.target_building = -1;
  u.path.clear();
  u.path_step = 0;
}

}  // namespace qv7engine
