// The fire of garrisoned structures: the occupants shoot in turn with their occupy weapons
// from the structure's centre.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/world/cell_distance.h"
#include "engine/world/combat_damage.h"
#include "engine/world/combat_target.h"
#include "engine/world/om.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {
// The pause after a shot: the rate of fire plus 0 to 2 random frames.
int rearm_after(int frames, ProjRng& rng) { return frames + rng.random(0, 2); }


// Veterancy decides elite standing when vet_armed is set, otherwise a rank of 2 or more. An elite
// without an elite occupy weapon falls back to the ordinary one; null means the unit has nothing
// to fire from inside.
const WeaponSlot* occupy_weapon_of(const Unit& u) {
  const bool elite = u.vet.vet_armed ? is_elite(u.vet.veterancy) : u.rank >= 2;
  if (elite && u.elite_occupy_weapon.present) return &u.elite_occupy_weapon;
  if (u.occupy_weapon.present) return &u.occupy_weapon;
  return nullptr;
}


// The target tests for one structure's shot. It holds references to the world and the weapon, so
// it must not outlive the loop pass that builds it. The fit tests run on held and new targets
// alike, worth_building on new ones only.
struct GarrisonAim {
  World& w;
  int self;
  int owner;
  const WeaponSlot& weapon;
  double cx, cy, reach;

  bool fit_unit(int i) const {
    if (!w.valid_unit(i)) return false;
    const Unit& t = w.units_[static_cast<std::size_t>(i)];
    if (!t.alive_not_dying() || t.carrier >= 0 || !w.is_enemy(owner, t.house)) return false;
    if (w.disguise_fools(owner, t)) return false;
    // The mask has one bit per house; the check on 32 keeps the shift in range, so a higher house
    // index skips the visibility test.
    if (owner < 32 && ((t.visible_mask >> owner) & 1u) == 0) return false;
    // A flier counts as an air target while its altitude is above 0; on the ground it is matched
    // like any ground unit.
    if (!slot_can_target(weapon, t.flier && t.altitude > 0, t.armor)) return false;
    return cell_distance(cx, cy, t.pos_x, t.pos_y) <= reach;
  }
  bool fit_building(int i) const {
    if (!w.valid_building(i) || i == self) return false;
    const Building& k = w.buildings_[static_cast<std::size_t>(i)];
    if (!k.alive || k.state == kBuildingDestroyed || !w.is_enemy(owner, k.house)) return false;
    const auto& types = w.building_types();
    if (k.type < 0 || static_cast<std::size_t>(k.type) >= types.size()) return false;
    if (types[static_cast<std::size_t>(k.type)].wall) return false;
    if (!slot_can_target(weapon, false, k.armor)) return false;
    const double d = foundation_distance(k, cx, cy);
    // A negative distance is refused as well as one beyond reach.
    return d >= 0 && d <= reach;
  }
  // A structure worth shooting at unprompted: significant, and armed or a firing garrison
  // unless the owner is a computer player scoring threats; seen by the owner.
  bool worth_building(int i) const {
    // Indexes both tables unchecked, so fit_building must have accepted i first.
    const Building& k = w.buildings_[static_cast<std::size_t>(i)];
    const BuildingTypeDef& t = w.building_types()[static_cast<std::size_t>(k.type)];
    if (t.insignificant) return false;
    if (!t.armed && !w.garrison_firing(i) &&
        !(w.ai_enabled(owner) && w.crush_rules_.threat_targeting))
      return false;
    // With fog the structure's top left cell must be in sight now; without it, having been
    // explored is enough.
    return w.fog_of_war_ ? w.visible_at(owner, k.cell_x, k.cell_y)
                         : w.explored_at(owner, k.cell_x, k.cell_y);
  }
};

