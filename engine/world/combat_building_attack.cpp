// A unit against a structure: firing when in reach, otherwise dropping an acquired target or
// walking an ordered one to a stand-off cell (or up to the foundation).
#include <cstdint>
#include <limits>

#include "engine/world/building_lookup.h"
#include "engine/world/cell_distance.h"
#include "engine/world/combat_damage.h"
#include "engine/world/combat_rearm.h"
#include "engine/world/combat_step_parts.h"
#include "engine/world/combat_target.h"
#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Built once per call of attack_building_target by aim_at, then passed unchanged to the reach
// test, the firing and the movement, so all of them judge the same point. x, y and z are the
// lepton point that ranges and hits use; nearest is the cell for turning and walking.
struct Aim {
  Cellxy nearest;  // foundation cell nearest to the unit
  std::int32_t x = 0, y = 0, z = 0;
  std::int32_t slack = 0;
  // A plain distance in leptons, not a square, with slack already added. It is read just for units
  // with ability.c4.
  std::int64_t ability_reach = 0;  // r2
};


// Both fields go together, so that a target acquired later is not taken for an ordered one and
// walked to.
void drop_building(Unit& u) {
  u.target_building = -1;
  u.attack_ordered = false;
}


// Smallest distance from a lepton point to the corners of the foundation cells; the first
// of equal cells wins.
double foundation_distance_from(const Building& b, double fx, double fy, Cellxy* nearest) {
  // With no foundation cells the result stays infinite and *nearest is left untouched.
  double best = std::numeric_limits<double>::infinity();
  for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const double d = cell_distance(fx, fy, c.x * 256.0, c.y * 256.0);
    if (d < best) {
      best = d;
      if (nearest != nullptr) *nearest = c;
    }
  }
  return best;
}

Aim aim_at(const World& w, const Unit& u, const Building& b) {
  Aim a;
  foundation_distance_from(b, u.pos_x * 256.0, u.pos_y * 256.0, &a.nearest);
  building_aim_lept(b, w.cell_level(b.cell_x, b.cell_y), a.x, a.y, a.z);
  // A quarter cell for each cell of width and height: a 4 by 3 building gives 7 * 64 = 448
  // leptons.
  a.slack = (b.width + b.height) * 64;
  // For c4_range 1.5 and a 2 by 2 building this is 384 + 256 = 640 leptons.
  a.ability_reach = om::ftol(u.ability.c4_range * 256.0) + a.slack;
  return a;
}

bool in_reach(const World& w, const Unit& u, const Aim& a) {
  // The C4 test measures from the unit's cell, ignores height and includes the limit itself;
  // weapons are tested with the height and slack of the aim.
  if (u.ability.c4)
    return om::ftol(cell_distance(u.cell_x * 256.0, u.cell_y * 256.0, a.x, a.y)) <=
           a.ability_reach;
  return weapon_in_range(w, u, a.x, a.y, a.z, a.slack);
}

void fire_at_building(CombatPass& p, Unit& u, int i, int bi, const Aim& a) {
  // Set before the branches, so a shot handed to another layer costs a reload just like a direct
  // hit.
  u.rearm = unit_rearm_frames(u, p.rng);
  u.fire_timer = kFirePoseSeconds;
  if (ability_fires(u.ability) || u.ability.c4) {
    // Just the building index is recorded; no damage is dealt in this branch or the spawner one.
    u.ability_building = bi;
  } else if (u.air_naval.an_type.spawner_kind >= 0 &&
             u.air_naval.an_type.spawner_kind == u.weapon_slot) {
    u.air_naval.spawn_target.second = bi;
  } else if (p.launches == nullptr || u.projectile.kind == 0) {
    // An instant shot, used when there is no launch list or the weapon has projectile kind 0.
    damage_area(firing_world(p.w), p.units, p.buildings, p.occ, u, i, -1, a.x, a.y, a.z);
    const Building& b = p.buildings[static_cast<std::size_t>(bi)];
    // Checked again because damage_area sends wall buildings through w6_wall_building_hit and not
    // through destroy_hit_building, which clears the targets itself.
    if (u.target_building == bi && !building_standing(b)) drop_building(u);
  } else {
    p.launches->push_back({i, -1, bi});
  }
}

// The fallback of a C4 planter: the open cell within its reach of the aim point nearest to
// it; false when there is none.
bool planting_cell(const World& w, const Unit& u, const Aim& a, Cellxy& out) {
  const int acx = a.x / 256, acy = a.y / 256;
  // The two extra cells make up for the truncating divisions: a reach of 640 gives 2 + 2 = 4, a 9
  // by 9 box. The exact limit is tested per cell below.
  const auto half = static_cast<int>(a.ability_reach / 256 + 2);
  bool found = false;
  std::int64_t best = 0;
  for (int y = acy - half; y <= acy + half; ++y) {
    for (int x = acx - half; x <= acx + half; ++x) {
      if (!w.on_map(x, y)) continue;
      const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) +
                            static_cast<std::size_t>(x);
      // The size check also covers an empty passable_ table, in which case no cell is found.
      if (c >= w.passable_.size() || w.passable_[c] == 0) continue;
      if (om::ftol(cell_distance(x * 256.0, y * 256.0, a.x, a.y)) > a.ability_reach) continue;
      const std::int64_t dx = x - u.cell_x, dy = y - u.cell_y;
      const std::int64_t d2 = dx * dx + dy * dy;
      // Strictly less, so the first of equally near cells in row order wins.
      if (!found || d2 < best) {
        found = true;
        best = d2;
        out = {x, y};
      }
    }
  }
  return found;
}

