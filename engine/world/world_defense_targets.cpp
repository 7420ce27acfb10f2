// What a base defence may shoot at: enemy units it can see and detect, enemy structures worth
// a shot, the weapon slot for each, and whether that slot reaches from the defence's aim point.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/fetch_line.h"
#include "engine/world/area_unit_squares.h"
#include "engine/world/combat_target.h"
#include "engine/world/defense_step.h"
#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// The range tests reuse one stand-in shooter per target kind and thread instead of building a
// unit for every test; only range and projectile vary between tests.
Unit& unit_range_proxy() {
  thread_local Unit sh;
  return sh;
}

Unit& building_range_proxy() {
  thread_local Unit sh;
  return sh;
}

bool slot_reaches(const World& w, Unit& sh, const DefenseView& d, const WeaponSlot& slot,
                  std::int32_t tx, std::int32_t ty, std::int32_t tz, std::int32_t extra) {
  const double guard = d.type->guard_range;
  sh.range = guard > 0 ? std::max(slot.range, guard) : slot.range;
  sh.projectile = slot.projectile;
  if (slot.minimum_range > 0) {
    const double dx = static_cast<double>(tx) - d.ax;
    const double dy = static_cast<double>(ty) - d.ay;
    const double dz = static_cast<double>(tz) - d.az;
    if (om::sqrt(dx * dx + dy * dy + dz * dz) < 256.0 * slot.minimum_range) return false;
  }
  return weapon_in_range_from(w, sh, d.ax, d.ay, d.az, tx, ty, tz, extra);
}

// The farthest either weapon slot of the defence reaches, in leptons and before a target's
// slack; negative when a slot reaches without limit or gains reach from height, so that no
// target is out on distance.
double reach_bound(const World& w, const DefenseView& d) {
  const BuildingTypeDef& t = *d.type;
  double bound = 0;
  for (const WeaponSlot* slot : {&t.weapons[0], &t.weapons[1]}) {
    const double range = t.guard_range > 0 ? std::max(slot->range, t.guard_range) : slot->range;
    if (range_unlimited(range) || !(range < 4000)) return -1;
    if (slot->projectile.subject_to_elevation && w.elev_rules_.enabled) return -1;
    bound = std::max(bound, static_cast<double>(om::ftol(range * 256.0)));
  }
  return bound;
}

// True when the point (x, y) is surely beyond `bound` leptons of the aim point by the measure
// of weapon_in_range_from: the lepton truncation moves a point by under a lepton and the table
// root is never low by more than a ten-thousandth, and the test leaves a thousandth and
// 4 leptons to spare.
bool surely_out_of_reach_at(const DefenseView& d, double x, double y, double bound) {
  if (bound < 0) return false;
  const double dx = x - d.ax;
  const double dy = y - d.ay;
  const double limit = bound * 1.001 + 4.0;
  return dx * dx + dy * dy > limit * limit;
}

double reach_x(const Unit& u) { return 256.0 * u.pos_x + u.offset_x; }
double reach_y(const Unit& u) { return 256.0 * u.pos_y + u.offset_y; }

static_assert(DefenseBuildingSpots::kSquareLeptons == DefenseUnitSpots::kSquareLeptons,
              "the unit and structure spots share their squares");
static_assert(DefenseUnitSpots::kSquareLeptons == AreaUnitSquares::kSquareLeptons,
              "the defences' squares are those of the area hits");

// The square of DefenseUnitSpots along one axis of n squares; a finite v.
int defense_spot_square(double v, int n) { return area_square_of(v, n); }

