#include "engine/world/combat_step.h"

#include <algorithm>

#include "assets/fetch_line.h"
#include "engine/world/area_unit_squares.h"
#include "engine/world/combat_rearm.h"
#include "engine/world/combat_step_parts.h"
#include "engine/world/combat_target.h"
#include "engine/world/combat_turrets.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// A dying unit lingers a second for its death to play, then leaves the living.
void count_down_death(Unit& u, double dt) {
  if (!u.alive) return;
  u.death_clock += dt;
  if (u.death_clock >= 1.0) u.alive = false;
}

// Units the combat pass leaves alone: gone, carried, busy with an ability, or flying under
// the aircraft and missile logic.
bool sits_out(const Unit& u) {
  return !u.alive || u.carrier >= 0 || u.frozen || u.air_naval.an_type.uses_ammo ||
         u.air_naval.an_type.missile_spawn;
}

// A ground target: the shot is only marked due, the depth step delivers the hit.
void attack_ground_target(CombatPass& p, Unit& u, int i) {
  const int x = u.attack_cell_x, y = u.attack_cell_y;
  const bool reach =
      weapon_in_range(p.w, u, x * 256, y * 256, p.w.cell_level(x, y) * kLeptonsPerLevel, 0);
  if (!reach) {
    if (!unit_moving(u)) p.moves.push_back({i, x, y, 1});
    return;
  }
  if (u.rearm >= 1 || turning_to_aim(u, x - u.pos_x, y - u.pos_y)) return;
  u.rearm = unit_rearm_frames(u, p.rng);
  u.cell_shot_pending = true;
  u.fire_timer = kFirePoseSeconds;
}

void unit_turn(CombatPass& p, const CombatBuckets& buckets, int i, double dt) {
  Unit& u = p.units[static_cast<std::size_t>(i)];
  if (u.death_clock >= 0) {
    count_down_death(u, dt);
    return;
  }
  if (sits_out(u)) return;
  if (u.rearm > 0) --u.rearm;
  u.fire_timer = std::max(0.0, u.fire_timer - dt);
  if (u.target_building >= 0 && attack_building_target(p, i)) return;
  if (u.attack_cell_x >= 0) {
    attack_ground_target(p, u, i);
    return;
  }
  int slot = kSlotNotChosen;
  if (acquire_target(p.w, p.units, p.buildings, i, buckets, p.rng, p.moves, &slot) ==
      AcquireOutcome::AttackUnit) {
    attack_unit_target(p, i, slot);
    return;
  }
  Unit& after = p.units[static_cast<std::size_t>(i)];
  if (after.target_unit == -1) after.crushing = false;
}

}  // namespace

const VeterancyRules* active_vet_rules(const World& w) {
  return w.vet_any_ ? &w.vet_rules_ : nullptr;
}

double lepton_distance(const Unit& u, double x, double y) {
  const double dx = x - u.pos_x * 256.0, dy = y - u.pos_y * 256.0;
  return om::sqrt(dx * dx + dy * dy);
}

bool turning_to_aim(const Unit& u, double dx, double dy) {
  if (!u.vehicle || u.omni_fire || u.w6.omni_fire != 0) return false;
  return !vehicle_aimed(u, facing_u16_from_delta(dx, dy));
}

bool route_ends_at(const Unit& u, int x, int y) {
  return !u.path.empty() && u.path.back().x == x && u.path.back().y == y;
}

std::vector<MoveRequest> step_combat(const World& w, std::vector<Unit>& units,
                                     std::vector<Building>& buildings, Occupancy& occ, double dt,
                                     std::vector<ProjectileLaunch>* launches, ProjRng* rng) {
  std::vector<MoveRequest> moves;
  thread_local CombatBuckets buckets;
  rebuild_combat_buckets(buckets, w.grid_w_, w.grid_h_, units, &w.live_units_);
  add_building_buckets(buckets, buildings);
  add_war_table(buckets, w);
  CombatPass p{w, units, buildings, occ, launches, rng, moves, {}};
  // No unit moves within the pass, so its area hits find their victims by square: in the
  // listing of the frame's combat when one is open for this table, else in one of its own.
  thread_local AreaUnitSquares squares;
  const AreaUnitSquares* open = area_unit_squares();
  const bool listed = open != nullptr && open->covers(units);
  if (!listed) squares.rebuild(units, w.grid_w_, w.grid_h_, &w.live_units_);
  const AreaUnitSquaresScope scope(listed ? *open : squares);
  // A unit not alive has no turn: the pass visits the live ones.
  auto fetch = [](const Unit* u) {
    qv7assets::fetch_line(&u->rearm);
    qv7assets::fetch_line(&u->weapon_slot);
    qv7assets::fetch_line(&u->ability);
    qv7assets::fetch_line(&u->air_naval.an_type);
    qv7assets::fetch_line(&u->tgt);
    qv7assets::fetch_line(&u->tgt.area_guard);
    qv7assets::fetch_line(&u->vet);
    qv7assets::fetch_line(&u->secondary);
  };
  // A unit's turn checks its target first, with the weapon's armour table: once the unit's
  // record has arrived, the table and the target's record are asked for.
  auto near = [&units](const Unit* u) {
    // The table may straddle two lines: the entry read is the target's armour, any of them.
    if (!u->verses.empty()) {
      qv7assets::fetch_line(u->verses.data());
      qv7assets::fetch_line(u->verses.data() + (u->verses.size() - 1));
    }
    fetch_target_head(units, u);
    const std::int32_t t = u->target_unit;
    if (t >= 0 && static_cast<std::size_t>(t) < units.size())
      qv7assets::fetch_line(&units[static_cast<std::size_t>(t)].air_naval);
  };
  w.live_units_.for_each(units, fetch, near, [&](std::size_t k) {
    if (units[k].alive) unit_turn(p, buckets, static_cast<int>(k), dt);
  });
  return moves;
}

}  // namespace qv7engine