// No stand-off cell: go up to the structure.
void approach(CombatPass& p, const Unit& u, int i, const Aim& a) {
  Cellxy c;
  if (u.ability.c4 && planting_cell(p.w, u, a, c)) {
    // The last value is 0 for a cell to stand on and 1 for a foundation cell.
    p.moves.push_back({i, c.x, c.y, 0});
    return;
  }
  p.moves.push_back({i, a.nearest.x, a.nearest.y, 1});
}

void stand_off(CombatPass& p, const Unit& u, int i, const Aim& a) {
  Cellxy c;
  if (!find_standoff_cell(p.w, p.occ, u, i, a.x, a.y, a.z, a.slack, p.claims, c)) {
    approach(p, u, i, a);
    return;
  }
  // Claimed at once, so that the search for a later unit sees the cell in p.claims.
  claim_standoff_cell(p.w, p.claims, c.x, c.y);
  p.moves.push_back({i, c.x, c.y, 0});
}

// Out of reach of an ordered structure.
void close_in(CombatPass& p, const Unit& u, int i, const Building& b, const Aim& a) {
  const bool stands_off =
      p.w.w7_rules_.enabled && !u.ability.c4 && !u.flier && !u.naval && u.move_class == 0;
  if (!unit_moving(u)) {
    if (stands_off)
      stand_off(p, u, i, a);
    else
      approach(p, u, i, a);
    return;
  }
  // A moving unit is judged by where its route ends, not by where it is now; a route ending in
  // reach is kept and not ordered anew. back() needs a path that is not empty.
  const Cellxy last = u.path.back();
  const double lx = last.x * 256.0, ly = last.y * 256.0;
  if (stands_off) {
    const std::int32_t lz = p.w.cell_level(last.x, last.y) * kLeptonsPerLevel;
    if (!weapon_in_range_from(p.w, u, last.x * 256, last.y * 256, lz, a.x, a.y, a.z, a.slack))
      stand_off(p, u, i, a);
    return;
  }
  // C4 repeats the in_reach measure from the last cell. Other units compare the bare weapon range
  // with the nearest foundation corner, without slack: range 5 allows 1280 leptons.
  const bool too_far =
      u.ability.c4
          ? a.ability_reach < om::ftol(cell_distance(lx, ly, a.x, a.y))
          : u.range * 256.0 < foundation_distance_from(b, lx, ly, nullptr);
  if (too_far) approach(p, u, i, a);
}

}  // namespace

// Returns false just when there is no standing building to attack; waiting, turning, walking and
// giving up the target for want of a weapon all return true.
bool attack_building_target(CombatPass& p, int i) {
  Unit& u = p.units[static_cast<std::size_t>(i)];
  const int bi = u.target_building;
  if (bi < 0 || static_cast<std::size_t>(bi) >= p.buildings.size() ||
      !building_standing(p.buildings[static_cast<std::size_t>(bi)])) {
    drop_building(u);
    return false;
  }
  const Building& b = p.buildings[static_cast<std::size_t>(bi)];
  const bool on_water = p.w.an_victim_naval_cell(b.cell_x + b.width / 2, b.cell_y + b.height / 2);
  const int slot = unit_weapon_for_building(u, b.armor, b.bomb_frame >= 0, on_water);
  if (slot < 0 && !ability_fires(u.ability) && !u.ability.c4) {
    drop_building(u);
    return true;
  }
  // Must come before the range tests and the shot, which read the active weapon's fields. The slot
  // may be negative here for a unit that acts through its ability.
  activate_weapon_slot(u, slot, active_vet_rules(p.w));
  const Aim a = aim_at(p.w, u, b);
  const bool reach = in_reach(p.w, u, a);
  const bool too_close = u.weapon_slot == 0 && u.air_naval.an_type.minimum_range > 0 &&
                         lepton_distance(u, a.x, a.y) < u.air_naval.an_type.minimum_range * 256.0;
  // Inside the minimum range of slot 0 the unit keeps its target but neither fires nor backs away.
  if (reach && too_close) return true;
  if (reach) {
    if (u.rearm >= 1) return true;
    // The unit turns towards the nearest foundation cell, not the aim point, and the shot waits
    // until the turn is done.
    if (turning_to_aim(u, a.nearest.x - u.pos_x, a.nearest.y - u.pos_y)) return true;
    fire_at_building(p, u, i, bi, a);
    return true;
  }
  if (!u.attack_ordered) {
    u.target_building = -1;
    return true;
  }
  // A deployed unit keeps its ordered target and stays where it is.
  if (!deployed_in_place(u)) close_in(p, u, i, b, a);
  return true;
}

}  // namespace qv7engine