// The entries of squares (squares_w by squares_h, of kSquareLeptons) that may lie within
// `limit` leptons of the aim point, and those of `anywhere`, in ascending order. The window is
// a square wider than the limit, so that rounding can never leave out an entry the reach test
// would keep.
const std::vector<std::int32_t>& listed_near(const std::vector<std::vector<std::int32_t>>& squares,
                                             int squares_w, int squares_h, const DefenseView& d,
                                             double limit,
                                             const std::vector<std::int32_t>& anywhere) {
  thread_local std::vector<std::int32_t> near;
  near.clear();
  const double reach = limit + 64.0;
  const int c0 = defense_spot_square(d.ax - reach, squares_w);
  const int c1 = defense_spot_square(d.ax + reach, squares_w);
  const int r0 = defense_spot_square(d.ay - reach, squares_h);
  const int r1 = defense_spot_square(d.ay + reach, squares_h);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const auto& list = squares[static_cast<std::size_t>(r) * static_cast<std::size_t>(squares_w) +
                                 static_cast<std::size_t>(c)];
      near.insert(near.end(), list.begin(), list.end());
    }
  near.insert(near.end(), anywhere.begin(), anywhere.end());
  std::sort(near.begin(), near.end());
  return near;
}

// The centre of a structure's foundation in leptons and the slack its reach test allows.
double building_centre_x(const Building& t) { return (2.0 * t.cell_x + t.width - 1) * 128.0; }
double building_centre_y(const Building& t) { return (2.0 * t.cell_y + t.height - 1) * 128.0; }
double building_reach_slack(const Building& t) {
  return std::max(0.0, (static_cast<double>(t.width) + t.height) * 64.0);
}

const std::vector<std::int32_t> kNoEntries;

bool seen_by(const World& w, int house, int x, int y) {
  return w.fog_of_war_ ? w.visible_at(house, x, y) : w.explored_at(house, x, y);
}

}  // namespace

DefenseView defense_view(const World& w, int building) {
  const Building& b = w.buildings_[static_cast<std::size_t>(building)];
  DefenseView d;
  d.index = building;
  d.owner = b.house;
  d.type = &w.building_types()[static_cast<std::size_t>(b.type)];
  d.overpowered = b.charged;
  d.w5 = w.w5_.enabled;
  d.cx = b.cell_x + (b.width - 1) * 0.5;
  d.cy = b.cell_y + (b.height - 1) * 0.5;
  building_aim_lept(b, w.cell_level(b.cell_x, b.cell_y), d.ax, d.ay, d.az);
  return d;
}

const WeaponSlot* defense_slot(const BuildingTypeDef& t, int slot) {
  if (slot == 0) return &t.weapons[0];
  if (slot == 1) return &t.weapons[1];
  return nullptr;
}


bool defense_unit_legal(const World& w, int owner, const Unit& u) {
  if (!u.alive_not_dying() || u.carrier >= 0) return false;
  if (!w.is_enemy(owner, u.house) || w.disguise_fools(owner, u)) return false;
  if (u.air_naval.submerged || unlaunched_missile(u)) return false;
  // Houses from 32 on have no detection bit and see everything; a negative owner sees nothing.
  if (owner < 32 && (owner < 0 || ((u.visible_mask >> owner) & 1u) == 0)) return false;
  return true;
}

int defense_unit_slot(const DefenseView& d, const Unit& u) {
  const BuildingTypeDef& t = *d.type;
  const bool air = u.flier && u.altitude > 0;
  if (d.w5 && t.prism_type) return slot_can_target(t.weapons[0], air, u.armor) ? 0 : -1;
  if (d.w5 && t.overpowerable) {
    const WeaponSlot* s = defense_slot(t, d.overpowered);
    return s != nullptr && slot_can_target(*s, air, u.armor) ? d.overpowered : -1;
  }
  return choose_weapon(t.weapons[0], t.weapons[1], air, u.armor);
}

bool defense_unit_fits(const World& w, const DefenseView& d, int unit) {
  if (!w.valid_unit(unit)) return false;
  const Unit& u = w.units_[static_cast<std::size_t>(unit)];
  if (!defense_unit_legal(w, d.owner, u)) return false;
  const WeaponSlot* slot = defense_slot(*d.type, defense_unit_slot(d, u));
  if (slot == nullptr) return false;
  return slot_reaches(w, unit_range_proxy(), d, *slot, unit_lept_x(u), unit_lept_y(u),
                      unit_lept_z(u), 0);
}

DefenseUnitSpots defense_unit_spots(const World& w) {
  DefenseUnitSpots s;
  fill_defense_unit_spots(w, s);
  return s;
}

