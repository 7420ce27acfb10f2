// Distributed fire: a unit that spreads its shots fires once at every enemy in reach, nearest
// first, before it fires at any of them again. A target the player ordered is left alone.
#include <algorithm>
#include <limits>
#include <vector>

#include "engine/world/cell_distance.h"
#include "engine/world/om.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {



bool listed(const std::vector<std::int32_t>& list, int i) {
  return std::find(list.begin(), list.end(), i) != list.end();
}


}  // namespace

// Indices come out in ascending order. Reach is judged per target, since the weapon slot chosen
// against it decides which range applies, and a negative slot drops the target.
std::vector<std::int32_t> World::an_fire_candidates(int unit) const {
  std::vector<std::int32_t> out;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  for (std::size_t k = 0; k < units_.size(); ++k) {
    const Unit& t = units_[k];
    if (static_cast<int>(k) == unit || !unit_free_in_play(t) || !is_enemy(u.house, t.house))
      continue;
    if (!object_visible_at(u.house, t.cell_x, t.cell_y)) continue;
    const int slot = unit_weapon_for_unit(u, t);
    if (slot < 0) continue;
    const double range = slot == 1 ? secondary_view(u).range : u.range;
    // The small margin keeps a target exactly at maximum range from being lost to rounding.
    if (unit_distance(u, t) <= range + 1e-9) out.push_back(static_cast<std::int32_t>(k));
  }
  return out;
}

void World::an_step_distributed_fire() {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (!u.air_naval.an_type.distributed_fire || !unit_free_in_play(u)) continue;
    std::vector<std::int32_t>& fired = u.air_naval.fire_targets;
    if (u.attack_ordered) {
      fired.clear();
      continue;
    }
    // Clearing the target after a shot is what lets the choice below name a new one in the same
    // pass.
    if (u.fire_timer >= kFiredThisFrame && u.target_unit >= 0) {
      if (!listed(fired, u.target_unit)) fired.push_back(u.target_unit);
      u.target_unit = -1;
    }
    const std::vector<std::int32_t> candidates = an_fire_candidates(static_cast<int>(i));
    // A unit that is no longer a candidate is forgotten, so it counts as not yet fired at if it
    // comes back.
    std::erase_if(fired, [&](std::int32_t k) { return !listed(candidates, k); });
    if (candidates.empty()) continue;
    int pick = -1;
    double best = std::numeric_limits<double>::infinity();
    for (const std::int32_t k : candidates) {
      if (listed(fired, k)) continue;
      const double d = unit_distance(u, units_[static_cast<std::size_t>(k)]);
      // The strict comparison gives a tie to the lower index.
      if (d < best) {
        best = d;
        pick = k;
      }
    }
    // With candidates 4 and 7 both in the list nothing is left to pick; the list empties and the
    // next call starts again from the nearest.
    if (pick < 0) {
      fired.clear();
      continue;
    }
    // A target not yet fired at is kept even when another is nearer.
    if (u.target_unit < 0 || listed(fired, u.target_unit)) {
      u.target_unit = pick;
      u.target_building = -1;
    }
  }
}

}  // namespace qv7engine