// The scratch unit that carries an occupy weapon into the damage model.
Unit garrison_shooter_unit(const Building& b, const WeaponSlot& wpn, double cx, double cy,
                           int damage, int rof, double range) {
  Unit s;
  s.house = b.house;
  s.pos_x = cx;
  s.pos_y = cy;
  // Rounds halves away from zero: the centre 10.5 of a two-cell side becomes cell 11.
  auto round_cell = [](double v) {
    return static_cast<std::int32_t>(om::ftol(v < 0 ? v - 0.5 : v + 0.5));
  };
  s.cell_x = round_cell(cx);
  s.cell_y = round_cell(cy);
  s.damage = damage;
  s.rof = rof;
  s.range = range;
  copy_slot_shot_fields(s, wpn);
  return s;
}
}  // namespace

// Each manned, complete structure counts its timers down, checks the target it holds, looks for
// another if that fell away, and fires once when rearmed. The turn then passes to the next
// occupant. Targets are held in the building between calls, so a search runs only when there is
// none.
void World::step_garrison_combat(double dt) {
  const auto& types = building_types();
  for (std::size_t bi = 0; bi < buildings_.size(); ++bi) {
    const int self = static_cast<int>(bi);
    {
      const Building& b = buildings_[bi];
      if (!b.alive || b.state != kBuildingComplete || b.occupants.empty()) continue;
      if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
      const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
      if (!t.can_be_occupied || !t.can_occupy_fire) continue;
    }
    Building& b = buildings_[bi];
    // Counted in calls, one per step, whatever dt is.
    if (b.garrison_rearm_frames > 0) --b.garrison_rearm_frames;
    // An armed structure's own weapon step counts the firing pose down.
    if (!types[static_cast<std::size_t>(b.type)].armed) b.fire_cooldown = std::max(0.0, b.fire_cooldown - dt);
    const auto n = static_cast<std::int32_t>(b.occupants.size());
    // The list may have shrunk since the last shot. n is at least 1 here, so index 0 exists.
    if (b.next_occupant < 0 || b.next_occupant >= n) b.next_occupant = 0;
    const int shooter_index = b.occupants[static_cast<std::size_t>(b.next_occupant)];
    if (!valid_unit(shooter_index)) continue;
    const WeaponSlot* found = occupy_weapon_of(units_[static_cast<std::size_t>(shooter_index)]);
    if (found == nullptr) continue;
    const WeaponSlot weapon = *found;  // a copy: hits below may move the unit table's storage
    const double range = garrison_range(self);
    // Cells are addressed by whole numbers, so a width of 2 at x = 10 is centred on 10.5 and a
    // width of 3 on 11.
    const double cx = b.cell_x + (b.width - 1) * 0.5;
    const double cy = b.cell_y + (b.height - 1) * 0.5;
    // Half a cell is added to the reach for aiming; the shooter below gets the plain range.
    const GarrisonAim aim{*this, self, b.house, weapon, cx, cy, range + 0.5};

    // A held unit takes precedence and clears any held structure. Either is dropped as soon as it
    // stops fitting.
    if (b.garrison_target_unit >= 0) {
      b.garrison_target_building = -1;
      if (!aim.fit_unit(b.garrison_target_unit)) b.garrison_target_unit = -1;
    } else if (b.garrison_target_building >= 0 && !aim.fit_building(b.garrison_target_building)) {
      b.garrison_target_building = -1;
    }
    if (b.garrison_target_unit < 0 && b.garrison_target_building < 0) {
      double best = 0;
      // Units come first, and structures are searched only if no unit fits. The strict comparison
      // lets the lower index win a tie, which keeps the choice repeatable.
      for (std::size_t i = 0; i < units_.size(); ++i) {
        if (!aim.fit_unit(static_cast<int>(i))) continue;
        const double d = cell_distance(cx, cy, units_[i].pos_x, units_[i].pos_y);
        if (b.garrison_target_unit < 0 || d < best) {
          b.garrison_target_unit = static_cast<int>(i);
          best = d;
        }
      }
      if (b.garrison_target_unit < 0) {
        for (std::size_t i = 0; i < buildings_.size(); ++i) {
          const int k = static_cast<int>(i);
          if (!aim.fit_building(k) || !aim.worth_building(k)) continue;
          const Building& kb = buildings_[i];
          // Ranked by the distance to the centre, although fit_building measured reach to the
          // foundation.
          const double d = cell_distance(cx, cy, kb.cell_x + (kb.width - 1) * 0.5,
                                         kb.cell_y + (kb.height - 1) * 0.5);
          if (b.garrison_target_building < 0 || d < best) {
            b.garrison_target_building = k;
            best = d;
          }
        }
      }
    }
    if (b.garrison_target_unit < 0 && b.garrison_target_building < 0) continue;
    // Checked after the search, so a structure picks its target while it is still rearming.
    if (b.garrison_rearm_frames > 0) continue;

    const int rof = weapon.rof;
    const double rof_mul = depth_rules_.occupy_rof_multiplier;
    // More occupants shoot faster: a rof of 50 with 3 inside gives 16 in whole numbers, and a
    // multiplier of 1.2 brings that to 13. Multipliers of 1 or less change nothing.
    std::int32_t base = rof / n;
    if (rof_mul > 1.0) base = static_cast<std::int32_t>(om::ftol(base / rof_mul));
    if (w7_rules_.enabled) {
      // Here the random part is added before the division, so the crowd thins it too: 50 with a
      // house multiplier of 1, a draw of 2 and 3 occupants gives 52 / 3, stored as 17. Both
      // branches draw once from combat_rng_.
      double v = (combat_rng_.random(0, 2) + rof * house_rof_mul(b.house)) / n;
      if (rof_mul > 1.0) v /= rof_mul;
      b.garrison_rearm_frames = static_cast<std::int32_t>(om::ftol(v));
    } else {
      b.garrison_rearm_frames = rearm_after(base, combat_rng_);
    }
    b.fire_cooldown = 0.4;
    const int damage =
        static_cast<int>(om::ftol(weapon.damage * depth_rules_.occupy_damage_multiplier));
    const Unit shooter = garrison_shooter_unit(b, weapon, cx, cy, damage, base, range);
    // Targets and killer are copied before the damage, since b may no longer be valid after it.
    const int target_unit = b.garrison_target_unit;
    const int target_building = b.garrison_target_building;
    const int killer = b.occupants[static_cast<std::size_t>(b.next_occupant % n)];
    // The event names a unit or a structure, never both; the other index is -1.
    fire_events_.push_back(FireEvent{-1, self, target_unit, target_unit >= 0 ? -1 : target_building,
                                     0, weapon.name});
    ++garrison_shots_;
    if (target_unit >= 0) {
      // A spread below one cell hits the target alone. A wider one works on a copy of the target
      // as its centre, because units_ is handed over for change at the same time.
      if (weapon.cell_spread < 1.0) {
        deliver_hit_from(units_, occ_, shooter, -1, self, target_unit);
      } else {
        const Unit centre = units_[static_cast<std::size_t>(target_unit)];
        apply_spread_damage(units_, occ_, shooter, centre);
      }
      Unit& t = units_[static_cast<std::size_t>(target_unit)];
      // The occupant is credited if the target is now dying and nobody else was credited before.
      // Other units caught in the spread get no credit here.
      if (t.death_clock >= 0 && t.vet.killer < 0) t.vet.killer = killer;
    } else {
      const Building& k = buildings_[static_cast<std::size_t>(target_building)];
      std::int32_t x = 0, y = 0, z = 0;
      building_aim_lept(k, cell_level(k.cell_x, k.cell_y), x, y, z);
      damage_area(*this, units_, buildings_, occ_, shooter, -1, self, x, y, z);
    }
    // Fetched again in case the hit moved the building table. The turn wraps on the count from
    // before the hit, so with 3 occupants 2 goes back to 0; the range check on the next step
    // covers a list that has shrunk.
    Building& after = buildings_[bi];
    after.next_occupant = (after.next_occupant + 1) % n;
  }
}

}  // namespace qv7engine