void fill_defense_unit_spots(const World& w, DefenseUnitSpots& s) {
  // Units not alive keep a spot of 0 and are never read.
  s.x.assign(w.units_.size(), 0.0);
  s.y.assign(w.units_.size(), 0.0);
  s.alive.assign(w.units_.size(), 0);
  s.squares_w = std::max(1, (w.grid_w_ + 7) / 8);
  s.squares_h = std::max(1, (w.grid_h_ + 7) / 8);
  // The square lists keep their storage from one fill to the next.
  s.squares.resize(static_cast<std::size_t>(s.squares_w) * static_cast<std::size_t>(s.squares_h));
  for (auto& list : s.squares) list.clear();
  s.anywhere.clear();
  auto fetch = [](const Unit* u) { qv7assets::fetch_line(&u->offset_x); };
  w.live_units_.for_each(w.units_, fetch, [&](std::size_t i) {
    const Unit& u = w.units_[i];
    if (!u.alive) return;
    const double x = reach_x(u), y = reach_y(u);
    s.x[i] = x;
    s.y[i] = y;
    s.alive[i] = 1;
    const std::int32_t k = static_cast<std::int32_t>(i);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      s.anywhere.push_back(k);
      return;
    }
    const int c = defense_spot_square(x, s.squares_w), r = defense_spot_square(y, s.squares_h);
    s.squares[static_cast<std::size_t>(r) * static_cast<std::size_t>(s.squares_w) +
              static_cast<std::size_t>(c)]
        .push_back(k);
  });
}

int defense_acquire_unit(const World& w, const DefenseView& d, int current,
                         const DefenseUnitSpots* spots) {
  if (defense_unit_fits(w, d, current)) return current;
  int best = -1;
  double best_distance = 0;
  const double bound = reach_bound(w, d);
  const std::size_t spotted = spots != nullptr ? spots->x.size() : 0;
  auto consider = [&](std::size_t i) {
    if (!defense_unit_fits(w, d, static_cast<int>(i))) return;
    const double dist = cell_distance(w.units_[i].pos_x, w.units_[i].pos_y, d.cx, d.cy);
    if (best < 0 || dist < best_distance) {
      best = static_cast<int>(i);
      best_distance = dist;
    }
  };
  std::size_t i = 0;
  const bool squared = spots != nullptr && !spots->squares.empty() && bound >= 0 &&
                       bound < 4000 * 256.0 && std::isfinite(d.ax) && std::isfinite(d.ay);
  if (squared) {
    for (const std::int32_t k : listed_near(spots->squares, spots->squares_w, spots->squares_h, d,
                                                bound * 1.001 + 4.0, spots->anywhere)) {
      const std::size_t j = static_cast<std::size_t>(k);
      if (!surely_out_of_reach_at(d, spots->x[j], spots->y[j], bound)) consider(j);
    }
    i = spotted;
  }
  for (; i < w.units_.size(); ++i) {
    if (i < spotted) {
      if (spots->alive[i] == 0 || surely_out_of_reach_at(d, spots->x[i], spots->y[i], bound))
        continue;
    } else if (surely_out_of_reach_at(d, reach_x(w.units_[i]), reach_y(w.units_[i]), bound)) {
      continue;
    }
    consider(i);
  }
  return best;
}

int defense_building_slot(const World&, const DefenseView& d, const Building& t) {
  const BuildingTypeDef& type = *d.type;
  const int s = d.w5 && type.overpowerable
                    ? d.overpowered
                    : choose_weapon(type.weapons[0], type.weapons[1], false, t.armor);
  const WeaponSlot* slot = defense_slot(type, s);
  return slot != nullptr && slot->present && slot->anti_ground ? s : -1;
}

