// Charged shots: a delayed-fire defence charges before its shot leaves, and a prism tower
// first gathers idle towers of its type as supporters, each adding to the shot's damage.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/world/combat_damage.h"
#include "engine/world/combat_rearm.h"
#include "engine/world/defense_step.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Only a is tested for being alive, so the candidate goes first and the asking tower second.
bool same_tower_kind(const Building& a, const Building& b) {
  return a.alive && a.house == b.house && a.type == b.type;
}

// Measures between the middles of the foundations: a building 2 cells wide at x = 10 has its
// middle at 10.5.
double centre_distance(const Building& a, const Building& b) {
  return cell_distance(a.cell_x + (a.width - 1) * 0.5, a.cell_y + (a.height - 1) * 0.5,
                       b.cell_x + (b.width - 1) * 0.5, b.cell_y + (b.height - 1) * 0.5);
}

// A tower of the same kind nearby that is already gathering supporters: this one is better
// used as one of them than as a second tower charging at the same target.
bool gathering_tower_near(const World& w, const DefenseView& d, const Building& self) {
  // The range of the second weapon slot serves as the support reach, here and in
  // nearest_free_supporter.
  const double reach = d.type->weapons[1].range;
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    if (static_cast<int>(i) == d.index) continue;
    const Building& o = w.buildings_[i];
    // State 0 with supporters means the tower is still gathering. Once it charges its own shot its
    // state is 1, and it no longer holds back its neighbours.
    if (!same_tower_kind(o, self) || o.prism_state != 0 || o.prism_supporters() <= 0) continue;
    if (o.target_unit < 0) continue;
    if (centre_distance(o, self) <= reach) return true;
  }
  return false;
}

int nearest_free_supporter(const World& w, const DefenseView& d, const Building& self) {
  const double reach = d.type->weapons[1].range;
  int best = -1;
  double best_distance = 0;
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    if (static_cast<int>(i) == d.index) continue;
    const Building& o = w.buildings_[i];
    if (!same_tower_kind(o, self) || o.state != kBuildingComplete) continue;
    // A supporter must be wholly idle: reloaded, not charging in either role and without a target
    // of its own.
    if (o.rearm_frames > 0 || o.prism_charge_frames != 0 || o.prism_state != 0 ||
        o.target_unit >= 0)
      continue;
    const double dist = centre_distance(o, self);
    if (dist > reach) continue;
    // The strict comparison gives equal distances to the tower with the lower index, which keeps
    // the choice repeatable.
    if (best < 0 || dist < best_distance) {
      best = static_cast<int>(i);
      best_distance = dist;
    }
  }
  return best;
}

int delayed_fire_delay_of(const World& w, const Building& b) {
  const auto& types = w.building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return 0;
  return types[static_cast<std::size_t>(b.type)].delayed_fire_delay;
}

}  // namespace

// Counts down reload and charge, and completes the charge when it runs out. A charge of 30 drops
// to 1 over 29 calls, and the 30th call acts on it.
void defense_charge_tick(World& w, int building) {
  Building& b = w.buildings_[static_cast<std::size_t>(building)];
  if (b.rearm_frames > 0) --b.rearm_frames;
  if (b.prism_charge_frames >= 2) {
    --b.prism_charge_frames;
    return;
  }
  // The state is saved and the tower returned to idle first, so whichever branch follows leaves it
  // free for a new charge.
  const int was = b.prism_state;
  b.prism_state = 0;
  b.prism_charge_frames = 0;
  // State 2 is a supporter: it sends its beam to the tower it helps, deals no damage here and
  // reloads for the rules' support delay.
  if (was == 2) {
    w.fire_events_.push_back(
        FireEvent{-1, building, -1, b.prism_support_target(), 1, "PrismSupport"});
    b.fire_cooldown = kDefenseFireFlash;
    b.prism_supporters() = 0;
    b.prism_support_target() = -1;
    b.rearm_frames = w.w5_.rules.prism_support_delay;
    w.w5_.prism_support_counter() += 1;
    return;
  }
  if (was != 1) return;
  const int target = b.target_unit;
  // The target is checked again because it may have died, boarded a carrier or stopped being an
  // enemy during the charge. In that case the charge is spent without a shot.
  if (w.valid_unit(target)) {
    const Unit& u = w.units_[static_cast<std::size_t>(target)];
    if (u.alive_not_dying() && u.carrier < 0 && w.is_enemy(b.house, u.house))
      w.w5_prism_fire(building, target, 0);
  }
  // This has to follow the shot, since w5_prism_fire reads the count to scale the damage.
  w.buildings_[static_cast<std::size_t>(building)].prism_supporters() = 0;
}

