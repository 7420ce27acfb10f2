/*
 * Answers the targeting questions of the combat pass: whether a unit may attack another and with
 * which weapon slot, how far it looks, how much a target is worth, and whether a shot reaches.
 * Positions are turned into leptons, 256 to a cell, before distances are compared. The active
 * weapon's values are read from the unit itself, while the other slot's come from its stored
 * stats. Validity and range are separate tests: a target accepted by valid_target_slot may still
 * be out of reach.
 */
#include "engine/world/combat_target.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/world/om.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Keeps a value stored a hair under a whole number, such as 5.9999999999, from being rounded down
// to 5.
constexpr double kEps = 1e-9;

std::int64_t reach_leptons(double range_cells) { return om::ftol(range_cells * 256.0); }

// All three conditions are needed; an elite unit without elite stats keeps its ordinary weapon
// stats.
bool uses_elite_primary(const Unit& u) {
  return u.vet.vet_armed && is_elite(u.vet.veterancy) && u.vet.has_elite_stats;
}

double primary_range(const Unit& u) {
  return uses_elite_primary(u) ? u.vet.elite_stats.range : u.vet.weapon_stats.range;
}

// verses[armor] / 100, entry 0 for an armour index outside the list; 1 for no list.
double verses_factor(const std::vector<std::int32_t>& verses, int armor) {
  if (verses.empty()) return 1.0;
  const bool inside = armor >= 0 && static_cast<std::size_t>(armor) < verses.size();
  return verses[inside ? static_cast<std::size_t>(armor) : 0] / 100.0;
}

// The reach of the slot a threat score charges distance against, in whole cells.
std::int64_t score_reach_cells(const Unit& u, int slot) {
  // With no usable slot (-1) the active weapon's range stands in.
  const double reach = slot >= 0 && slot != u.weapon_slot ? slot_range(u, slot) : u.range;
  return reach_leptons(reach) >> 8;
}

// The score's final value: truncated, and at least 1. A value above the int32 range
// saturates rather than wrapping into a small or negative score.
std::int32_t finish_score(double value) {
  // NaN fails this comparison as well, so it scores 1 and never reaches the integer conversion.
  if (!(value >= -9.2e18 && value <= 9.2e18)) return 1;
  const std::int64_t v = om::ftol(value);
  if (v < 1) return 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(v, std::numeric_limits<std::int32_t>::max()));
}

// The chosen enemy house of a computer player, -1 for none.
int ai_enemy(const World& w, int house) {
  if (!w.ai_enabled(house) || house < 0 || static_cast<std::size_t>(house) >= w.ai_houses_.size())
    return -1;
  return w.ai_houses_[static_cast<std::size_t>(house)].enemy_house;
}

// C++ division rounds toward zero, which would put points just off the map's low edge into cell 0;
// with b = 256, a = -1 gives -1 here.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Cell 3 covers leptons 640 to 895, with its centre at 768.
int lept_cell(std::int64_t v) { return static_cast<int>(floor_div(v + 128, 256)); }

std::int64_t snap_to_cell(std::int64_t v) { return floor_div(v + 128, 256) * 256; }

}  // namespace

// Houses numbered 32 and up see everything, which also keeps the shift below 32; a negative house
// sees submerged units only if they are its own.
bool cloak_visible_to(const Unit& u, const Unit& t) {
  return u.house >= 32 || !t.air_naval.submerged || t.house == u.house ||
         (u.house >= 0 && ((t.air_naval.detected_by >> u.house) & 1u) != 0);
}

bool unlaunched_missile(const Unit& t) {
  return t.air_naval.an_type.missile_spawn && t.air_naval.rocket_state == 0 &&
         t.air_naval.rocket.phase < 3;
}

bool unit_moving(const Unit& u) {
  return !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size());
}

// A secondary weapon counts by being present, even when the unit's damage is 0.
bool unit_armed(const Unit& u) { return u.damage >= 1 || u.secondary.present; }

bool deployed_in_place(const Unit& u) { return u.deploy_fire && u.deployed; }

bool valid_target(const std::vector<Unit>& units, const World& w, const Unit& u, int t) {
  return valid_target_slot(units, w, u, t) >= 0;
}

