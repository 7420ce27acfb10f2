#include "engine/world/combat_acquire.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/world/combat_target.h"
#include "engine/world/mission.h"
#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr double kFar = 1e300;
// The bit of CombatBuckets::houses that stands for every owner from it on and below 0.
constexpr int kOtherHouses = 63;

std::uint64_t acquire_house_bit(int owner) {
  return std::uint64_t{1} << (owner >= 0 && owner < kOtherHouses ? owner : kOtherHouses);
}

// The square of a spot below the map or far off it, clamped to the squares there are.
[[gnu::noinline]] int bucket_of_far(double pos, int count) {
  const std::int64_t b = om::ftol(std::floor(pos) / 8.0);
  return static_cast<int>(std::clamp<std::int64_t>(b, 0, count - 1));
}

// The square of a spot on one axis. The far spots go out of line, so that the scans, which
// ask for four squares each, inline what the spots on the map take.
int bucket_of(double pos, int count) {
  // On the map and near it the whole cells are a truncation and the square a shift: the
  // same numbers as the division of bucket_of_far, without its rounding steps.
  if (pos >= 0 && pos < 1e15)
    return static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(pos) >> 3, count - 1));
  return bucket_of_far(pos, count);
}

double lepton_dist(const Unit& u, double x, double y) {
  const double dx = x * 256.0 - u.pos_x * 256.0;
  const double dy = y * 256.0 - u.pos_y * 256.0;
  return om::sqrt(dx * dx + dy * dy);
}

// Whether a spot lies surely farther than `cells` from u by the measure of lepton_dist, found
// without its square root: the table root is never low by more than a ten-thousandth, and the
// test leaves a thousandth and a lepton to spare. Never for a negative limit. Made once per
// scan: u's lepton spot and the squared limit are the same numbers at every spot.
class SurelyBeyond {
 public:
  SurelyBeyond(const Unit& u, double cells)
      : on_(cells >= 0), ux_(u.pos_x * 256.0), uy_(u.pos_y * 256.0) {
    const double limit = cells * 256.0 * 1.001 + 1.0;
    limit2_ = limit * limit;
    // Whole squares are weighed only for a near limit around a spot on or near the map.
    squares_ = on_ && cells <= 4000 && std::fabs(u.pos_x) < 1e6 && std::fabs(u.pos_y) < 1e6;
    ucx_ = u.pos_x;
    ucy_ = u.pos_y;
  }
  bool operator()(double x, double y) const {
    if (!on_) return false;
    const double dx = x * 256.0 - ux_;
    const double dy = y * 256.0 - uy_;
    return dx * dx + dy * dy > limit2_;
  }
  // Whether every spot from lo to hi cells on each axis (an infinite bound for an open side)
  // is surely beyond: the nearest of them is, with a lepton and a millionth more to spare for
  // the rounding of the spot test.
  bool rect(double lo_x, double hi_x, double lo_y, double hi_y) const {
    if (!squares_) return false;
    const double gx = std::max({lo_x - ucx_, 0.0, ucx_ - hi_x});
    const double gy = std::max({lo_y - ucy_, 0.0, ucy_ - hi_y});
    const double lx = std::max(0.0, gx * 256.0 - 1.0), ly = std::max(0.0, gy * 256.0 - 1.0);
    return lx * lx + ly * ly > limit2_ * 1.000001 + 1.0;
  }

 private:
  bool on_;
  bool squares_ = false;
  double ux_, uy_;
  double ucx_ = 0, ucy_ = 0;
  double limit2_ = 0;
};

bool within(double dist, double range_cells) {
  return range_unlimited(range_cells) || dist <= range_cells * 256.0;
}

bool detected(const Unit& u, const Unit& c) {
  return u.house >= 32 || (u.house >= 0 && ((c.visible_mask >> u.house) & 1u) != 0);
}