// Each call recruits at most one supporter and returns. The tower's own charge begins on the first
// call that finds the limit reached or no free tower in reach, so supporters begin charging before
// it does.
void defense_prism_start(World& w, const DefenseView& d) {
  Building& self = w.buildings_[static_cast<std::size_t>(d.index)];
  if (gathering_tower_near(w, d, self)) {
    // Giving up the target also makes this tower eligible as a supporter, which must have none.
    self.target_unit = -1;
    return;
  }
  if (self.prism_supporters() < w.w5_.rules.prism_support_max) {
    const int s = nearest_free_supporter(w, d, self);
    if (s >= 0) {
      self.prism_supporters() += 1;
      Building& helper = w.buildings_[static_cast<std::size_t>(s)];
      helper.prism_support_target() = d.index;
      helper.prism_state = 2;
      helper.prism_charge_frames = delayed_fire_delay_of(w, helper);
      return;
    }
  }
  self.prism_charge_frames = d.type->delayed_fire_delay;
  self.prism_state = 1;
}

bool World::w5_prism_fire(int building, int target_unit, int slot) {
  if (!valid_building(building) || !valid_unit(target_unit)) return false;
  const auto& types = building_types();
  const std::int32_t type = buildings_[static_cast<std::size_t>(building)].type;
  if (type < 0 || static_cast<std::size_t>(type) >= types.size()) return false;
  const WeaponSlot* weapon = defense_slot(types[static_cast<std::size_t>(type)], slot);
  if (weapon == nullptr) return false;

  Building& b = buildings_[static_cast<std::size_t>(building)];
  b.rearm_frames = burst_rearm_frames(b.burst_count(), weapon->burst,
                                      house_rof_frames(b.house, weapon->rof), &combat_rng_);
  b.last_weapon() = slot;
  b.fire_cooldown = kDefenseFireFlash;

  // The multiplier is in 256ths. Three supporters at a modifier of 150 give 550 percent, so m is
  // 1408; a weapon damage of 100 then becomes 140800 >> 8, which is 550.
  const std::int32_t n = b.prism_supporters();
  std::uint32_t m = 256;
  if (n > 0) {
    const std::uint32_t percent = static_cast<std::uint32_t>(n) *
                                      static_cast<std::uint32_t>(w5_.rules.prism_support_modifier) +
                                  100u;
    m = percent * 256u / 100u;
  }
  fire_events_.push_back(
      FireEvent{-1, building, target_unit, -1, slot, n > 0 ? "PrismShotSupported" : weapon->name});

  // A unit built to represent the building; only this copy carries the boosted damage.
  Unit shooter = defense_shooter(building, slot);
  // A damage beyond the 32-bit range saturates rather than wrapping round into a heal.
  const std::int64_t damage = (static_cast<std::int64_t>(m) * weapon->damage) >> 8;
  shooter.damage = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(damage, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()));
  if (weapon->cell_spread >= 1.0) {
    // The target is copied because the spread damage changes units_ while it still needs the
    // centre.
    const Unit centre = units_[static_cast<std::size_t>(target_unit)];
    apply_spread_damage(units_, occ_, shooter, centre);
  } else {
    deliver_hit_from(units_, occ_, shooter, -1, building, target_unit);
  }
  return true;
}

}  // namespace qv7engine
