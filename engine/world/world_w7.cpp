// The parts of the mission layer that unit orders and movement ask: a unit's effective
// mission, whether it steps aside from incoming fire, and its idle duty.
#include "engine/world/combat_target.h"
#include "engine/world/world.h"

namespace qv7engine {

// Attack orders win over most stored missions: with attack_ordered set, mission 5 reads as 1, but
// 0, 6 and 23 stay as they are. A negative mission means none is stored, so the answer comes from
// the unit's state, tested in order: harvesting, moving, then guarding. An invalid unit gives -1.
int World::unit_mission(int unit) const {
  if (!valid_unit(unit)) return -1;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  const int m = u.tgt.mission;
  if (m >= 0 && m <= 23) return u.attack_ordered && m != 0 && m != 6 && m != 23 ? 1 : m;
  if (u.attack_ordered) return 1;
  // Missions from 24 up are returned only after the attack test, so an attack order hides all of
  // them.
  if (m >= 24) return m;
  if (u.harvester && !u.harvest_paused) return kMissionHarvest;
  if (u.path_step < static_cast<std::int64_t>(u.path.size()) || u.move_ordered) return kMissionMove;
  return u.tgt.area_guard ? kMissionAreaGuard : kMissionGuard;
}

bool World::incoming_scatters(int unit, bool force_a, bool force_b) const {
  if (!valid_unit(unit)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || u.carrier >= 0 || u.frozen || u.flier || u.deployed) return false;
  // This gate comes before the force flags, so neither flag can move a unit whose mission does not
  // scatter.
  if (!mission_control(unit_mission(unit)).scatters) return false;
  if (force_a || force_b || w7_rules_.player_scatter || vet_applies(u, Ability::Scatter))
    return true;
  return house_iq(u.house) >= w7_rules_.iq_scatter;
}

void World::enter_idle_mode(int unit) {
  if (!w7_rules_.enabled || !valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || u.carrier >= 0 || u.tgt.area_guard || u.tgt.mission >= 0 || u.flier ||
      u.air_naval.an_type.uses_ammo || u.path_step < static_cast<std::int64_t>(u.path.size()) ||
      u.attack_ordered || u.target_unit >= 0 || u.target_building >= 0 || u.harvester ||
      !unit_armed(u))
    return;
  // Any one of these four grounds is enough.
  if (house_iq(u.house) >= w7_rules_.iq_guard_area || u.tgt.tgt_type.default_to_guard_area ||
      u.w7.type_w7.default_to_guard_area || vet_applies(u, Ability::GuardArea)) {
    u.tgt.area_guard = true;
    // The guard post is the cell where the unit stands now. Later calls return early while
    // area_guard is set, so they don't shift it.
    u.tgt.guard_cell.x = u.cell_x;
    u.tgt.guard_cell.y = u.cell_y;
  }
}

}  // namespace qv7engine
