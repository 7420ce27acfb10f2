// A unit's own reactions to being shot at: whether it may fight back, the counter-attack
// itself, stepping aside from a cell, waking up, and the attack-move order.
#include "engine/world/combat_target.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// The scatter direction whose cell step is (sx, sy); 0 when there is none.
int direction_of(int sx, int sy) {
  // The two tables run clockwise from straight up (y - 1), one index per 45 degrees, so a step of
  // (1, 1) gives 3 and (-1, 0) gives 6.
  constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  for (int d = 0; d < 8; ++d)
    if (kDx[d] == sx && kDy[d] == sy) return d;
  // Only (0, 0) gets here for inputs made by sign(), and it shares 0 with straight up.
  // order_scatter_from calls this only when the two cells differ, so it never depends on that
  // overlap.
  return 0;
}

}  // namespace

// Takes house, armor and weapon slot from whichever attacker is given, then applies the checks
// common to both. It changes nothing itself. w7_override_attack repeats none of these checks, so
// the answer is needed before calling it.
bool World::can_retaliate(int unit, int attacker_unit, int attacker_building) const {
  if (!valid_unit(unit)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!unit_free_in_play(u) || u.frozen || u.air_naval.an_type.uses_ammo ||
      u.air_naval.an_type.missile_spawn || u.ability.no_retaliate)
    return false;
  const int m = unit_mission(unit);
  if (!mission_control(m).retaliates) return false;

  int owner = -1;
  int armor = 0;
  int slot = -1;
  // A valid unit index wins over a building index; the building is looked at only when the unit
  // index is not valid.
  const bool by_unit = valid_unit(attacker_unit);
  if (by_unit) {
    const Unit& a = units_[static_cast<std::size_t>(attacker_unit)];
    if (!unit_free_in_play(a) || a.disguised) return false;
    owner = a.house;
    armor = a.armor;
    slot = unit_weapon_for_unit(u, a);
  } else if (attacker_building >= 0 &&
             static_cast<std::size_t>(attacker_building) < buildings_.size()) {
    const Building& b = buildings_[static_cast<std::size_t>(attacker_building)];
    if (!b.alive || b.state == kBuildingDestroyed) return false;
    owner = b.house;
    armor = b.armor;
    // The water test uses the middle cell of the foundation, with halves rounded down: a 3 by 2
    // building at (10, 10) is tested at (11, 11).
    const bool on_water = an_victim_naval_cell(b.cell_x + b.width / 2, b.cell_y + b.height / 2);
    slot = unit_weapon_for_building(u, b.armor, b.bomb_frame >= 0, on_water);
  } else {
    return false;
  }
  if (allied_with(u.house, owner) || slot < 0 || !unit_armed(u)) return false;

  const bool has_target = u.target_unit >= 0 || u.target_building >= 0;
  // A human player's unit never drops a target it already has. Without the return-fire rule it
  // also answers only while on guard, area guard or patrol.
  if (human_commanded(u.house)) {
    if (has_target || u.tgt.team_no_retaliate) return false;
    if (!w7_rules_.player_return_fire && m != kMissionGuard && m != kMissionAreaGuard &&
        m != kMissionPatrol)
      return false;
  } else if (u.tgt.team_no_retaliate) {
    return false;
  } else if (has_target && by_unit && valid_unit(u.target_unit)) {
    // A computer-run unit weighs the attacker against its current unit target and stays only if
    // the attacker's threat is strictly lower, so a tie switches to the attacker. When either side
    // is a building no comparison is made.
    const Unit& a = units_[static_cast<std::size_t>(attacker_unit)];
    const Unit& cur = units_[static_cast<std::size_t>(u.target_unit)];
    if (threat_value_unit(*this, u, unit, a) < threat_value_unit(*this, u, unit, cur)) return false;
  }
  // A weapon whose effect on this armor is one percent or less counts as useless, so the unit does
  // not turn to fight with it.
  return slot_verses(u, slot, armor) > 0.01;
}