// Whether a unit of the scan window could be a target of u at all: of a house u's house is at
// war with (at_war, by the owner the buckets hold), alive and not carried (in_play).
// valid_target asks the same first; asked before the distance, they spare the record reads and
// the square root for the many friends around a unit in an army. The war answers of u's house
// are asked once per house.
class AcquireFoes {
 public:
  AcquireFoes(const World& w, int owner, const CombatBuckets& buckets) : w_(w), owner_(owner) {
    tabled_ = owner >= 0 && owner < kTabled && ((buckets.war_rows >> owner) & 1u) != 0;
    if (tabled_)
      row_ = buckets.war[static_cast<std::size_t>(owner)];
    else
      enemy_.fill(-1);
  }
  bool at_war(int owner) {
    if (owner < 0 || owner >= kTabled) return w_.is_enemy(owner_, owner);
    if (tabled_) return ((row_ >> owner) & 1u) != 0;
    std::int8_t& e = enemy_[static_cast<std::size_t>(owner)];
    if (e < 0) e = w_.is_enemy(owner_, owner) ? 1 : 0;
    return e != 0;
  }
  // Whether a square with these houses (CombatBuckets::houses) may hold a foe.
  bool any_at_war(std::uint64_t houses) {
    if ((houses >> kOtherHouses) != 0) return true;
    if (tabled_) {
      if ((houses & row_) != 0) return true;
      houses &= ~std::uint64_t{0xFFFFFFFFu};
    }
    for (; houses != 0; houses &= houses - 1)
      if (at_war(std::countr_zero(houses))) return true;
    return false;
  }
  static bool in_play(const Unit& t) { return t.alive_not_dying() && t.carrier < 0; }
  // The words of buckets.foe_columns for the owner's squares, nullptr when it has none.
  const std::uint64_t* foe_columns(const CombatBuckets& buckets) const {
    const std::size_t rows = static_cast<std::size_t>(buckets.bh);
    if (!tabled_ || buckets.foe_columns.size() != 32 * rows) return nullptr;
    return buckets.foe_columns.data() + static_cast<std::size_t>(owner_) * rows;
  }

 private:
  static constexpr int kTabled = 32;
  const World& w_;
  int owner_;
  std::array<std::int8_t, kTabled> enemy_{};
  bool tabled_ = false;
  std::uint32_t row_ = 0;
};

// The weapon slot u would use on candidate c, -1 when c is no candidate. The checks shared by
// both regimes beyond those of a valid target: disguise, detection, legality, psionics.
int unit_candidate_slot(const World& w, const std::vector<Unit>& units, const Unit& u, int i,
                        int c) {
  if (c == i || !valid_target(units, w, u, c)) return -1;
  const Unit& t = units[static_cast<std::size_t>(c)];
  if (!u.detects_disguise && w.disguise_fools(u.house, t)) return -1;
  if (!detected(u, t) || !w.legal_threat_unit(u.house, t)) return -1;
  if (u.mind_control && t.tgt.tgt_type.immune_to_psionics) return -1;
  return unit_weapon_for_unit(u, t);
}

// The weapon slot u would use on building b, -1 when b is no candidate.
int building_candidate_slot(const World& w, const Unit& u, const Building& b) {
  if (!b.alive || b.state == kBuildingDestroyed) return -1;
  const auto& types = w.building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return -1;
  const bool armed = types[static_cast<std::size_t>(b.type)].armed;
  if (!armed && !(w.ai_enabled(u.house) && w.crush_rules_.threat_targeting)) return -1;
  if (!w.is_enemy(u.house, b.house) || !w.legal_threat_building(u.house, b)) return -1;
  if (!w.object_visible_at(u.house, b.cell_x, b.cell_y)) return -1;
  const bool on_water = w.an_victim_naval_cell(b.cell_x + b.width / 2, b.cell_y + b.height / 2);
  return unit_weapon_for_building(u, b.armor, b.bomb_frame >= 0, on_water);
}

// Distance to the nearest foundation cell corner; the first of equal cells wins.
double foundation_dist(const Unit& u, const Building& b) {
  double best = kFar;
  for (int y = b.cell_y; y < b.cell_y + b.height; ++y)
    for (int x = b.cell_x; x < b.cell_x + b.width; ++x) {
      const double d = lepton_dist(u, x, y);
      if (d < best) best = d;
    }
  return best;
}

// How far, in cells, the farthest of u's two weapon slots reaches: no candidate beyond it can
// pass a range check of either slot. Negative when a slot reaches without limit (or a range is
// no number), so that no candidate may be left out on distance alone.
// The same from the ranges of slot 0 (a) and slot 1 (b).
double slot_reach_bound_of(double a, double b) {
  if (range_unlimited(a) || range_unlimited(b) || !(a >= b || b >= a)) return -1;
  return std::max(a, b);
}

double slot_reach_bound(const Unit& u) {
  return slot_reach_bound_of(slot_range(u, 0), slot_range(u, 1));
}

// True when building b lies so far beyond `bound` cells that no foundation cell corner can be
// within it. The margin of a cell covers the table square root's error many times over.
bool building_beyond(const Unit& u, const Building& b, double bound) {
  if (bound < 0 || bound > 4000) return false;
  const double dx = std::max({b.cell_x - u.pos_x, 0.0, u.pos_x - (b.cell_x + b.width - 1)});
  const double dy = std::max({b.cell_y - u.pos_y, 0.0, u.pos_y - (b.cell_y + b.height - 1)});
  return std::max(dx, dy) > bound + 1.0;
}

