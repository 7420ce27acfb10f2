// Radius damage of the strikes (also used by the air and naval layer's rockets and waves), and
// the plain damage to one unit or building under it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/world/abilities.h"
#include "engine/world/damage_hooks.h"
#include "engine/world/damage_math.h"
#include "engine/world/om.h"
#include "engine/world/walls.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// A blast this high above the ground hits the deck of a bridge under it rather than the
// ground.
constexpr int kDeckBlastHeight = 208;

// The horizontal distances come in cells and are scaled to leptons, while the height is already in
// leptons. A height of zero or less leaves the plain ground distance, so offsets of 3 and 4 cells
// give 5 cells' worth.
double lepton_distance(double dx_cells, double dy_cells, int height) {
  const double dx = dx_cells * kLeptonsPerCell;
  const double dy = dy_cells * kLeptonsPerCell;
  double sq = dx * dx + dy * dy;
  if (height > 0) sq += static_cast<double>(height) * height;
  return om::sqrt(sq);
}

// Reports a loss only if someone listens, the blow has a known house and strength was really lost.
void tell_feed(bool is_building, std::size_t victim, int house, int lost) {
  const DamageFeed& feed = damage_feed();
  if (feed.set() && house >= 0 && lost > 0)
    feed.tell(is_building, static_cast<int>(victim), house, lost);
}

}  // namespace

// Runs over units, then overlay walls, then buildings. Distances are measured in leptons, and each
// unit or ordinary building is damaged at most once per call.
void World::an_area_damage(int house, double x, double y, int damage, double cell_spread,
                           double percent_at_max, const SwVerses& verses, bool hit_flyers,
                           bool spare_own, int height, int wall_flags, int inf_death) {
  const int rx = ability_round(x), ry = ability_round(y);
  // The height must exceed 208, so a blast at exactly 208 still belongs to the ground.
  const std::uint8_t layer =
      high_bridge_cell(rx, ry) && !high_bridge_destroyed(rx, ry) && height > kDeckBlastHeight ? 1
                                                                                              : 0;
  // The lower limit of half a cell lets a spread of zero still hit its centre, and keeps reach
  // above zero for the division in falloff.
  const double r = std::max(0.5, static_cast<double>(ability_round(cell_spread)));
  const double reach = r * kLeptonsPerCell;
  const std::vector<std::int32_t> table(verses.begin(), verses.end());
  // Linear from full damage at the centre to percent_at_max at the edge. Damage 100 with 0.5 gives
  // 100 at the centre, 75 halfway and 50 at full reach.
  const auto falloff = [&](double d) {
    return ability_trunc((1.0 - d / reach * (1.0 - percent_at_max)) * damage);
  };

  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (!u.alive_not_dying() || u.carrier >= 0) continue;
    if (spare_own && u.house == house) continue;
    const bool airborne = u.flier && u.altitude > 0;
    // Fliers in the air depend on hit_flyers alone, whatever the layer. Everyone else must be on
    // the layer that was hit, so a ground blast spares units on the bridge above it.
    if (airborne ? !hit_flyers : u.on_deck != layer) continue;
    double d = lepton_distance(u.pos_x - x, u.pos_y - y, 0);
    // Replaces the flat distance with one that includes the vertical gap, measured from the
    // flier's altitude, the deck or the ground, whichever the unit is at.
    if (height > 0) {
      const double dz = airborne ? height - u.altitude
                                 : static_cast<double>(u.on_deck != 0 ? height - kDeckHeight : height);
      d = om::sqrt(d * d + dz * dz);
    }
    if (d > reach) continue;
    // The loss is taken from the strength before and after, so a unit shielded by the curtain
    // reports nothing.
    const int before = u.strength;
    an_damage_unit(static_cast<int>(i), damage_vs(falloff(d), table, u.armor), -1, inf_death);
    tell_feed(false, i, house, before - units_[i].strength);
  }

  // Blasts above the ground leave walls alone. The square is cut to the circle by the distance
  // test; with r = 0.5, half is 0 and just the centre cell is tried.
  if (!wall_ov_types_.empty() && height <= 0) {
    const int half = static_cast<int>(std::floor(r));
    for (int cy = ry - half; cy <= ry + half; ++cy)
      for (int cx = rx - half; cx <= rx + half; ++cx)
        if (lepton_distance(cx - x, cy - y, 0) <= reach) w6_overlay_wall_hit(cx, cy, wall_flags, damage);
  }

  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    const Building& b = buildings_[i];
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    if (spare_own && b.house == house) continue;
    // Wall buildings have their own hit rule and always leave the loop here, so they never also
    // take the falloff damage below.
    if (building_is_wall(b)) {
      if (height <= 0 && lepton_distance(b.cell_x - x, b.cell_y - y, 0) <= reach)
        w6_wall_building_hit(*this, units_, buildings_, static_cast<int>(i), wall_flags, damage);
      continue;
    }
    if (b.width <= 0 || b.height <= 0) continue;
    // Distance to the nearest cell of the footprint, with -1 meaning none measured yet. A large
    // building is therefore hit once, at the strength of its closest cell, however many cells lie
    // within reach.
    double d = -1;
    for (int fy = b.cell_y; fy < b.cell_y + b.height; ++fy)
      for (int fx = b.cell_x; fx < b.cell_x + b.width; ++fx) {
        const double c = lepton_distance(fx - x, fy - y, height);
        if (d < 0 || c < d) d = c;
      }
    if (d > reach) continue;
    const int amount = damage_vs(falloff(d), table, b.armor);
    Building& hit = buildings_[i];
    if (amount <= 0 || hit.invulnerable_frames > 0) continue;
    const int before = hit.strength;
    hit.strength -= amount;
    if (hit.strength <= 0) kill_building(hit);
    tell_feed(true, i, house, before - hit.strength);
  }
}

// Plain damage with no armor applied; callers scale it first. A lethal blow starts the death clock
// and clears the unit's cells, targets and route. A unit already dying is ignored, so its clock is
// not restarted.
void World::an_damage_unit(int unit, int damage, int killer, int inf_death) {
  if (!unit_alive_not_dying(unit) || damage <= 0) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  // The curtain blocks any amount, which is why the strikes that must kill clear curtain_frames
  // before calling.
  if (u.air_naval.curtain_frames > 0) return;
  u.strength -= damage;
  if (u.strength > 0) return;
  // A killer of -1 means unknown and leaves the recorded one in place. A negative inf_death
  // likewise keeps the current death kind.
  if (killer >= 0) u.vet.killer = killer;
  u.death_clock = 0;
  // The death kind of the blow, as a hit records it: the dying sequence and the death
  // animation follow it.
  if (inf_death >= 0) u.inf_death = u.anim.death_kind = inf_death;
  occ_.release_all_of(unit, -1, -1);
  u.target_unit = -1;
  u.target_building = -1;
  u.path.clear();
  u.path_step = 0;
}

// The counterpart for buildings: destroyed and invulnerable ones are skipped, and kill_building
// runs once strength reaches zero or below.
void World::an_damage_building(int building, int damage) {
  if (!valid_building(building) || damage <= 0) return;
  Building& b = buildings_[static_cast<std::size_t>(building)];
  if (!b.alive || b.state == kBuildingDestroyed || b.invulnerable_frames > 0) return;
  b.strength -= damage;
  if (b.strength <= 0) kill_building(b);
}

}  // namespace qv7engine
