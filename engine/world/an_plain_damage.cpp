/*
 * Takes health from units and strength from buildings, either one target at a time or across the
 * reach of a blast. An area blast first settles its layer, ground or bridge deck, and its reach,
 * then goes over units, overlay walls and buildings in that order. Blast positions are in cells,
 * while heights and reach are in leptons. Unit hits pass through the single-unit function, which
 * also sets up the death; the building pass subtracts strength itself. The damage feed hears of
 * losses to units and non-wall buildings when the blast names a house.
 */
#include "engine/world/an_plain_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/damage_hooks.h"
#include "engine/world/damage_math.h"
#include "engine/world/om.h"
#include "engine/world/walls.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Above this height a blast over an intact high bridge bursts on the deck, not below it.
constexpr int kDeckBlastHeight = 208;

// Cells are centred on whole coordinates, so 4.4 belongs to cell 4 and 4.5 to cell 5.
int nearest_cell(double v) { return static_cast<int>(om::ftol(std::round(v))); }

double lepton_distance(double dx_cells, double dy_cells, double dz) {
  const double dx = dx_cells * kLeptonsPerCell;
  const double dy = dy_cells * kLeptonsPerCell;
  return om::sqrt(dx * dx + dy * dy + dz * dz);
}

bool airborne(const Unit& u) { return u.flies && u.altitude > 0; }

void blast_units(World& w, const AnBlast& b, double reach, int layer,
                 const std::vector<std::int32_t>& verses) {
  const DamageFeed& feed = damage_feed();
  const double keep = 1.0 - b.percent_at_max;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const Unit& u = w.units_[i];
    if (!u.alive_not_dying() || u.transport >= 0) continue;
    if (b.spare_own && u.owner == b.house) continue;
    const bool up = airborne(u);
    if (up && !b.hit_flyers) continue;
    // Grounded units are hit only on the blast's own layer; airborne ones skip this test.
    if (!up && static_cast<int>(u.on_deck != 0) != layer) continue;
    double dz = 0;
    // A blast at height 0 or below ignores altitude altogether; a higher one measures deck units
    // from the deck.
    if (b.height > 0) dz = up ? b.height - u.altitude : (u.on_deck != 0 ? b.height - kDeckHeight : b.height);
    const double d = lepton_distance(u.pos_x - b.x, u.pos_y - b.y, dz);
    if (d > reach) continue;
    // With 100 damage and 0.25 at the edge, half the reach gives 62.5, cut to 62 before armour.
    int amount = static_cast<int>(om::ftol((1.0 - d / reach * keep) * b.damage));
    amount = damage_vs(amount, verses, u.armor);
    const int before = u.health;
    an_plain_damage_unit(w, static_cast<int>(i), amount, -1, b.inf_death);
    // Health is compared, rather than `amount` reported, so that a hit the iron curtain absorbs
    // tells the feed nothing.
    const int lost = before - w.units_[i].health;
    if (feed.set() && b.house >= 0 && lost > 0) feed.tell(false, static_cast<int>(i), b.house, lost);
  }
}

void blast_walls(World& w, const AnBlast& b, double r, double reach) {
  if (w.wall_ov_types_.empty() || b.height > 0) return;
  // At the smallest radius, 0.5, this is 0 and just the nearest cell is tested.
  const int half = static_cast<int>(std::floor(r));
  const int cx = nearest_cell(b.x), cy = nearest_cell(b.y);
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x)
      if (lepton_distance(x - b.x, y - b.y, 0) <= reach)
        w.w6_overlay_wall_hit(x, y, b.wall_flags, b.damage);
}

void blast_buildings(World& w, const AnBlast& b, double reach,
                     const std::vector<std::int32_t>& verses) {
  const DamageFeed& feed = damage_feed();
  const std::vector<BuildingTypeDef>& types = w.building_types();
  const double keep = 1.0 - b.percent_at_max;
  for (std::size_t i = 0; i < w.buildings_.size(); ++i) {
    Building& bd = w.buildings_[i];
    if (!bd.in_use || bd.state == kBuildingDestroyed) continue;
    if (b.spare_own && bd.owner == b.house) continue;
    const bool wall = bd.type >= 0 && static_cast<std::size_t>(bd.type) < types.size() &&
                      types[static_cast<std::size_t>(bd.type)].wall_stages > 0;
    // Wall pieces are handed the full damage without falloff, and only from a blast at ground
    // level.
    if (wall) {
      if (b.height <= 0 && lepton_distance(bd.x - b.x, bd.y - b.y, 0) <= reach)
        w6_wall_building_hit(w, w.units_, w.buildings_, static_cast<int>(i), b.wall_flags,
                             b.damage);
      continue;
    }
    // The nearest foundation cell counts; an empty footprint stays at infinity and is skipped.
    double d = std::numeric_limits<double>::infinity();
    for (const Cellxy& c : foundation_cells(bd.x, bd.y, bd.width, bd.height))
      d = std::min(d, lepton_distance(c.x - b.x, c.y - b.y, b.height > 0 ? b.height : 0));
    if (d > reach) continue;
    int amount = static_cast<int>(om::ftol((1.0 - keep * d / reach) * b.damage));
    amount = damage_vs(amount, verses, bd.armor);
    if (amount <= 0 || bd.invulnerable_frames > 0) continue;
    bd.strength -= amount;
    if (feed.set() && b.house >= 0) feed.tell(true, static_cast<int>(i), b.house, amount);
    if (bd.strength <= 0) kill_building(bd);
  }
}

}  // namespace

void an_plain_damage_unit(World& w, int unit, int damage, int killer, int inf_death) {
  if (!w.valid_unit(unit) || damage <= 0) return;
  Unit& u = w.units_[static_cast<std::size_t>(unit)];
  if (!u.alive_not_dying() || u.an.iron_curtain_frames > 0) return;
  u.health -= damage;
  if (u.health > 0) return;
  u.vet.killer = killer;
  u.dying_clock = 0;
  if (inf_death >= 0) u.inf_anim.death_kind = inf_death;
  // The dead unit keeps its slot in `units_`, so indices held elsewhere stay valid; what it gives
  // up here is its hold in `occ_`, its targets and its path.
  w.occ_.release_all_of(unit, -1, -1);
  u.target_unit = -1;
  u.target_building = -1;
  u.path.clear();
  u.path_pos = 0;
}

void an_plain_damage_building(World& w, int building, int damage) {
  if (!w.valid_building(building) || damage <= 0) return;
  Building& b = w.buildings_[static_cast<std::size_t>(building)];
  if (!b.in_use || b.state == kBuildingDestroyed || b.invulnerable_frames > 0) return;
  b.strength -= damage;
  if (b.strength <= 0) kill_building(b);
}

void an_radius_damage(World& w, const AnBlast& b) {
  const int cx = nearest_cell(b.x), cy = nearest_cell(b.y);
  const int layer = w.high_bridge_cell(cx, cy) && !w.high_bridge_destroyed(cx, cy) &&
                            b.height > kDeckBlastHeight
                        ? 1
                        : 0;
  // A spread of 0 becomes 0.5 and 1.5 becomes 2; the lower bound also keeps the divisions by
  // `reach` off zero.
  const double r = std::max(0.5, std::round(b.cell_spread));
  const double reach = r * kLeptonsPerCell;
  const std::vector<std::int32_t> verses(b.verses.begin(), b.verses.end());
  blast_units(w, b, reach, layer, verses);
  blast_walls(w, b, r, reach);
  blast_buildings(w, b, reach, verses);
}

}  // namespace qv7engine