// Visits, in ascending index order, every structure some foundation cell corner of which may
// lie within `bound` cells of u: all but those building_beyond leaves out.
template <class Visit>
void scan_buildings(const CombatBuckets& buckets, const std::vector<Building>& buildings,
                    const Unit& u, double bound, Visit visit) {
  const bool indexed = !buckets.building_lists.empty() &&
                       buckets.building_count == buildings.size() && bound >= 0 &&
                       bound <= 4000 && std::isfinite(u.pos_x) && std::isfinite(u.pos_y);
  if (!indexed) {
    for (std::size_t k = 0; k < buildings.size(); ++k)
      if (!building_beyond(u, buildings[k], bound)) visit(k);
    return;
  }
  const double s = bound + 1.0;
  const int c0 = bucket_of(u.pos_x - s, buckets.bw), c1 = bucket_of(u.pos_x + s, buckets.bw);
  const int r0 = bucket_of(u.pos_y - s, buckets.bh), r1 = bucket_of(u.pos_y + s, buckets.bh);
  const std::size_t corners = static_cast<std::size_t>(buckets.bw) + 1;
  if (buckets.building_filled.size() == corners * (static_cast<std::size_t>(buckets.bh) + 1)) {
    auto filled = [&](int r, int c) {
      return buckets.building_filled[static_cast<std::size_t>(r) * corners +
                                     static_cast<std::size_t>(c)];
    };
    if (filled(r1 + 1, c1 + 1) - filled(r0, c1 + 1) - filled(r1 + 1, c0) + filled(r0, c0) == 0)
      return;
  }
  thread_local std::vector<std::int32_t> near;
  near.clear();
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      const auto& list = buckets.building_lists[static_cast<std::size_t>(r) *
                                                    static_cast<std::size_t>(buckets.bw) +
                                                static_cast<std::size_t>(c)];
      near.insert(near.end(), list.begin(), list.end());
    }
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  for (const std::int32_t k : near) {
    const std::size_t i = static_cast<std::size_t>(k);
    if (!building_beyond(u, buildings[i], bound)) visit(i);
  }
}

// Visits the units of the buckets within s cells of u, rows then columns ascending, each with
// its owner and its spot (from the buckets when they have them, else from its record).
// Squares without a house foes is at war with are passed over: the visit would turn all their
// units away.
// Squares whose every spot `beyond` turns away are passed over as well: a square's spots lie
// within its eight cells, its outer side open at the map's edge, unless it is wild. Within a
// square that is not wild, so are the units of an owner foes is not at war with or whose box
// `beyond` turns away: the visit would turn each of them away.
template <class Visit>
void scan_window(const CombatBuckets& buckets, const std::vector<Unit>& units, const Unit& u,
                 double s, AcquireFoes& foes, const SurelyBeyond& beyond, Visit visit) {
  const int c0 = bucket_of(u.pos_x - s, buckets.bw), c1 = bucket_of(u.pos_x + s, buckets.bw);
  const int r0 = bucket_of(u.pos_y - s, buckets.bh), r1 = bucket_of(u.pos_y + s, buckets.bh);
  const bool owned = buckets.owners.size() == buckets.lists.size();
  const bool housed = buckets.houses.size() == buckets.lists.size();
  const bool placed = buckets.spots.size() == buckets.lists.size();
  const bool tame = placed && buckets.wild.size() == buckets.lists.size();
  const bool boxed = tame && owned && buckets.owner_boxes.size() == buckets.lists.size();
  constexpr double kOpen = std::numeric_limits<double>::infinity();
  auto square = [&](int r, int c) {
    const std::size_t at =
        static_cast<std::size_t>(r) * static_cast<std::size_t>(buckets.bw) +
        static_cast<std::size_t>(c);
    if (housed && !foes.any_at_war(buckets.houses[at])) return;
    if (tame && buckets.wild[at] == 0 &&
        beyond.rect(c == 0 ? -kOpen : 8.0 * c, c == buckets.bw - 1 ? kOpen : 8.0 * (c + 1),
                    r == 0 ? -kOpen : 8.0 * r, r == buckets.bh - 1 ? kOpen : 8.0 * (r + 1)))
      return;
    const std::vector<std::int32_t>& list = buckets.lists[at];
    const std::vector<std::int32_t>* owners =
        owned && buckets.owners[at].size() == list.size() ? &buckets.owners[at] : nullptr;
    const std::vector<std::array<double, 2>>* spots =
        placed && buckets.spots[at].size() == list.size() ? &buckets.spots[at] : nullptr;
    // The owners whose units the visit may keep: at war and not wholly out of reach. Bit h
    // for an owner h below 63; any other owner is always kept.
    std::uint64_t kept = ~std::uint64_t{0};
    if (boxed && owners != nullptr && spots != nullptr && buckets.wild[at] == 0) {
      kept = 0;
      for (const CombatBuckets::OwnerBox& o : buckets.owner_boxes[at]) {
        if (o.owner < 0 || o.owner >= kOtherHouses) {
          kept |= std::uint64_t{1} << kOtherHouses;
        } else if (foes.at_war(o.owner) && !beyond.rect(o.lo_x, o.hi_x, o.lo_y, o.hi_y)) {
          kept |= std::uint64_t{1} << o.owner;
        }
      }
      if (kept == 0) return;
    }
    for (std::size_t e = 0; e < list.size(); ++e) {
      const Unit& t = units[static_cast<std::size_t>(list[e])];
      const int owner = owners != nullptr ? (*owners)[e] : t.house;
      if (((kept >> (owner >= 0 && owner < kOtherHouses ? owner : kOtherHouses)) & 1u) == 0)
        continue;
      if (spots != nullptr)
        visit(list[e], owner, (*spots)[e][0], (*spots)[e][1]);
      else
        visit(list[e], owner, t.pos_x, t.pos_y);
    }
  };
  // The squares that may hold a foe, from the words of the owner's squares when there are
  // any: the same squares in the same order as all of the window's, less those the house
  // check above would pass over.
  const std::uint64_t* foe_columns = housed ? foes.foe_columns(buckets) : nullptr;
  if (foe_columns == nullptr) {
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) square(r, c);
    return;
  }
  if (c0 > c1) return;
  const int span = c1 - c0 + 1;
  const std::uint64_t window = (span >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << span) - 1)
                               << c0;
  for (int r = r0; r <= r1; ++r)
    for (std::uint64_t m = foe_columns[r] & window; m != 0; m &= m - 1)
      square(r, std::countr_zero(m));
}

