// The damage model: a shot turned into lost hit points, deaths and hit records. The area hit
// serves instant shots, building shots, projectile detonations, base defences, garrisons and
// special weapons; beside it stand the single-target hits and a simpler unit-only area hit.
// A shot's numbers always come from the shooter's active-weapon fields.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/damage_hooks.h"
#include "engine/world/damage_math.h"
#include "engine/world/occupancy.h"
#include "engine/world/spread_rings.h"
#include "engine/world/unit.h"
#include "engine/world/unit_predicates.h"

namespace qv7engine {

class World;

// Called as (building index, damage, distance); true spares that building cell.
using DamageFilter = std::function<bool(int building, int damage, int distance)>;

// Result of an area hit: the total damage dealt in the low 32 bits, the lowest index of a
// damaged unit (-1 none) in the high 32 bits.
inline std::int64_t pack_damage_result(int total, int first_unit) {
  return static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(first_unit)) << 32) |
      static_cast<std::uint32_t>(total));
}
inline int damage_result_total(std::int64_t r) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(r)));
}
inline int damage_result_unit(std::int64_t r) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(r) >> 32));
}

// An area hit at (x, y, z) leptons with the shooter's weapon. shooter_index and
// shooter_building are -1 for a shot without that origin. The World is written: walls lose
// stages and draw from its combat stream. `units` and `buildings` are the World's own tables.
std::int64_t damage_area(World& world, std::vector<Unit>& units, std::vector<Building>& buildings,
                         Occupancy& occ, const Unit& shooter, int shooter_index,
                         int shooter_building, int x, int y, int z,
                         const DamageFilter& filter = {});

// A direct hit on unit `victim`; its health afterwards (below 1: it has started dying).
// Returns 0 for an index outside the table.
int deliver_hit_from(std::vector<Unit>& units, Occupancy& occ, const Unit& attacker,
                     int attacker_index, int attacker_building, int victim);
int deliver_unit_hit(std::vector<Unit>& units, Occupancy& occ, int attacker, int victim);
void deliver_building_hit(std::vector<Unit>& units, std::vector<Building>& buildings,
                          int attacker, int building);

// A unit-only area hit around unit `centre`'s position with the attacker's weapon.
void apply_spread_damage(std::vector<Unit>& units, Occupancy& occ, const Unit& attacker,
                         const Unit& centre);

// Shared pieces of the hits.
// Weapon damage does not reach it (iron curtain, immunity).
inline bool unit_hit_protected(const Unit& u) {
  return u.air_naval.curtain_frames > 0 || u.warp_remaining > 0;
}
// Its route is empty or finished.
inline bool unit_at_rest(const Unit& u) {
  return u.path_step >= static_cast<std::int64_t>(u.path.size());
}
inline double unit_health_fraction(const Unit& u) {
  return u.max_strength < 1 ? 0.0 : static_cast<double>(u.strength) / u.max_strength;
}
// A victim bound to another unit: a marking weapon sets its hit flag, and the largest hit
// from anyone but the unit it is bound to is kept.
void mark_bound_hit(Unit& victim, const Unit& shooter, int origin);
// Without a hit log a victim at rest with no target of its own answers the attack: unit
// `attacker_index`, else building `attacker_building` when it has no building target; its
// anchor becomes its own cell. A disguised attacker or a victim that never answers is left.
void take_attacker_as_target(Unit& victim, const Unit& attacker, int attacker_index,
                             int attacker_building);
// The victim's veterancy armour applied to an incoming damage.
int unit_receive_damage(const Unit& victim, int damage);
// A unit's death by a weapon: its dying clock starts, it lets go of its cells and forgets its
// target and route; `killer` (-1 none) is credited.
void kill_unit_by_hit(std::vector<Unit>& units, Occupancy& occ, int victim, int killer,
                      int inf_death);
// A destroyed building: credited to `killer`, and no unit aims at it any more.
void destroy_hit_building(std::vector<Unit>& units, std::vector<Building>& buildings,
                          int building, int killer);

}  // namespace qv7engine