void World::order_scatter_from(int unit, int fx, int fy) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!unit_free_in_play(u) || u.frozen || u.flier || unit_moving(u)) return;
  // This roll is drawn even when the direction below replaces it. combat_rng_ is a shared
  // sequence, so moving or skipping the draw would change every later result taken from it.
  int start = combat_rng_.random(0, 7);
  if (u.cell_x != fx || u.cell_y != fy) {
    // Points away from the source: a unit at (5, 5) threatened from (3, 5) gets sign (1, 0),
    // direction 2. The random spread can then take the value outside 0 to 7, down to -2 or up to 9
    // for units that are not vehicles.
    start = direction_of(sign(u.cell_x - fx), sign(u.cell_y - fy));
    start += u.vehicle ? combat_rng_.random(-1, 1) : combat_rng_.random(-2, 2);
  }
  // The move order drops guard duty; a unit that only stepped aside keeps it.
  const bool area_guard = u.tgt.area_guard;
  const std::int32_t home_x = u.tgt.guard_cell.x;
  const std::int32_t home_y = u.tgt.guard_cell.y;
  if (!scatter_to_neighbour(unit, start)) return;
  Unit& moved = units_[static_cast<std::size_t>(unit)];
  moved.tgt.area_guard = area_guard;
  moved.tgt.guard_cell.x = home_x;
  moved.tgt.guard_cell.y = home_y;
}

void World::w7_override_attack(int unit, int attacker_unit, int attacker_building) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  // The earlier duty is saved only when no counter-attack is running. A second attacker then
  // changes the target without overwriting the saved duty with the state of the counter-attack.
  if (!u.tgt.override_active) {
    u.tgt.resume_area_guard = u.tgt.area_guard;
    if (unit_moving(u)) {
      // The destination has to be read before the route is cut at the end: with six steps and
      // path_step 2, only the first three remain.
      u.tgt.resume_cell.x = u.path.back().x;
      u.tgt.resume_cell.y = u.path.back().y;
    } else {
      u.tgt.resume_cell.x = u.tgt.resume_cell.y = -1;
    }
  }
  u.target_unit = attacker_unit;
  u.tgt.guard_chase = false;
  u.tgt.override_active = true;
  // Only one of the two targets is set; the building is used when the unit index is negative.
  u.target_building = attacker_unit < 0 ? attacker_building : -1;
  u.attack_ordered = true;
  u.anchor_x = u.cell_x;
  u.anchor_y = u.cell_y;
  // Finish the step under way, then turn on the attacker.
  if (unit_moving(u)) u.path.resize(static_cast<std::size_t>(u.path_step) + 1);
}

void World::wake_unit(int unit) {
  if (!valid_unit(unit)) return;
  // Cleared first so that enter_idle_mode does not find the old mission still set.
  units_[static_cast<std::size_t>(unit)].tgt.mission = kMissionNone;
  enter_idle_mode(unit);
}

void World::group_attack_move(int house, const std::vector<std::int32_t>& units, int x, int y) {
  std::vector<std::int32_t> kept;
  for (std::int32_t i : units) {
    if (!valid_unit(i)) continue;
    const Unit& u = units_[static_cast<std::size_t>(i)];
    if (!unit_free_in_play(u)) continue;
    // House -1 skips the ownership test, so any unit in play is accepted.
    if (house == -1 || u.house == house || can_command(house, u.house)) kept.push_back(i);
  }
  // The move must be ordered first, because the loop below reads each unit's own final cell from
  // the new route. Unarmed units and types barred from attack-move keep the plain move.
  group_move(house, kept, x, y);
  for (std::int32_t i : kept) {
    Unit& u = units_[static_cast<std::size_t>(i)];
    if (!unit_armed(u) || u.tgt.tgt_type.prevent_attack_move) continue;
    u.tgt.mission = kMissionAttackMove;
    u.tgt.attack_move_cell.x = unit_moving(u) ? u.path.back().x : x;
    u.tgt.attack_move_cell.y = unit_moving(u) ? u.path.back().y : y;
    u.tgt.scan_delay = 0;
  }
}

}  // namespace qv7engine