bool defense_building_fits(const World& w, const DefenseView& d, int building) {
  if (!w.valid_building(building) || building == d.index) return false;
  const Building& t = w.buildings_[static_cast<std::size_t>(building)];
  if (!t.alive || t.state == kBuildingDestroyed || !w.is_enemy(d.owner, t.house)) return false;
  const auto& types = w.building_types();
  if (t.type < 0 || static_cast<std::size_t>(t.type) >= types.size()) return false;
  const BuildingTypeDef& tt = types[static_cast<std::size_t>(t.type)];
  if (tt.wall || tt.insignificant || t.invulnerable_frames > 0) return false;
  // Unarmed structures are a threat only to computer players that score threats, unless a
  // garrison fires from inside.
  const bool garrison_fires = tt.can_occupy_fire && !t.occupants.empty();
  if (!tt.armed && !garrison_fires && !(w.ai_enabled(d.owner) && w.crush_rules_.threat_targeting))
    return false;
  if (!seen_by(w, d.owner, t.cell_x, t.cell_y)) return false;
  const WeaponSlot* slot = defense_slot(*d.type, defense_building_slot(w, d, t));
  if (slot == nullptr) return false;
  std::int32_t x = 0, y = 0, z = 0;
  building_aim_lept(t, w.cell_level(t.cell_x, t.cell_y), x, y, z);
  return slot_reaches(w, building_range_proxy(), d, *slot, x, y, z, (t.width + t.height) * 64);
}

void fill_defense_building_spots(const World& w, DefenseBuildingSpots& s) {
  s.squares_w = std::max(1, (w.grid_w_ + 7) / 8);
  s.squares_h = std::max(1, (w.grid_h_ + 7) / 8);
  s.squares.resize(static_cast<std::size_t>(s.squares_w) * static_cast<std::size_t>(s.squares_h));
  for (auto& list : s.squares) list.clear();
  s.count = w.buildings_.size();
  s.max_slack = 0;
  for (std::size_t i = 0; i < s.count; ++i) {
    const Building& t = w.buildings_[i];
    s.max_slack = std::max(s.max_slack, building_reach_slack(t));
    const int c = defense_spot_square(building_centre_x(t), s.squares_w);
    const int r = defense_spot_square(building_centre_y(t), s.squares_h);
    s.squares[static_cast<std::size_t>(r) * static_cast<std::size_t>(s.squares_w) +
              static_cast<std::size_t>(c)]
        .push_back(static_cast<std::int32_t>(i));
  }
}

int defense_acquire_building(const World& w, const DefenseView& d, int current,
                             const DefenseBuildingSpots* spots) {
  if (defense_building_fits(w, d, current)) return current;
  int best = -1;
  double best_distance = 0;
  const double bound = reach_bound(w, d);
  auto consider = [&](std::size_t i) {
    const Building& t = w.buildings_[i];
    // The aim point and slack of defense_building_fits, in doubles so that no record can
    // overflow them; the aim point is whole leptons, so the margin of the unit test holds.
    if (bound >= 0 && surely_out_of_reach_at(d, building_centre_x(t), building_centre_y(t),
                                             bound + building_reach_slack(t)))
      return;
    if (!defense_building_fits(w, d, static_cast<int>(i))) return;
    const double dist =
        cell_distance(t.cell_x + (t.width - 1) * 0.5, t.cell_y + (t.height - 1) * 0.5, d.cx, d.cy);
    if (best < 0 || dist < best_distance) {
      best = static_cast<int>(i);
      best_distance = dist;
    }
  };
  std::size_t i = 0;
  // Every structure the squares leave out lies beyond the reach and the largest slack, with
  // a margin over that of surely_out_of_reach_at: its test would pass it over.
  const bool squared = spots != nullptr && !spots->squares.empty() &&
                       spots->count <= w.buildings_.size() && bound >= 0 &&
                       bound + spots->max_slack < 4000 * 256.0;
  if (squared) {
    const double limit = (bound + spots->max_slack) * 1.001 + 4.0;
    for (const std::int32_t k : listed_near(spots->squares, spots->squares_w, spots->squares_h, d,
                                            limit, kNoEntries))
      consider(static_cast<std::size_t>(k));
    i = spots->count;
  }
  for (; i < w.buildings_.size(); ++i) consider(i);
  return best;
}

}  // namespace qv7engine