// The index is checked before the record is read. Dead, dying and carried units, non-enemies,
// unlaunched missiles and unseen units are refused before a weapon is chosen, and every refusal
// comes back as -1.
int valid_target_slot(const std::vector<Unit>& units, const World& w, const Unit& u, int t) {
  if (t < 0 || static_cast<std::size_t>(t) >= units.size()) return -1;
  const Unit& c = units[static_cast<std::size_t>(t)];
  if (!c.alive_not_dying() || c.carrier >= 0) return -1;
  if (!w.is_enemy(u.house, c.house) || unlaunched_missile(c)) return -1;
  if (!cloak_visible_to(u, c)) return -1;
  return std::max(unit_weapon_for_unit(u, c), -1);
}

// The active slot must be answered from u.range, since the stored stats are consulted only for the
// slot not in use.
double slot_range(const Unit& u, int slot) {
  if (slot == u.weapon_slot) return u.range;
  if (slot == 1) return secondary_view(u).range;
  return primary_range(u);
}

double weapon_reach(const Unit& u) {
  const double secondary = u.weapon_slot == 1 ? u.range : secondary_view(u).range;
  const double primary = u.weapon_slot == 0 ? u.range : primary_range(u);
  return std::max(secondary, primary);
}

double acquire_radius(const Unit& u) { return acquire_radius_at(u, weapon_reach(u)); }

// Area guard doubles the guard range, or the reach when there is none, up to 16 cells: a reach of
// 5.5 gives 11 and one of 9 gives 16. Otherwise a guard range is used alone, and without one a
// reach of 5.5 with an air bonus of 2 gives 5 + 1 + 2 = 8.
double acquire_radius_at(const Unit& u, double reach) {
  const double guard = u.tgt.tgt_type.guard_range;
  if (u.tgt.area_guard) {
    const double g = guard > 0 ? guard : reach;
    return std::floor(std::min(16.0, 2.0 * g) + kEps);
  }
  if (guard > 0) return static_cast<double>(om::ftol(guard + kEps));
  return std::floor(reach + kEps) + 1.0 + std::floor(u.w6.type_w6.air_range_bonus + kEps);
}

double slot_verses(const Unit& u, int slot, int armor) {
  if (slot == u.weapon_slot) return verses_factor(u.verses, armor);
  const std::vector<std::int32_t>& own =
      slot == 1 ? secondary_view(u).verses
                : (uses_elite_primary(u) ? u.vet.elite_stats.verses : u.vet.weapon_stats.verses);
  // A stored slot without an armour list borrows the active weapon's list.
  return verses_factor(own.empty() ? u.verses : own, armor);
}

// Compared after truncation to leptons, so the range need not match as a floating-point value.
bool range_unlimited(double range_cells) {
  return reach_leptons(range_cells) == kUnlimitedReachLeptons;
}

// Adds weighted terms for the target's threat to this unit, its special value, its house, this
// unit's effect on it and its remaining strength. Distance counts only past the weapon's reach:
// 2000 leptons is 7 whole cells, so a reach of 5 charges for 2.
std::int32_t threat_value_unit(const World& w, const Unit& u, int i, const Unit& t) {
  const CombatW7Rules& r = w.w7_rules_;
  double c = 0;
  const int e = unit_weapon_for_unit(t, u);
  if (e >= 0) {
    c = slot_verses(t, e, u.armor) * r.target_effectiveness_coefficient;
    // The effectiveness term changes sign when the target is already aiming at unit i; a negative
    // i skips this.
    if (i >= 0 && t.target_unit == i) c = -c;
  }
  double f = r.target_special_threat_coefficient * t.tgt.tgt_type.special_threat_value + c;
  const int enemy = ai_enemy(w, u.house);
  if (enemy >= 0 && enemy == t.house) f += r.enemy_house_threat_bonus;
  const int s = unit_weapon_for_unit(u, t);
  if (s >= 0) f += r.my_effectiveness_coefficient * slot_verses(u, s, t.armor);
  const double h = t.max_strength > 0 ? static_cast<double>(t.strength) / t.max_strength : 0.0;
  const double dx = static_cast<double>(unit_lept_x(t)) - unit_lept_x(u);
  const double dy = static_cast<double>(unit_lept_y(t)) - unit_lept_y(u);
  const double dz = static_cast<double>(unit_lept_z(t)) - unit_lept_z(u);
  const std::int64_t d = om::ftol(om::sqrt(dx * dx + dy * dy + dz * dz));
  const std::int64_t beyond = std::max<std::int64_t>(0, (d >> 8) - score_reach_cells(u, s));
  // The base of 100000 leaves room for negative terms: a sum of -500 still scores 99500 instead of
  // falling to the floor of 1.
  return finish_score(r.target_strength_coefficient * h + f +
                      static_cast<double>(beyond) * r.target_distance_coefficient + 100000.0);
}

