// Open-topped transports: the passengers fire their own weapons from the transport's place,
// a little farther and harder than on foot, and the transport closes to the reach of its
// shortest-ranged armed passenger.
#include <cstdint>
#include <vector>

#include "engine/world/cell_distance.h"
#include "engine/world/combat_damage.h"
#include "engine/world/combat_rearm.h"
#include "engine/world/combat_target.h"
#include "engine/world/om.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

const char kOpenToppedWeapon[] = "OpenTopped";


// The engagement range of the transport's own gun: -1 when it has none to offer.
double own_range(const Unit& t) {
  // Only slot 0 with a positive range counts. For -1 the caller leaves the transport's range
  // untouched.
  if (t.weapon_slot != 0 || t.vet.weapon_stats.range <= 0) return -1;
  if (t.has_elite_primary && is_elite(t.vet.veterancy) && t.vet.has_elite_stats)
    return t.vet.elite_stats.range;
  return t.vet.weapon_stats.range;
}

// Who a passenger P of transport T may shoot at.
struct PassengerAim {
  // Holds references to the world and the passenger, so it must not outlive the loop turn that
  // builds it. Distances are measured from the transport, not from the passenger's own stored
  // position.
  const World& w;
  const Unit& p;
  double tx, ty;  // the transport's position
  double reach;

  bool fits(int i) const {
    if (!w.valid_unit(i)) return false;
    const Unit& v = w.units_[static_cast<std::size_t>(i)];
    if (!v.alive_not_dying() || v.carrier >= 0 || !w.is_enemy(p.house, v.house)) return false;
    // Submarine types are refused whether or not they are submerged at the moment.
    if (v.air_naval.an_type.underwater && v.air_naval.an_type.cloakable) return false;
    if (!p.detects_disguise && w.disguise_fools(p.house, v)) return false;
    if (unlaunched_missile(v)) return false;
    // The target must be visible to the passenger's house. Houses outside 0 to 31 have no bit in
    // the mask and skip this test.
    if (p.house >= 0 && p.house <= 31 && ((v.visible_mask >> p.house) & 1u) == 0) return false;
    const bool in_air = v.flier && v.altitude > 0;
    if (in_air ? !p.weapon_aa : !p.weapon_ag) return false;
    return cell_distance(tx, ty, v.pos_x, v.pos_y) <= reach;
  }

  int choose(int transport_target) const {
    // The transport's target comes first, then the passenger's previous one, so fire stays on one
    // victim while it remains valid. Only then is the nearest fitting unit searched for.
    if (fits(transport_target)) return transport_target;
    if (fits(p.target_unit)) return p.target_unit;
    int best = -1;
    double best_d = 0;
    for (std::size_t i = 0; i < w.units_.size(); ++i) {
      if (!fits(static_cast<int>(i))) continue;
      const double d = cell_distance(tx, ty, w.units_[i].pos_x, w.units_[i].pos_y);
      // The strict comparison gives equal distances to the lower unit index.
      if (best < 0 || d < best_d) {
        best = static_cast<int>(i);
        best_d = d;
      }
    }
    return best;
  }
};


}  // namespace

