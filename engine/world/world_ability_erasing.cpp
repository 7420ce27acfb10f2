// Temporal erasing: attackers pour erase points out of a frozen target every frame until none
// are left and the target vanishes without a death. A link breaks as soon as its attacker
// moves, leaves play or turns to another target.
#include "engine/world/abilities.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// Erase points an attacker takes away per frame.
int erase_damage(const Unit& a) {
  const AbilityProfile& p = a.ability;
  const int i = a.ifv_weapon;
  if (p.gunner && i >= 0 && static_cast<std::size_t>(i) < p.ifv_weapons.size())
    return p.ifv_weapons[static_cast<std::size_t>(i)].damage;
  return a.vet.weapon_stats.damage < 1 ? a.damage : a.vet.weapon_stats.damage;
}

struct EraseSum {
  int total = 0;
  int first = -1;  // the lowest attacker index
};

template <class Links>
EraseSum sum_erasers(const std::vector<Unit>& units, Links links) {
  EraseSum s;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!links(units[i])) continue;
    s.total += erase_damage(units[i]);
    if (s.first < 0) s.first = static_cast<int>(i);
  }
  return s;
}

}  // namespace

void World::ability_step_erase_links() {
  for (Unit& u : units_) {
    if (u.warp_unit < 0 && u.warp_building < 0) continue;
    const bool on_unit = u.warp_unit >= 0 && u.warp_unit == u.target_unit;
    const bool on_building = u.warp_building >= 0 && u.warp_building == u.target_building;
    if (ability_in_play(u) && !ability_moving(u) && (on_unit || on_building)) continue;
    u.warp_unit = -1;
    u.warp_building = -1;
  }
}

void World::ability_step_erasing_units() {
  for (std::size_t v = 0; v < units_.size(); ++v) {
    if (units_[v].warp_remaining <= 0) continue;
    const int victim = static_cast<int>(v);
    const EraseSum s =
        sum_erasers(units_, [victim](const Unit& a) { return a.warp_unit == victim; });
    Unit& u = units_[v];
    if (s.total < 1 || !u.alive_not_dying()) {
      u.warp_remaining = 0;
      continue;
    }
    u.warp_remaining -= s.total;
    if (u.warp_remaining > 0) continue;
    ability_event(AbilityEventKind::Erased, -1, victim, s.total, 0, false);
    u.vet.killer = s.first;
    ability_erase_unit(victim);
    for (Unit& a : units_) {
      if (a.warp_unit != victim) continue;
      a.warp_unit = -1;
      a.target_unit = -1;
      a.attack_ordered = false;
    }
  }
}

void World::ability_step_erasing_buildings() {
  for (std::size_t bi = 0; bi < buildings_.size(); ++bi) {
    if (buildings_[bi].warp_remaining <= 0) continue;
    const int building = static_cast<int>(bi);
    const EraseSum s =
        sum_erasers(units_, [building](const Unit& a) { return a.warp_building == building; });
    Building& b = buildings_[bi];
    if (s.total < 1 || !b.alive || b.state == kBuildingDestroyed) {
      b.warp_remaining = 0;
      b.warping = false;
      continue;
    }
    b.warp_remaining -= s.total;
    if (b.warp_remaining > 0) continue;
    ability_event(AbilityEventKind::Erased, -1, building, s.total, 0, true);
    b.killer = s.first;
    // The garrison goes with its building, without deaths.
    for (const std::int32_t o : b.occupants) {
      if (!valid_unit(o)) continue;
      Unit& g = units_[static_cast<std::size_t>(o)];
      g.garrisoned = -1;
      g.carrier = -1;
      g.alive = false;
      g.strength = 0;
      g.ability_death_done = true;
    }
    b.occupants.clear();
    b.death_processed = true;
    b.bomb_frame = -1;
    b.delayed_kill = false;
    kill_building(b);
    b.erased = true;
    for (Unit& a : units_) {
      if (a.warp_building != building) continue;
      a.warp_building = -1;
      a.target_building = -1;
      a.attack_ordered = false;
    }
  }
}

}  // namespace qv7engine
