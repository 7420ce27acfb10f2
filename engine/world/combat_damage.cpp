// The area hit: units in the spread rings in ring order, then the wall overlays of the ring
// cells, then the buildings cell by cell.
#include "engine/world/combat_damage.h"

#include <algorithm>
#include <cmath>

#include "engine/world/area_unit_squares.h"
#include "engine/world/combat_target.h"
#include "engine/world/om.h"
#include "engine/world/walls.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Cells are centred on multiples of 256 leptons, so half a cell is added before dividing.
constexpr int kHalfCell = kLeptonsPerCell / 2;
// An impact this far above the ground of a high-bridge cell is on the deck.
constexpr int kDeckImpactAbove = 208;

// floor((v + 128) / 256), in 64 bits so that no lepton value overflows.
int cell_of(std::int64_t leptons) {
  const std::int64_t v = leptons + kHalfCell;
  const std::int64_t q = v / kLeptonsPerCell;
  // Division truncates towards zero, so negative remainders need one less: -200 + 128 = -72 gives
  // quotient 0 and cell -1.
  return static_cast<int>(v % kLeptonsPerCell != 0 && v < 0 ? q - 1 : q);
}

// Squares summed in double: exact for every distance on a map, and no overflow for any input.
int floor_dist(std::int64_t dx, std::int64_t dy, std::int64_t dz) {
  const double fx = static_cast<double>(dx);
  const double fy = static_cast<double>(dy);
  const double fz = static_cast<double>(dz);
  return static_cast<int>(om::ftol(om::sqrt(fx * fx + fy * fy + fz * fz)));
}
// Widens before a subtraction, so that the difference of two ints cannot overflow.
std::int64_t wide(int v) { return v; }

bool far_on_axis(double lepton, int impact, double slack) {
  constexpr double kSafe = 4.0e18;  // well inside the range that truncation keeps
  // A NaN fails the comparisons and counts as not far, which leaves the decision to the full test.
  return lepton > -kSafe && lepton < kSafe && std::fabs(lepton - impact) > slack;
}

bool protected_building(const Building& b) { return b.invulnerable_frames > 0; }

// A unit found in reach: entry is its place in the ring order and the sort key, distance the value
// used for the falloff.
struct AreaHit {
  int entry;
  int unit;
  int distance;
};

}  // namespace

void mark_bound_hit(Unit& v, const Unit& s, int origin) {
  if (v.parasite < 0) return;
  if (s.w6.parasite_hitter != 0) v.w6.parasite_hit = 1;
  // The raw weapon damage is kept, before armour or prone scaling. A shot without a unit origin
  // (-1) counts as coming from someone else.
  if (origin != v.parasite) v.w7.parasite_damage = std::max(v.w7.parasite_damage, s.damage);
}

int unit_receive_damage(const Unit& v, int damage) {
  // Without vet_armed the damage passes through unchanged.
  if (!v.vet.vet_armed) return damage;
  const bool stronger =
      has_ability(v.vet.veterancy, v.vet.vet_abilities, v.vet.elite_abilities, Ability::Stronger);
  return receive_damage(damage, v.vet.crate_armor, stronger, v.vet.vet_armor);
}

void kill_unit_by_hit(std::vector<Unit>& units, Occupancy& occ, int victim, int killer,
                      int inf_death) {
  Unit& v = units[static_cast<std::size_t>(victim)];
  v.anim.death_kind = inf_death;
  v.death_clock = 0;
  v.vet.killer = killer;
  occ.release_all_of(victim, -1, -1);
  v.target_unit = -1;
  v.target_building = -1;
  // An empty path with step 0 is what unit_at_rest reads as resting.
  v.path.clear();
  v.path_step = 0;
}

void destroy_hit_building(std::vector<Unit>& units, std::vector<Building>& buildings,
                          int building, int killer) {
  Building& b = buildings[static_cast<std::size_t>(building)];
  b.killer = killer;
  kill_building(b);
  for (Unit& u : units) {
    if (u.target_building != building) continue;
    u.target_building = -1;
    // Cleared along with the target, or a building acquired later would be pursued as if ordered.
    u.attack_ordered = false;
  }
}

