// How abilities hurt: area damage from a weapon record at a point, direct damage to one unit
// or building, and the delayed kill that leaves a building standing on a burning fuse.
#include <algorithm>

#include "engine/world/abilities.h"
#include "engine/world/combat_damage.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

int World::unit_abs_z(int unit) const {
  if (!valid_unit(unit)) return 0;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  int z = u.on_deck != 0 ? deck_z(u.cell_x, u.cell_y) : cell_level(u.cell_x, u.cell_y) * kLeptonsPerLevel;
  if (u.flier) z += ability_trunc(u.altitude);
  return z;
}

void World::ability_area_damage(double x, double y, const WeaponSpec& spec, int damage, int z) {
  ability_area_damage(-1, x, y, spec, damage, z);
}

void World::ability_area_damage(int unit, double x, double y, const WeaponSpec& spec,
                                int damage, int z) {
  const bool acting = valid_unit(unit);
  // Only the weapon's numbers and the side it fights for; the rest is a blank unit.
  Unit shot;
  shot.house = acting ? units_[static_cast<std::size_t>(unit)].house : -1;
  shot.damage = damage;
  shot.verses = spec.verses;
  shot.cell_spread = spec.cell_spread;
  shot.percent_at_max = spec.percent_at_max;
  shot.affects_allies = spec.affects_allies;
  shot.prone_factor = spec.prone_damage;
  shot.inf_death = spec.inf_death;
  shot.w6.wall_flags = spec.wall_flags;

  const int px = ability_trunc(x * 256.0);
  const int py = ability_trunc(y * 256.0);
  if (z == kAbilityGroundZ)
    z = acting ? unit_abs_z(unit) : cell_level(ability_round(x), ability_round(y)) * kLeptonsPerLevel;

  DamageFilter delay_kill;
  if (spec.causes_delay_kill) {
    delay_kill = [this, &spec](int building, int dealt, int distance) {
      const Building& b = buildings_[static_cast<std::size_t>(building)];
      if (dealt < b.strength || b.invulnerable_frames > 0) return false;
      const std::vector<BuildingTypeDef>& types = building_types();
      if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return false;
      if (!types[static_cast<std::size_t>(b.type)].w5.eligible_for_delay_kill) return false;
      ability_delay_kill(building, spec, distance);
      return true;
    };
  }
  damage_area(*this, units_, buildings_, occ_, shot, acting ? unit : -1, -1, px, py, z,
              delay_kill);
  bridge_area_roll(x, y, damage, spec.wall_flags, z);
}

void World::ability_delay_kill(int building, const WeaponSpec& spec, double distance) {
  if (!valid_building(building)) return;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  const double frames = spec.delay_kill_frames;
  std::int64_t delay = spec.delay_kill_frames;
  const int edge_cells = ability_trunc(spec.cell_spread);
  if (edge_cells >= 1) {
    const double edge = edge_cells * 256.0;
    const double grow = spec.delay_kill_at_max * frames - frames;
    delay = ability_trunc(frames + grow * static_cast<double>(ability_trunc(distance)) / edge);
  }
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  // A fuse already burning keeps going unless this hit brings the blast forward.
  const bool keep =
      b.delayed_kill && std::max<std::int64_t>(0, b.delayed_kill_frame - now) <= delay;
  if (!keep) {
    b.delayed_kill = true;
    b.delayed_kill_frame = now + delay;
  }
  b.strength = 1;
}

void World::ability_damage_unit(int unit, int damage, int death_kind) {
  if (!unit_alive_not_dying(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (unit_hit_protected(u)) return;
  u.strength -= damage;
  if (u.strength > 0) return;
  // The death kind of the blow, as a hit records it: the dying sequence and the death
  // animation follow it.
  if (death_kind >= 0) u.inf_death = u.anim.death_kind = death_kind;
  ability_kill_unit(unit, -1);
}

void World::ability_damage_building(int building, int damage) {
  if (!valid_building(building)) return;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive || b.state == kBuildingDestroyed || b.invulnerable_frames > 0) return;
  b.strength -= damage;
  if (b.strength <= 0) kill_building(b);
}

}  // namespace qv7engine