void set_acquired(Unit& u) {
  u.attack_ordered = false;
  u.anchor_x = u.cell_x;
  u.anchor_y = u.cell_y;
}

void anchor_at_route_end(Unit& u) {
  if (u.path.empty()) return;
  u.anchor_x = u.path.back().x;
  u.anchor_y = u.path.back().y;
}

bool at_own_cell(const Unit& u, int x, int y) { return x == u.cell_x && y == u.cell_y; }

// An ordered target stays while it lives, can be seen and can be hurt.
bool ordered_target_ok(const std::vector<Unit>& units, const Unit& u, int i, int t) {
  if (t < 0 || static_cast<std::size_t>(t) >= units.size() || t == i) return false;
  const Unit& c = units[static_cast<std::size_t>(t)];
  if (!c.alive_not_dying() || c.carrier >= 0 || unlaunched_missile(c)) return false;
  if (!cloak_visible_to(u, c)) return false;
  if (unit_weapon_for_unit(u, c) >= 0) return true;
  return ability_fires(u.ability) && verses_allows(primary_verses(u), c.armor);
}

bool no_acquire(const Unit& u) {
  return u.move_ordered || u.ability.no_passive_acquire || u.air_naval.an_type.no_passive_acquire;
}

bool acquisition_allowed(const Unit& u, int m) {
  if (mission_control(m).asleep) return false;
  switch (m) {
    case kMissionGuard:
    case kMissionAreaGuard:
    case kMissionSticky:
    case kMissionAttackMove:
      return true;
    case kMissionMove:
    case kMissionHarvest:
      return u.tgt.tgt_type.opportunity_fire || u.tgt.team_opportunity_fire;
    default:
      return false;
  }
}

bool range_checked_mission(int m) {
  return m == kMissionMove || m == kMissionGuard || m == kMissionSticky ||
         m == kMissionHarvest || m == kMissionAttackMove;
}

// Step T2's failure: drop the target and take up a pending return.
void drop_failed_target(Unit& u, int i, bool moving, std::vector<MoveRequest>& moves) {
  if (!u.attack_ordered && moving && !u.tgt.guard_chase) {
    u.target_unit = -1;
    if (!u.tgt.override_active) anchor_at_route_end(u);
  } else {
    u.target_unit = -1;
    u.attack_ordered = false;
    u.tgt.guard_chase = false;
  }
  if (!u.tgt.override_active) return;
  u.tgt.override_active = false;
  u.tgt.area_guard = u.tgt.resume_area_guard;
  if (u.tgt.resume_cell.x >= 0 && !at_own_cell(u, u.tgt.resume_cell.x, u.tgt.resume_cell.y))
    moves.push_back({i, u.tgt.resume_cell.x, u.tgt.resume_cell.y, 0});
  u.tgt.resume_cell.x = -1;
  u.tgt.resume_cell.y = -1;
}

