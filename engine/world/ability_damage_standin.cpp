// Stand-in for the ability layer's damage to a unit until that layer's damage and death
// handling lands; it keeps only what radiation needs: the hit, and a death without a killer.
#include "engine/world/combat_damage.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::ability_damage_unit(int unit, int damage, int death_kind) {
  if (!unit_alive_not_dying(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (unit_hit_protected(u)) return;
  u.health -= damage;
  if (u.health > 0) return;
  if (death_kind >= 0) u.inf_death = death_kind;
  ability_kill_unit(unit, -1);
}

}  // namespace qv7engine