void World::w5_step_open_topped() {
  if (!w5_.enabled) return;
  const RulesW5& rules = w5_.rules;
  for (std::size_t ti = 0; ti < units_.size(); ++ti) {
    {
      const Unit& t = units_[ti];
      if (!t.w5.profile.open_topped || !t.alive_not_dying() || t.carrier >= 0) continue;
    }
    const int transport = static_cast<int>(ti);
    const double range = own_range(units_[ti]);
    if (range > 0) {
      // Starts from the transport's own weapon each frame, so its reach grows back once a
      // short-ranged passenger leaves. An own range of 6 with passengers of 5 and 4 gives 4;
      // passengers without damage or range do not count.
      double r = range;
      for (const std::int32_t c : units_[ti].cargo) {
        if (!valid_unit(c)) continue;
        const Unit& p = units_[static_cast<std::size_t>(c)];
        if (p.range > 0 && p.damage > 0 && p.range < r) r = p.range;
      }
      units_[ti].range = r;
    }
    // A copy, so a change to the cargo list while shots are resolved cannot break this loop.
    const std::vector<std::int32_t> aboard = units_[ti].cargo;
    for (const std::int32_t pi : aboard) {
      if (!unit_alive_not_dying(pi)) continue;
      Unit& p = units_[static_cast<std::size_t>(pi)];
      // Counted down before the firing test, so a passenger with one frame left can shoot in this
      // same frame.
      if (p.rearm > 0) --p.rearm;
      // Done before damage and range are read, since both the test below and the reach depend on
      // the active weapon.
      if (p.weapon_slot == 0 || (p.weapon_slot == 1 && p.secondary.present))
        activate_weapon_slot(p, p.weapon_slot, vet_any_ ? &vet_rules_ : nullptr);
      if (p.damage < 1 || p.range <= 0) continue;
      const Unit& t = units_[ti];
      const PassengerAim aim{*this, p, t.pos_x, t.pos_y, p.range + rules.open_topped_range_bonus};
      const int target = aim.choose(t.target_unit);
      // Stored even when it is -1, which drops a target that no longer fits.
      p.target_unit = target;
      // The shot leaves from the transport, with the open-topped damage.
      const auto shooter = [&] {
        // The changes are made to a copy, so the passenger keeps its own position and normal
        // damage and the multiplier does not build up from shot to shot.
        Unit s = p;
        s.cell_x = t.cell_x;
        s.cell_y = t.cell_y;
        s.pos_x = t.pos_x;
        s.pos_y = t.pos_y;
        s.damage = static_cast<std::int32_t>(
            om::ftol(p.damage * rules.open_topped_damage_multiplier));
        return s;
      };
      if (target >= 0) {
        // A passenger that has a unit target but is still reloading waits, and does not go on to
        // the building below.
        if (p.rearm > 0) continue;
        const Unit copy = shooter();
        p.rearm = unit_rearm_frames(p, &combat_rng_);
        // The event names the transport as the one firing, while the hit is delivered with the
        // passenger's index.
        fire_events_.push_back(FireEvent{transport, -1, target, -1, 0, kOpenToppedWeapon});
        deliver_hit_from(units_, occ_, copy, pi, -1, target);
        ++w5_.passenger_shots();
        continue;
      }
      // Buildings are attacked only when the transport itself targets one and the passenger found
      // no unit; passengers never search for a building.
      const int bi = t.target_building;
      if (!valid_building(bi)) continue;
      const Building& b = buildings_[static_cast<std::size_t>(bi)];
      if (!b.alive || b.state == kBuildingDestroyed || !is_enemy(p.house, b.house)) continue;
      // Needs a weapon that can hit ground targets and is allowed against this armor.
      if (!p.weapon_ag || !verses_allows(p.verses, b.armor)) continue;
      const double d = foundation_distance(b, t.pos_x, t.pos_y);
      // A negative distance is refused as well as one beyond the reach, which already includes the
      // open-topped bonus.
      if (d < 0 || d > aim.reach || p.rearm > 0) continue;
      const Unit copy = shooter();
      p.rearm = unit_rearm_frames(p, &combat_rng_);
      fire_events_.push_back(FireEvent{transport, -1, -1, bi, 0, kOpenToppedWeapon});
      std::int32_t x = 0, y = 0, z = 0;
      building_aim_lept(b, cell_level(b.cell_x, b.cell_y), x, y, z);
      // Against a building the shot is resolved as area damage around its aim point, unlike the
      // single-target hit used for units.
      damage_area(*this, units_, buildings_, occ_, copy, pi, -1, x, y, z);
      ++w5_.passenger_shots();
    }
  }
}

}  // namespace qv7engine