// Step T4.6 and T4.7: the candidates of a threat scan, units first.
std::vector<Cand> threat_candidates(const World& w, const std::vector<Unit>& units,
                                    const std::vector<Building>& buildings, const Unit& u,
                                    int i, int m, double radius, const CombatBuckets& buckets) {
  std::vector<Cand> cands;
  const bool own_range = m == kMissionSticky || u.flier || deployed_in_place(u);
  const double bound = slot_reach_bound(u);
  AcquireFoes foes(w, u.house, buckets);
  const SurelyBeyond beyond(u, own_range ? bound : radius);
  scan_window(buckets, units, u, std::max(radius, weapon_reach(u)) + 1.0, foes, beyond,
              [&](int c, int owner, double x, double y) {
    if (!foes.at_war(owner)) return;
    if (beyond(x, y)) return;
    const Unit& t = units[static_cast<std::size_t>(c)];
    if (!AcquireFoes::in_play(t)) return;
    const double d = lepton_dist(u, x, y);
    if (!own_range && !(d <= radius * 256.0)) return;
    if (own_range && bound >= 0 && d > bound * 256.0) return;
    const int s = unit_candidate_slot(w, units, u, i, c);
    if (s < 0) return;
    if (!(slot_verses(u, s, t.armor) > 0.02)) return;
    if (own_range && !within(d, slot_range(u, s))) return;
    cands.push_back({d, 0, c, -1});
  });
  if (ability_fires(u.ability) || u.ability.c4) return cands;
  scan_buildings(buckets, buildings, u, bound, [&](std::size_t k) {
    const Building& b = buildings[k];
    const int s = building_candidate_slot(w, u, b);
    if (s < 0 || !(slot_verses(u, s, b.armor) > 0.02)) return;
    const double d = foundation_dist(u, b);
    if (within(d, slot_range(u, s))) cands.push_back({d, 0, -1, static_cast<std::int32_t>(k)});
  });
  return cands;
}

// Step T4.9: take the pick.
AcquireOutcome take_pick(Unit& u, int m, const Cand& pick) {
  if (pick.building >= 0)
    u.target_building = pick.building;
  else
    u.target_unit = pick.unit;
  set_acquired(u);
  if (m == kMissionAreaGuard) {
    u.tgt.guard_cell.x = u.cell_x;
    u.tgt.guard_cell.y = u.cell_y;
  }
  if (unit_moving(u)) {
    if (m == kMissionAttackMove)
      u.path.resize(static_cast<std::size_t>(u.path_step) + 1);
    else
      u.tgt.guard_chase = true;
  }
  return pick.building >= 0 ? AcquireOutcome::EndTurn : AcquireOutcome::AttackUnit;
}

// Step T5: idle moves of a unit at rest that found nothing.
void idle_moves(Unit& u, int i, int m, bool allowed, std::vector<MoveRequest>& moves) {
  if (unit_moving(u)) return;
  UnitTgt& g = u.tgt;
  if (m == kMissionAttackMove) {
    if (g.attack_move_cell.x < 0 || at_own_cell(u, g.attack_move_cell.x, g.attack_move_cell.y)) {
      g.mission = kMissionNone;
      g.attack_move_cell.x = -1;
      g.attack_move_cell.y = -1;
    } else if (g.scan_delay > 0) {
      moves.push_back({i, g.attack_move_cell.x, g.attack_move_cell.y, 0});
    }
  } else if (m == kMissionAreaGuard && allowed && g.guard_cell.x >= 0 && g.scan_delay > 0 &&
             !at_own_cell(u, g.guard_cell.x, g.guard_cell.y)) {
    moves.push_back({i, g.guard_cell.x, g.guard_cell.y, 0});
  }
}

AcquireOutcome threat_regime(const World& w, std::vector<Unit>& units,
                             const std::vector<Building>& buildings, int i,
                             const CombatBuckets& buckets, ProjRng* rng,
                             std::vector<MoveRequest>& moves) {
  Unit& u = units[static_cast<std::size_t>(i)];
  if (u.tgt.scan_delay > 0) --u.tgt.scan_delay;
  if (u.tgt.guard_chase && !unit_moving(u)) u.tgt.guard_chase = false;
  if (u.target_unit != -1) {
    const bool ok = u.attack_ordered ? ordered_target_ok(units, u, i, u.target_unit)
                                     : valid_target(units, w, u, u.target_unit);
    if (!ok) drop_failed_target(u, i, unit_moving(u), moves);
  }
  const int m = w.unit_mission(i);
  if (u.target_unit != -1) {
    const bool rechecked = !u.attack_ordered && u.tgt.scan_delay < 1 &&
                           (range_checked_mission(m) || u.tgt.guard_chase);
    if (!rechecked ||
        unit_in_weapon_range(w, u, units[static_cast<std::size_t>(u.target_unit)]))
      return AcquireOutcome::AttackUnit;
    u.target_unit = -1;
    u.tgt.guard_chase = false;
  }
  if (u.target_building >= 0 || no_acquire(u)) return AcquireOutcome::EndTurn;
  const bool allowed = acquisition_allowed(u, m);
  const bool scans = allowed && (u.damage >= 1 || secondary_view(u).present);
  if (scans && u.tgt.scan_delay <= 0) {
    const int delay = m == kMissionAreaGuard ? w.w7_rules_.guard_area_targeting_delay
                                             : w.w7_rules_.normal_targeting_delay;
    u.tgt.scan_delay = delay + (rng != nullptr ? rng->random(0, 2) : 0);
    const double radius = acquire_radius(u);
    std::vector<Cand> cands =
        threat_candidates(w, units, buildings, u, i, m, radius, buckets);
    const int pick = w7_greatest_threat(w, u, i, units, buildings, radius, cands);
    if (pick >= 0) return take_pick(u, m, cands[static_cast<std::size_t>(pick)]);
  }
  idle_moves(u, i, m, allowed, moves);
  return AcquireOutcome::EndTurn;
}

