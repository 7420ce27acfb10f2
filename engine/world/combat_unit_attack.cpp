// A unit against a target unit: running it over, firing when in reach, and otherwise the
// chase, held on a leash around the spot the unit guards.
#include <algorithm>
#include <cstdint>

#include "engine/world/cell_distance.h"
#include "engine/world/combat_step_parts.h"
#include "engine/world/combat_target.h"
#include "engine/world/crush.h"
#include "engine/world/mission.h"
#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// The least leash guard_leash gives. It equals the formula's result for 7 whole cells, (7 + 6) *
// 256, so the leash doesn't jump where the formula takes over.
constexpr double kSmallGuardLeash = 3328;  // 13 cells

void drop_unit_target(Unit& u) {
  u.target_unit = -1;
  u.attack_ordered = false;
}


// The mask has a bit for houses 0 to 63 only. The bounds test comes before the shift, and a house
// whose bit is clear can still count as human through its record.
bool human_house(const World& w, int h) {
  if (h >= 0 && h <= 63 && ((w.human_mask_ >> h) & 1u) != 0) return true;
  return w.has_house_record(h) && w.houses_[static_cast<std::size_t>(h)].human;
}

// With the w7 rules off, an AI house crushes without further conditions. With them on, allies and
// units on a guard chase are ruled out first; then a human house needs one of the auto-crush
// settings and any other house needs enough IQ.
bool house_crushes(const World& w, const Unit& u, const Unit& t) {
  const CrushRules& c = w.crush_rules_;
  if (!w.w7_rules_.enabled) return w.ai_enabled(u.house) || c.player_auto_crush || u.auto_crush;
  if (w.allied_with(u.house, t.house) || u.tgt.guard_chase) return false;
  if (human_house(w, u.house)) return c.player_auto_crush || u.auto_crush;
  return w.house_iq(u.house) >= w.w7_rules_.iq_auto_crush;
}

// Adds the crusher's own conditions, which can_crush leaves to its caller.
bool may_crush(const World& w, const Unit& u, const Unit& t) {
  return w.crush_rules_.crush_enabled && u.crusher && u.vehicle && !u.flier && can_crush(u, t) &&
         house_crushes(w, u, t);
}

// Each first operand is widened to double, so the subtraction can't overflow 32 bits.
double distance_3d(const Unit& a, const Unit& b) {
  const double dx = static_cast<double>(unit_lept_x(a)) - unit_lept_x(b);
  const double dy = static_cast<double>(unit_lept_y(a)) - unit_lept_y(b);
  const double dz = static_cast<double>(unit_lept_z(a)) - unit_lept_z(b);
  return om::sqrt(dx * dx + dy * dy + dz * dz);
}

// True when the unit drives at t this frame instead of shooting.
bool crush_run(CombatPass& p, Unit& u, int i, const Unit& t) {
  const bool other_cell = t.cell_x != u.cell_x || t.cell_y != u.cell_y;
  if (may_crush(p.w, u, t) && other_cell &&
      distance_3d(u, t) <= static_cast<double>(p.w.crush_rules_.crush_distance)) {
    // A move is pushed only when the run starts or the route no longer ends in the target's cell,
    // so a target that stands still doesn't cause a new order each frame.
    if (!(u.crushing && route_ends_at(u, t.cell_x, t.cell_y)))
      p.moves.push_back({i, t.cell_x, t.cell_y, 0});
    u.crushing = true;
    return true;
  }
  u.crushing = false;
  return false;
}

// How far from its home an area guard follows a target, in leptons.
double guard_leash(const Unit& u) {
  // A guard range of 0 or less means none is set, and the weapon's reach stands in.
  const double g = u.tgt.tgt_type.guard_range > 0 ? u.tgt.tgt_type.guard_range : weapon_reach(u);
  const std::int64_t n = om::ftol(2.0 * g * 256.0);
  if (n < 1793) return kSmallGuardLeash;
  // Twice the range is cut to 16 cells, rounded down to whole cells and widened by 6. A range of 5
  // gives 2560 leptons, 10 cells, and so a leash of 16 cells or 4096; the longest is 22 cells.
  return static_cast<double>(((std::min<std::int64_t>(n, 4096) >> 8) + 6) * 256);
}

// A moving unit counts too, which keeps the chases from pushing a new move over one under way.
bool stays_put(const Unit& u) {
  return unit_moving(u) || u.flier || deployed_in_place(u) || u.harvester || u.damage < 1;
}