// Follows the unit score, but the threat comes only from the building type's first weapon, and
// distance is measured flat, without height.
std::int32_t threat_value_building(const World& w, const Unit& u, const Building& b) {
  const CombatW7Rules& r = w.w7_rules_;
  double c = 0;
  const auto& types = w.building_types();
  if (b.type >= 0 && static_cast<std::size_t>(b.type) < types.size()) {
    const BuildingTypeDef& type = types[static_cast<std::size_t>(b.type)];
    if (type.armed && type.weapons[0].present && !type.weapons[0].verses.empty())
      c = verses_factor(type.weapons[0].verses, u.armor) * r.target_effectiveness_coefficient;
  }
  const int enemy = ai_enemy(w, u.house);
  if (enemy >= 0 && enemy == b.house) c += r.enemy_house_threat_bonus;
  const int s = unit_weapon_for_building(u, b.armor, b.bomb_frame >= 0, false);
  if (s >= 0) c += r.my_effectiveness_coefficient * slot_verses(u, s, b.armor);
  const double h =
      b.max_strength >= 1 ? static_cast<double>(b.strength) / b.max_strength : 0.0;
  std::int32_t bx = 0, by = 0, bz = 0;
  building_aim_lept(b, 0, bx, by, bz);
  const double dx = static_cast<double>(bx) - unit_lept_x(u);
  const double dy = static_cast<double>(by) - unit_lept_y(u);
  const std::int64_t d = om::ftol(om::sqrt(dx * dx + dy * dy));
  const std::int64_t beyond = std::max<std::int64_t>(0, (d >> 8) - score_reach_cells(u, s));
  return finish_score(r.target_strength_coefficient * h + c +
                      static_cast<double>(beyond) * r.target_distance_coefficient + 100000.0);
}

std::int32_t unit_lept_x(const Unit& u) {
  return static_cast<std::int32_t>(om::ftol(256.0 * u.pos_x + u.offset_x));
}

std::int32_t unit_lept_y(const Unit& u) {
  return static_cast<std::int32_t>(om::ftol(256.0 * u.pos_y + u.offset_y));
}

// Altitude takes precedence, so a flier in the air gets no deck height on top.
std::int32_t unit_lept_z(const Unit& u) {
  std::int64_t z = static_cast<std::int64_t>(u.height) * kLeptonsPerLevel;
  if (u.flier && u.altitude > 0)
    z += om::ftol(u.altitude);
  else if (u.on_deck != 0)
    z += kDeckHeight;
  return static_cast<std::int32_t>(z);
}

void building_aim_lept(const Building& b, int level, std::int32_t& x, std::int32_t& y,
                       std::int32_t& z) {
  // The middle of the foundation: at cell 10 a width of 1 gives 2560, the cell's own centre, and a
  // width of 2 gives 2688, the border between cells 10 and 11.
  x = (2 * b.cell_x + b.width - 1) * 128;
  y = (2 * b.cell_y + b.height - 1) * 128;
  z = level * kLeptonsPerLevel;
}

int effective_cell_level(const World& w, int x, int y) {
  int level = w.cell_level(x, y);
  if (w.high_bridge_cell(x, y) && !w.high_bridge_destroyed(x, y)) level += 4;
  return level;
}