// A foe within reach of the nearest regime's scan: its distance in leptons and its index.
struct NearCand {
  double dist;
  std::int32_t unit;
};

// The nearest of the foes found that is a candidate of u, the lower index among equals; -1 for
// none. `unordered`: some distance is no number, so that the foes are weighed in the order
// found, as one pass over them weighs them. `slot`: the weapon slot u would use on the one
// found.
int nearest_candidate(const World& w, const std::vector<Unit>& units, const Unit& u, int i,
                      bool own_range, std::vector<NearCand>& near, bool unordered, int& slot) {
  // The candidate's weapon slot, -1 when it does not pass.
  auto passes = [&](const NearCand& n) {
    const int s = unit_candidate_slot(w, units, u, i, n.unit);
    return s >= 0 && (!own_range || within(n.dist, slot_range(u, s))) ? s : -1;
  };
  int best = -1;
  if (unordered) {
    double best_d = kFar;
    for (const NearCand& n : near) {
      const int s = passes(n);
      if (s < 0) continue;
      if (best < 0 || n.dist < best_d || (n.dist == best_d && n.unit < best)) {
        best = n.unit;
        best_d = n.dist;
        slot = s;
      }
    }
    return best;
  }
  std::sort(near.begin(), near.end(), [](const NearCand& a, const NearCand& b) {
    return a.dist != b.dist ? a.dist < b.dist : a.unit < b.unit;
  });
  for (const NearCand& n : near) {
    const int s = passes(n);
    if (s >= 0) {
      slot = s;
      return n.unit;
    }
  }
  return -1;
}

AcquireOutcome nearest_regime(const World& w, std::vector<Unit>& units,
                              const std::vector<Building>& buildings, int i,
                              const CombatBuckets& buckets, int& slot) {
  Unit& u = units[static_cast<std::size_t>(i)];
  if (u.target_unit != -1) {
    const int kept = valid_target_slot(units, w, u, u.target_unit);
    if (kept >= 0) {
      slot = kept;
      return AcquireOutcome::AttackUnit;
    }
    const bool ordered = u.attack_ordered;
    u.target_unit = -1;
    u.attack_ordered = false;
    if (!ordered && unit_moving(u)) {
      anchor_at_route_end(u);
      return AcquireOutcome::EndTurn;
    }
  }
  if (unit_moving(u) || no_acquire(u)) return AcquireOutcome::EndTurn;
  // Both slots' ranges are read once: the weapon reach (the larger, secondary first), the
  // acquisition radius and the bound of the range checks are all made from them.
  const double primary = slot_range(u, 0), secondary = slot_range(u, 1);
  const double reach = std::max(secondary, primary);
  const double radius = acquire_radius_at(u, reach);
  const bool own_range = u.flier || deployed_in_place(u);
  const double bound = slot_reach_bound_of(primary, secondary);
  AcquireFoes foes(w, u.house, buckets);
  // The foes in reach, by distance; the nearest that is a candidate wins, the lower index
  // among equals. The candidate checks read much of a record, so they are asked nearest
  // first and only until one passes.
  thread_local std::vector<NearCand> near;
  near.clear();
  bool unordered = false;
  const SurelyBeyond beyond(u, own_range ? bound : radius);
  scan_window(buckets, units, u, std::max(radius, reach) + 1.0, foes, beyond,
              [&](int c, int owner, double x, double y) {
    if (!foes.at_war(owner)) return;
    if (beyond(x, y)) return;
    if (!AcquireFoes::in_play(units[static_cast<std::size_t>(c)])) return;
    const double d = lepton_dist(u, x, y);
    if (!own_range && !(d <= radius * 256.0)) return;
    if (own_range && bound >= 0 && d > bound * 256.0) return;
    unordered = unordered || std::isnan(d);
    near.push_back({d, c});
  });
  int best_slot = kSlotNotChosen;
  const int best = nearest_candidate(w, units, u, i, own_range, near, unordered, best_slot);
  if (best >= 0) {
    slot = best_slot;
    u.target_unit = best;
    set_acquired(u);
    return AcquireOutcome::AttackUnit;
  }
  if (u.target_building != -1 || ability_fires(u.ability) || u.ability.c4)
    return AcquireOutcome::EndTurn;
  int pick = -1;
  double best_d = kFar;
  scan_buildings(buckets, buildings, u, bound, [&](std::size_t k) {
    const int s = building_candidate_slot(w, u, buildings[k]);
    if (s < 0) return;
    const double d = foundation_dist(u, buildings[k]);
    if (within(d, slot_range(u, s)) && (pick < 0 || d < best_d)) {
      pick = static_cast<int>(k);
      best_d = d;
    }
  });
  if (pick >= 0) {
    u.target_building = pick;
    set_acquired(u);
  }
  return AcquireOutcome::EndTurn;
}

}  // namespace