void chase_ordered(CombatPass& p, const Unit& u, int i, const Unit& t) {
  if (unit_moving(u)) {
    // back() needs a path that isn't empty, so this relies on a moving unit having one. The route
    // is kept while its end still lies within range of the target.
    const Cellxy last = u.path.back();
    if (cell_distance(last.x * 256.0, last.y * 256.0, t.pos_x * 256.0, t.pos_y * 256.0) <=
        u.range * 256.0)
      return;
  }
  p.moves.push_back({i, t.cell_x, t.cell_y, 1});
}

void chase_nearest(CombatPass& p, Unit& u, int i, const Unit& t) {
  // Two cells are added to the larger radius: an acquire radius of 6 and a range of 5 give 1536 +
  // 512 = 2048 leptons. Both the unit and its target must stay that close to the anchor.
  const double leash = std::max(acquire_radius(u) * 256.0, u.range * 256.0) + 512.0;
  const double hx = u.anchor_x * 256.0, hy = u.anchor_y * 256.0;
  if (cell_distance(u.pos_x * 256.0, u.pos_y * 256.0, hx, hy) > leash ||
      cell_distance(t.pos_x * 256.0, t.pos_y * 256.0, hx, hy) > leash) {
    drop_unit_target(u);
    const bool home = u.cell_x == u.anchor_x && u.cell_y == u.anchor_y;
    if (!home && !route_ends_at(u, u.anchor_x, u.anchor_y))
      p.moves.push_back({i, u.anchor_x, u.anchor_y, 0});
    return;
  }
  if (!stays_put(u) && u.w6.type_w6.can_approach_target)
    p.moves.push_back({i, t.cell_x, t.cell_y, 1});
}

// Sticky units keep their target but don't move. An area guard drops a target at or beyond the
// leash, measured from the guard cell to the target and not to the unit. A unit that can't
// approach drops its target too, where chase_nearest lets it keep it.
void chase_threat(CombatPass& p, Unit& u, int i, const Unit& t) {
  if (unit_moving(u) && u.tgt.guard_chase) return;
  const int m = p.w.unit_mission(i);
  if (m == kMissionSticky) return;
  if (m == kMissionAreaGuard && u.tgt.guard_cell.x >= 0) {
    const double d = cell_distance(t.pos_x * 256.0, t.pos_y * 256.0, u.tgt.guard_cell.x * 256.0,
                                   u.tgt.guard_cell.y * 256.0);
    if (d >= guard_leash(u)) {
      drop_unit_target(u);
      return;
    }
  }
  if (stays_put(u)) return;
  if (!u.w6.type_w6.can_approach_target) {
    drop_unit_target(u);
    return;
  }
  p.moves.push_back({i, t.cell_x, t.cell_y, 1});
}

}  // namespace

void attack_unit_target(CombatPass& p, int i, int slot) {
  Unit& u = p.units[static_cast<std::size_t>(i)];
  const int ti = u.target_unit;
  if (ti < 0 || static_cast<std::size_t>(ti) >= p.units.size()) return;
  Unit& t = p.units[static_cast<std::size_t>(ti)];
  // The slot is activated before the tests below, since the minimum range check reads
  // u.weapon_slot and applies to slot 0 alone.
  activate_weapon_slot(u, slot != kSlotNotChosen ? slot : unit_weapon_for_unit(u, t),
                       active_vet_rules(p.w));
  const bool too_close = u.weapon_slot == 0 && u.air_naval.an_type.minimum_range > 0 &&
                         lepton_distance(u, t.pos_x * 256.0, t.pos_y * 256.0) <
                             u.air_naval.an_type.minimum_range * 256.0;
  // Crushing is tried before shooting, so a unit on a crush run doesn't fire even with its target
  // in reach.
  if (crush_run(p, u, i, t)) return;
  if (unit_in_weapon_range(p.w, u, t)) {
    // A target in reach but too close, or a weapon still rearming, ends the turn here, so the unit
    // doesn't start a chase.
    if (too_close || u.rearm >= 1 || turning_to_aim(u, t.pos_x - u.pos_x, t.pos_y - u.pos_y))
      return;
    try_fire(p.w, p.units, p.buildings, u, t, i, ti, p.occ, p.launches, p.rng);
    return;
  }
  if (u.attack_ordered && !deployed_in_place(u))
    chase_ordered(p, u, i, t);
  else if (p.w.w7_rules_.enabled)
    chase_threat(p, u, i, t);
  else
    chase_nearest(p, u, i, t);
}

}  // namespace qv7engine
