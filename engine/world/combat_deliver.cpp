// Single-target hits on a unit or a building, and the unit-only area hit around a unit.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/world/combat_damage.h"
#include "engine/world/om.h"

namespace qv7engine {
namespace {

// Armour and subtraction of a direct hit; whether the victim reacts to it (an amount of at
// least 1 was dealt).
bool subtract_hit(Unit& v, const Unit& a, int victim, int d) {
  const DamageFeed& feed = damage_feed();
  if (!a.verses.empty()) {
    const int pct = verses_percent(a.verses, v.armor);
    if (d >= 1 && pct >= 1) {
      const std::int64_t product = static_cast<std::int64_t>(d) * pct;
      const int amount = product < 100 ? 1 : static_cast<int>(product / 100);
      v.strength -= amount;
      if (a.house >= 0) feed.tell(false, victim, a.house, amount);
      return true;
    }
    d = static_cast<int>(static_cast<std::int64_t>(d) * pct / 100);
  }
  v.strength -= d;
  if (d > 0 && a.house >= 0) feed.tell(false, victim, a.house, d);
  return d >= 1;
}

}  // namespace

void take_attacker_as_target(Unit& v, const Unit& a, int ai, int ab) {
  if (v.target_unit >= 0 || !unit_at_rest(v) || v.move_ordered || v.ability.no_retaliate ||
      a.disguised)
    return;
  if (ai >= 0) {
    v.target_unit = ai;
  } else if (ab >= 0 && v.target_building < 0) {
    v.target_building = ab;
  } else {
    return;
  }
  v.anchor_x = v.cell_x;
  v.anchor_y = v.cell_y;
}

int deliver_hit_from(std::vector<Unit>& units, Occupancy& occ, const Unit& a, int ai, int ab,
                     int victim) {
  if (victim < 0 || static_cast<std::size_t>(victim) >= units.size()) return 0;
  Unit& v = units[static_cast<std::size_t>(victim)];
  // A unit already dying is not hit again: its death and its killer stay as they are.
  if (!v.alive_not_dying()) return v.strength;
  mark_bound_hit(v, a, ai);
  int d = unit_receive_damage(v, a.damage);
  d = inf_prone_damage(v.anim, d, a.prone_factor);
  std::vector<HitRec>* log = hit_log();
  const bool attacked = ai >= 0 || ab >= 0;
  if (unit_hit_protected(v)) {
    if (log == nullptr) take_attacker_as_target(v, a, ai, ab);
  } else if (subtract_hit(v, a, victim, d)) {
    inf_on_hit(v.anim, attacked, unit_health_fraction(v));
    if (log != nullptr) {
      if (attacked) {
        const bool from_unit = ai >= 0 && static_cast<std::size_t>(ai) < units.size();
        const Unit& src = from_unit ? units[static_cast<std::size_t>(ai)] : a;
        log->push_back(
            {victim, false, ai, ab, a.house, src.cell_x, src.cell_y, a.disguised, false});
      }
    } else {
      take_attacker_as_target(v, a, ai, ab);
    }
  }
  if (v.strength < 1) kill_unit_by_hit(units, occ, victim, ai, a.inf_death);
  return v.strength;
}

int deliver_unit_hit(std::vector<Unit>& units, Occupancy& occ, int attacker, int victim) {
  if (attacker < 0 || static_cast<std::size_t>(attacker) >= units.size()) return 0;
  // The hit never changes the attacker's weapon fields, so it may be read in place even when
  // the attacker hits itself.
  return deliver_hit_from(units, occ, units[static_cast<std::size_t>(attacker)], attacker, -1,
                          victim);
}

void deliver_building_hit(std::vector<Unit>& units, std::vector<Building>& buildings, int i,
                          int bi) {
  if (i < 0 || static_cast<std::size_t>(i) >= units.size() || bi < 0 ||
      static_cast<std::size_t>(bi) >= buildings.size())
    return;
  Unit& a = units[static_cast<std::size_t>(i)];
  Building& b = buildings[static_cast<std::size_t>(bi)];
  if (!b.alive || b.state == kBuildingDestroyed) return;
  int d = a.damage;
  if (b.veterancy_tracked) d = receive_damage(d, b.armor_factor, false, 1.0);
  if (b.invulnerable_frames > 0) return;
  d = damage_vs(d, a.verses, b.armor);
  b.strength -= d;
  if (d > 0 && a.house >= 0) damage_feed().tell(true, bi, a.house, d);
  if (b.strength > 0) return;
  if (a.target_building == bi) {
    a.target_building = -1;
    a.attack_ordered = false;
  }
  b.killer = i;
  kill_building(b);
  for (Unit& u : units)
    if (u.target_building == bi) u.target_building = -1;
}

void apply_spread_damage(std::vector<Unit>& units, Occupancy& occ, const Unit& a,
                         const Unit& c) {
  // Both may be units of the table; the hit changes neither the weapon fields read from the
  // attacker nor the centre's position.
  const Unit& attacker = a;
  const double c_x = c.pos_x;
  const double c_y = c.pos_y;
  const bool c_flies = unit_airborne(c);
  int killer = -1;
  const Unit* first = units.data();
  if (!units.empty() && std::greater_equal<const Unit*>()(&a, first) &&
      std::less<const Unit*>()(&a, first + units.size()))
    killer = static_cast<int>(&a - first);
  const double reach = 256.0 * static_cast<double>(om::ftol(std::round(attacker.cell_spread)));
  const double keep = 1.0 - attacker.percent_at_max;
  const bool allies_too = hit_log() != nullptr && attacker.affects_allies;
  const int n = static_cast<int>(units.size());
  for (int i = 0; i < n; ++i) {
    Unit& v = units[static_cast<std::size_t>(i)];
    if (!v.alive_not_dying() || v.carrier >= 0 || unit_airborne(v) != c_flies ||
        unit_hit_protected(v))
      continue;
    if (v.house == attacker.house && !allies_too) continue;
    const double dx = (v.pos_x - c_x) * 256.0;
    const double dy = (v.pos_y - c_y) * 256.0;
    const double dist = om::sqrt(dx * dx + dy * dy);
    if (dist > reach) continue;
    if (reach <= 0 && dist != 0) continue;
    // With no reach only the centre is hit, at full damage (the falloff would be 0 / 0).
    const double factor = reach > 0 ? 1.0 - keep * dist / reach : 1.0;
    int d = static_cast<int>(om::ftol(unit_receive_damage(v, attacker.damage) * factor));
    d = inf_prone_damage(v.anim, d, attacker.prone_factor);
    subtract_hit(v, attacker, i, d);
    if (v.strength < 1) {
      const int credited = killer >= 0 ? killer : v.vet.killer;
      kill_unit_by_hit(units, occ, i, credited, attacker.inf_death);
    }
  }
}

}  // namespace qv7engine