CombatBuckets build_combat_buckets(int grid_w, int grid_h, const std::vector<Unit>& units,
                                   const LiveUnits* live) {
  CombatBuckets b;
  rebuild_combat_buckets(b, grid_w, grid_h, units, live);
  return b;
}

void rebuild_combat_buckets(CombatBuckets& b, int grid_w, int grid_h,
                            const std::vector<Unit>& units, const LiveUnits* live) {
  b.bw = std::max(1, (grid_w + 7) / 8);
  b.bh = std::max(1, (grid_h + 7) / 8);
  const std::size_t n = static_cast<std::size_t>(b.bw) * static_cast<std::size_t>(b.bh);
  // The lists keep their storage from one frame to the next: only their contents are made.
  auto empty_lists = [n](auto& lists) {
    lists.resize(n);
    for (auto& list : lists) list.clear();
  };
  empty_lists(b.lists);
  empty_lists(b.owners);
  empty_lists(b.spots);
  empty_lists(b.owner_boxes);
  b.wild.assign(n, 0);
  b.houses.assign(n, 0);
  // The war table answers for the World it was read off: none until add_war_table.
  b.war_rows = 0;
  b.foe_columns.clear();
  // No structure is listed until add_building_buckets lists them.
  empty_lists(b.building_lists);
  b.building_count = 0;
  b.building_filled.clear();
  auto list = [&](std::size_t k) {
    const Unit& u = units[k];
    if (!u.alive_not_dying() || u.carrier >= 0) return;
    const int c = bucket_of(u.pos_x, b.bw), r = bucket_of(u.pos_y, b.bh);
    const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(b.bw) +
                           static_cast<std::size_t>(c);
    b.lists[at].push_back(static_cast<std::int32_t>(k));
    b.owners[at].push_back(u.house);
    b.spots[at].push_back({u.pos_x, u.pos_y});
    std::vector<CombatBuckets::OwnerBox>& boxes = b.owner_boxes[at];
    auto box = std::find_if(boxes.begin(), boxes.end(),
                            [&](const CombatBuckets::OwnerBox& o) { return o.owner == u.house; });
    if (box == boxes.end()) {
      boxes.push_back({u.house, u.pos_x, u.pos_x, u.pos_y, u.pos_y});
    } else {
      box->lo_x = std::min(box->lo_x, u.pos_x);
      box->hi_x = std::max(box->hi_x, u.pos_x);
      box->lo_y = std::min(box->lo_y, u.pos_y);
      box->hi_y = std::max(box->hi_y, u.pos_y);
    }
    if (!(std::fabs(u.pos_x) < 1e9 && std::fabs(u.pos_y) < 1e9)) b.wild[at] = 1;
    b.houses[at] |= acquire_house_bit(u.house);
  };
  // The head fetch covers what the listing reads.
  for_each_unit(live, units, [](const Unit*) {}, list);
}