// Tests the active weapon only, through u.range and u.projectile, so another slot's reach is not
// covered. The starting point is a parameter, which lets the stand-off search test cells the unit
// has not reached.
bool weapon_in_range_from(const World& w, const Unit& u, std::int32_t fx_in, std::int32_t fy_in,
                          std::int32_t fz, std::int32_t tx_in, std::int32_t ty_in,
                          std::int32_t tz, std::int32_t slack) {
  std::int64_t fx = fx_in, fy = fy_in, tx = tx_in, ty = ty_in;
  if (u.air_naval.an_type.cell_rangefinding && u.weapon_slot == 0) {
    fx = snap_to_cell(fx);
    fy = snap_to_cell(fy);
    tx = snap_to_cell(tx);
    ty = snap_to_cell(ty);
  }
  // Unlimited range returns before the cliff test, so terrain does not stop such a weapon.
  if (range_unlimited(u.range)) return true;
  std::int64_t reach = static_cast<std::int64_t>(slack) + reach_leptons(u.range);
  const int fcx = lept_cell(fx), fcy = lept_cell(fy);
  const int tcx = lept_cell(tx), tcy = lept_cell(ty);
  const ElevRules& elev = w.elev_rules_;
  if (u.projectile.subject_to_elevation && elev.enabled) {
    const std::int64_t dl = effective_cell_level(w, fcx, fcy) - effective_cell_level(w, tcx, tcy);
    if (dl >= 1) {
      // Only whole steps count: 5 levels with an increment of 2 give 2 steps. The lower bound of 1
      // prevents division by zero.
      const std::int64_t steps = dl / std::max(1, elev.increment);
      const double bonus = std::min(elev.bonus_cap, static_cast<double>(steps) * elev.increment_bonus);
      const double a = static_cast<double>(dl * kLeptonsPerLevel);
      // The bonus is cut to whole cells, 1.5 becoming 256 leptons, and joined with the height
      // difference as a diagonal; even a zero bonus therefore adds the height itself.
      const double b = static_cast<double>(om::ftol(bonus) * 256);
      reach += om::ftol(om::sqrt(a * a + b * b));
    }
  }
  const double dx = static_cast<double>(tx - fx);
  const double dy = static_cast<double>(ty - fy);
  // A shooter in the air is measured by horizontal distance alone.
  const double dz = u.flier && u.altitude > 0 ? 0.0 : static_cast<double>(tz) - fz;
  if (reach < om::ftol(om::sqrt(dx * dx + dy * dy + dz * dz))) return false;
  if (!u.projectile.subject_to_cliffs || !elev.enabled) return true;
  const int n = std::max(std::abs(fcx - tcx), std::abs(fcy - tcy));
  // Within one cell there is no terrain between the ends, and n would divide by zero below.
  if (n == 0) return true;
  const std::int64_t sx = (tx - fx) / n, sy = (ty - fy) / n;
  int prev = effective_cell_level(w, lept_cell(fx), lept_cell(fy));
  for (int k = 1; k < n; ++k) {
    const int level = effective_cell_level(w, lept_cell(fx + k * sx), lept_cell(fy + k * sy));
    // Only a rise of more than 3 levels between neighbouring samples blocks the shot; 0, 3, 6
    // passes and drops never matter. The target's own cell is not sampled.
    if (level - prev > 3) return false;
    prev = level;
  }
  return true;
}

bool weapon_in_range(const World& w, const Unit& u, std::int32_t tx, std::int32_t ty,
                     std::int32_t tz, std::int32_t slack) {
  return weapon_in_range_from(w, u, unit_lept_x(u), unit_lept_y(u), unit_lept_z(u), tx, ty, tz,
                              slack);
}

bool unit_in_weapon_range(const World& w, const Unit& u, const Unit& t) {
  std::int32_t slack = 0;
  // The height follows the same rule as unit_lept_z, written out here because the airborne case
  // also sets the slack; a change to one needs the other.
  std::int64_t tz = static_cast<std::int64_t>(t.height) * kLeptonsPerLevel;
  if (t.flier && t.altitude > 0) {
    // The air bonus extends the reach only against a flier that is off the ground: 1.5 cells adds
    // 384 leptons.
    slack = static_cast<std::int32_t>(om::ftol(u.w6.type_w6.air_range_bonus * 256.0));
    tz += om::ftol(t.altitude);
  } else if (t.on_deck != 0) {
    tz += kDeckHeight;
  }
  return weapon_in_range(w, u, unit_lept_x(t), unit_lept_y(t), static_cast<std::int32_t>(tz),
                         slack);
}

}  // namespace qv7engine