std::int64_t damage_area(World& world, std::vector<Unit>& units, std::vector<Building>& buildings,
                         Occupancy& occ, const Unit& shooter, int si, int sb, int x, int y, int z,
                         const DamageFilter& filter) {
  // Zero damage ends here, before bound units are marked or walls are touched.
  if (shooter.damage == 0) return pack_damage_result(0, -1);
  const Unit& s = shooter;
  const int s_owner = s.house;
  const int s_damage = s.damage;
  const bool has_origin = si >= 0 || sb >= 0;
  // Two limits apply: a spread of 1.5 reaches 384 leptons, while the ring count comes from the
  // spread truncated to 1.
  const int reach = static_cast<int>(om::ftol(static_cast<float>(s.cell_spread) * 256.0f));
  const int entries = spread_ring_count(static_cast<int>(om::ftol(s.cell_spread)));

  const int cx = cell_of(x);
  const int cy = cell_of(y);
  const int ground = world.cell_level(cx, cy) * kLeptonsPerLevel;
  // The comparison is strict: an impact exactly 208 above the ground still counts as below the
  // deck.
  const bool on_deck = world.high_bridge_cell(cx, cy) && !world.high_bridge_destroyed(cx, cy) &&
                       ground + kDeckImpactAbove < z;

  const double reach_slack = static_cast<double>(reach) + 2.0;
  std::vector<AreaHit> hits;
  const int n_units = static_cast<int>(units.size());
  // Gathers without dealing damage, so the set of victims is fixed before the first hit changes
  // anything.
  auto consider = [&](int j) {
    if (j == si) return;
    const Unit& u = units[static_cast<std::size_t>(j)];
    // Beyond the reach along one axis is beyond it in space: skipped before the rest of the
    // record is read. The slack covers the truncation of the lepton position; a position that
    // truncation would turn into 0 goes the long way.
    if (far_on_axis(256.0 * u.pos_x + u.offset_x, x, reach_slack) ||
        far_on_axis(256.0 * u.pos_y + u.offset_y, y, reach_slack))
      return;
    if (!u.alive_not_dying() || u.carrier >= 0) return;
    int entry = 0;
    const bool flier = unit_airborne(u);
    if (flier) {
      // An impact at or below ground level spares airborne units. Above it they skip the ring test
      // and keep entry 0, so they sort with the first ring entry.
      if (z <= ground) return;
    } else {
      // Units on the deck and units under it are not hit by the same impact.
      if ((u.on_deck != 0) != on_deck) return;
      entry = spread_ring_entry(cell_of(unit_lept_x(u)) - cx, cell_of(unit_lept_y(u)) - cy);
      if (entry < 0 || entry >= entries) return;
    }
    const int d = floor_dist(wide(unit_lept_x(u)) - x, wide(unit_lept_y(u)) - y,
                             wide(u.height_leptons()) - z);
    if (d > reach) return;
    // The full distance decides whether a flier is in reach, but half of it sets the falloff: 200
    // leptons count as 100.
    hits.push_back({entry, j, flier ? d / 2 : d});
  };
  // Within a pass that lists the units by square, only those of the squares around the
  // impact can pass the axis test; the rest are never read.
  thread_local std::vector<std::int32_t> near;
  const AreaUnitSquares* squares = area_unit_squares();
  if (squares != nullptr && squares->covers(units) && squares->near(x, y, reach_slack, near)) {
    for (const std::int32_t j : near) consider(j);
  } else {
    for (int j = 0; j < n_units; ++j) consider(j);
  }
  // Stable, so units with the same ring entry keep the order in which they were considered.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const AreaHit& a, const AreaHit& b) { return a.entry < b.entry; });

  const DamageFeed& feed = damage_feed();
  std::vector<HitRec>* log = hit_log();
  std::int64_t total = 0;
  int first_unit = -1;
  for (const AreaHit& h : hits) {
    Unit& v = units[static_cast<std::size_t>(h.unit)];
    if (!v.alive_not_dying()) continue;
    // A shot without an origin has no side to spare, so it hits everyone in reach.
    const bool hit = s.affects_allies || !has_origin ||
                     (v.house != s_owner && !world.are_allied(s_owner, v.house));
    if (!hit) continue;
    // Comes before the protection test, so a protected victim is still marked. Unlike in
    // deliver_hit_from, such a victim does not answer the attack here.
    mark_bound_hit(v, s, si);
    if (unit_hit_protected(v)) continue;
    int d = unit_receive_damage(v, s_damage);
    d = inf_prone_damage(v.anim, d, s.prone_factor);
    // Damage is raised to at least 1 before the verses and falloff, which may still bring it down
    // to 0. A victim that loses nothing is nevertheless logged or made to answer below.
    d = modify_damage(std::max(d, 1), s.verses, v.armor, s.cell_spread, s.percent_at_max,
                      h.distance);
    if (d > 0) {
      v.strength -= d;
      if (s_owner >= 0) feed.tell(false, h.unit, s_owner, d);
      total += d;
      // The lowest index, not the first in ring order: hits on 7 and then 3 give 3.
      if (first_unit < 0 || h.unit < first_unit) first_unit = h.unit;
      inf_on_hit(v.anim, has_origin, unit_health_fraction(v));
    }
    if (log != nullptr) {
      if (has_origin) {
        const bool from_unit = si >= 0 && si < n_units;
        // The attacker's cell when a unit fired, otherwise the cell of the impact.
        const int ax = from_unit ? units[static_cast<std::size_t>(si)].cell_x : cx;
        const int ay = from_unit ? units[static_cast<std::size_t>(si)].cell_y : cy;
        log->push_back({h.unit, false, si, sb, s_owner, ax, ay, s.disguised, false});
      }
    } else if (world.is_enemy(v.house, s_owner)) {
      take_attacker_as_target(v, s, si, sb);
    }
    // Done last, because dying clears the target that take_attacker_as_target may just have set.
    if (v.strength < 1) kill_unit_by_hit(units, occ, h.unit, si, s.inf_death);
  }

  if (!world.wall_ov_type_.empty()) {
    for (int k = 0; k < entries; ++k) {
      int dx = 0, dy = 0;
      spread_ring_offset(k, dx, dy);
      // Walls take the weapon damage without falloff. They draw from the world's combat stream, so
      // the ring order affects the outcome.
      world.w6_overlay_wall_hit(cx + dx, cy + dy, s.w6.wall_flags, s_damage);
    }
  }

  const auto& types = world.building_types();
  const int n_buildings = static_cast<int>(buildings.size());
  for (int bi = 0; bi < n_buildings; ++bi) {
    if (bi == sb) continue;
    Building& b = buildings[static_cast<std::size_t>(bi)];
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    // Quick reject: a foundation wholly beyond the outermost ring.
    if (b.cell_x > cx + kRingLast || b.cell_y > cy + kRingLast ||
        b.cell_x + b.width - 1 < cx - kRingLast || b.cell_y + b.height - 1 < cy - kRingLast)
      continue;
    const bool wall = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
                      types[static_cast<std::size_t>(b.type)].damage_levels > 0;
    if (wall) {
      // A wall is tested by its own cell alone, and is handled before the alliance,
      // invulnerability and filter checks, none of which apply to it here.
      const int e = spread_ring_entry(b.cell_x - cx, b.cell_y - cy);
      if (e >= 0 && e < entries)
        w6_wall_building_hit(world, units, buildings, bi, s.w6.wall_flags, s_damage);
      continue;
    }
    if (has_origin && !s.affects_allies &&
        (b.house == s_owner || world.are_allied(s_owner, b.house)))
      continue;
    if (protected_building(b)) continue;
    // Each foundation cell within the rings and reach takes its own hit, so a 3 by 2 building
    // wholly inside is damaged six times.
    for (int row = 0; row < b.height; ++row) {
      for (int col = 0; col < b.width; ++col) {
        // Stops further hits once an earlier cell's hit has destroyed the building; the remaining
        // rows break here too.
        if (!b.alive || b.state == kBuildingDestroyed) break;
        const int bx = b.cell_x + col;
        const int by = b.cell_y + row;
        const int e = spread_ring_entry(bx - cx, by - cy);
        if (e < 0 || e >= entries) continue;
        const int level_z = world.cell_level(bx, by) * kLeptonsPerLevel;
        int o = floor_dist(wide(bx) * kLeptonsPerCell - x, wide(by) * kLeptonsPerCell - y,
                           wide(level_z) - z);
        // In the impact cell the sideways offset is dropped for impacts up to 208 above its level,
        // giving full closeness. Higher up, 208 is taken off: 300 straight above counts as 92.
        if (bx == cx && by == cy)
          o = wide(z) - level_z > kDeckImpactAbove ? o - kDeckImpactAbove : 0;
        if (o > reach) continue;
        int d = s_damage;
        if (b.veterancy_tracked) d = receive_damage(d, b.armor_factor, false, 1.0);
        // Unlike a unit, a building loses at least 1 for each cell hit, even when verses or
        // falloff give 0.
        d = std::max(1, modify_damage(std::max(d, 1), s.verses, b.armor, s.cell_spread,
                                      s.percent_at_max, o));
        // A spared cell changes neither the building's strength nor the total.
        if (filter && filter(bi, d, o)) continue;
        b.strength -= d;
        if (s_owner >= 0) feed.tell(true, bi, s_owner, d);
        // Building hits are logged just for shots with a unit index.
        if (si >= 0 && log != nullptr) {
          const bool from_unit = si < n_units;
          const int ax = from_unit ? units[static_cast<std::size_t>(si)].cell_x : cx;
          const int ay = from_unit ? units[static_cast<std::size_t>(si)].cell_y : cy;
          log->push_back({bi, true, si, -1, s_owner, ax, ay, s.disguised, false});
        }
        total += d;
        if (b.strength < 1) destroy_hit_building(units, buildings, bi, si);
      }
    }
  }
  // The total includes building damage, while the index half refers to units alone.
  return pack_damage_result(static_cast<int>(total), first_unit);
}

}  // namespace qv7engine