void add_building_buckets(CombatBuckets& b, const std::vector<Building>& buildings) {
  b.building_lists.resize(b.lists.size());
  for (auto& list : b.building_lists) list.clear();
  b.building_count = buildings.size();
  for (std::size_t k = 0; k < buildings.size(); ++k) {
    // Without a foundation a structure is no candidate within any bounded reach.
    const Building& s = buildings[k];
    if (s.width <= 0 || s.height <= 0) continue;
    const int c0 = bucket_of(s.cell_x, b.bw), c1 = bucket_of(s.cell_x + s.width - 1, b.bw);
    const int r0 = bucket_of(s.cell_y, b.bh), r1 = bucket_of(s.cell_y + s.height - 1, b.bh);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        b.building_lists[static_cast<std::size_t>(r) * static_cast<std::size_t>(b.bw) +
                         static_cast<std::size_t>(c)]
            .push_back(static_cast<std::int32_t>(k));
  }
  b.building_filled.clear();
  const std::size_t corners = static_cast<std::size_t>(b.bw) + 1;
  if (b.building_lists.size() != (corners - 1) * static_cast<std::size_t>(b.bh)) return;
  b.building_filled.assign(corners * (static_cast<std::size_t>(b.bh) + 1), 0);
  for (std::size_t r = 0; r < static_cast<std::size_t>(b.bh); ++r)
    for (std::size_t c = 0; c < static_cast<std::size_t>(b.bw); ++c)
      b.building_filled[(r + 1) * corners + c + 1] =
          b.building_filled[r * corners + c + 1] + b.building_filled[(r + 1) * corners + c] -
          b.building_filled[r * corners + c] +
          (b.building_lists[r * static_cast<std::size_t>(b.bw) + c].empty() ? 0 : 1);
}

namespace {

// Fills b.foe_columns from b.houses and b.war for the houses of b.war_rows.
void add_foe_columns(CombatBuckets& b) {
  b.foe_columns.clear();
  const std::size_t rows = static_cast<std::size_t>(b.bh);
  if (b.bw > 64 || b.houses.size() != static_cast<std::size_t>(b.bw) * rows) return;
  b.foe_columns.assign(32 * rows, 0);
  for (std::size_t a = 0; a < 32; ++a) {
    if (((b.war_rows >> a) & 1u) == 0) continue;
    // Bits from 32 on stand for owners the table does not answer for: such a square may.
    const std::uint64_t foes = b.war[a] | ~std::uint64_t{0xFFFFFFFFu};
    for (std::size_t r = 0; r < rows; ++r) {
      std::uint64_t word = 0;
      const std::uint64_t* row = b.houses.data() + r * static_cast<std::size_t>(b.bw);
      for (int c = 0; c < b.bw; ++c)
        if ((row[c] & foes) != 0) word |= std::uint64_t{1} << c;
      b.foe_columns[a * rows + r] = word;
    }
  }
}

}  // namespace

void add_war_table(CombatBuckets& b, const World& w) {
  std::uint64_t listed = 0;
  for (const std::uint64_t h : b.houses) listed |= h;
  b.war.fill(0);
  b.war_rows = static_cast<std::uint32_t>(listed);
  for (int a = 0; a < 32; ++a) {
    if (((b.war_rows >> a) & 1u) == 0) continue;
    std::uint32_t row = 0;
    for (int h = 0; h < 32; ++h)
      if (w.is_enemy(a, h)) row |= 1u << h;
    b.war[static_cast<std::size_t>(a)] = row;
  }
  add_foe_columns(b);
}

int w7_greatest_threat(const World& w, const Unit& u, int i, const std::vector<Unit>& units,
                       const std::vector<Building>& buildings, double radius,
                       std::vector<Cand>& cands) {
  if (cands.empty()) return -1;
  const double full = radius * 256.0;
  auto any_within = [&](double limit) {
    return std::any_of(cands.begin(), cands.end(), [limit](const Cand& c) { return c.dist <= limit; });
  };
  double limit = kFar;
  if (any_within(full * 0.25))
    limit = full * 0.25;
  else if (any_within(full * 0.5))
    limit = full * 0.5;
  int best = -1;
  for (std::size_t k = 0; k < cands.size(); ++k) {
    Cand& c = cands[k];
    if (!(c.dist <= limit)) continue;
    c.threat = c.building >= 0
                   ? threat_value_building(w, u, buildings[static_cast<std::size_t>(c.building)])
                   : threat_value_unit(w, u, i, units[static_cast<std::size_t>(c.unit)]);
    if (best < 0 || c.threat > cands[static_cast<std::size_t>(best)].threat)
      best = static_cast<int>(k);
  }
  return best;
}

AcquireOutcome acquire_target(const World& w, std::vector<Unit>& units,
                              const std::vector<Building>& buildings, int i,
                              const CombatBuckets& buckets, ProjRng* rng,
                              std::vector<MoveRequest>& moves, int* slot) {
  int chosen = kSlotNotChosen;
  AcquireOutcome outcome = AcquireOutcome::EndTurn;
  if (i >= 0 && static_cast<std::size_t>(i) < units.size())
    outcome = w.w7_rules_.enabled ? threat_regime(w, units, buildings, i, buckets, rng, moves)
                                  : nearest_regime(w, units, buildings, i, buckets, chosen);
  if (slot != nullptr) *slot = outcome == AcquireOutcome::AttackUnit ? chosen : kSlotNotChosen;
  return outcome;
}

}  // namespace qv7engine
