// Repair vehicles: a unit in repair mode never attacks; it mends damaged allied vehicles
// within reach, one shot of its (negative) weapon at a time.
#include <algorithm>

#include "engine/world/abilities.h"
#include "engine/world/cell_distance.h"
#include "engine/world/combat_rearm.h"
#include "engine/world/damage_math.h"
#include "engine/world/group_move.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "engine/world/world_w5.h"

namespace qv7engine {

namespace {


}  // namespace

void World::w5_step_repair_ifv(double) {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (!units_[i].w5.repair_mode) continue;
    Unit& r = units_[i];
    if (!w5_live(r) || !w5_free(r)) {
      r.w5.repair_target = -1;
      continue;
    }
    if (r.target_unit >= 0 || r.target_building >= 0) {
      r.target_unit = -1;
      r.target_building = -1;
      r.attack_ordered = false;
    }
    // What one shot restores to t, when t is a damaged allied vehicle on the ground; else 0.
    auto mend = [&](int t) {
      if (!valid_unit(t) || static_cast<std::size_t>(t) == i) return 0;
      const Unit& v = units_[static_cast<std::size_t>(t)];
      if (!w5_live(v) || !w5_free(v) || !v.vehicle || v.flier) return 0;
      if (!are_allied(r.house, v.house) || v.strength >= v.max_strength) return 0;
      return std::max(damage_vs(-r.damage, r.verses, v.armor), 0);
    };
    const auto countdown = [&r] {
      if (r.rearm > 0) r.rearm -= 1;
    };
    if (mend(r.w5.repair_target) > 0) {
      countdown();
    } else if (w5_path_done(r)) {
      const double reach = std::max(r.tgt.tgt_type.guard_range, r.range);
      int best = -1;
      double best_d = 0;
      for (std::size_t j = 0; j < units_.size(); ++j) {
        if (mend(static_cast<int>(j)) <= 0) continue;
        const double d = unit_distance(r, units_[j]);
        if (d > reach || (best >= 0 && d >= best_d)) continue;
        best = static_cast<int>(j);
        best_d = d;
      }
      r.w5.repair_target = best;
      countdown();
    } else {
      r.w5.repair_target = -1;
      countdown();
    }
    const int t = r.w5.repair_target;
    if (t < 0) continue;
    Unit& v = units_[static_cast<std::size_t>(t)];
    if (unit_distance(r, v) <= r.range + 1e-9) {
      if (r.rearm > 0) continue;
      v.strength += std::min(mend(t), v.max_strength - v.strength);
      if (v.parasite >= 0) parasite_kill_request(v) = true;
      r.rearm = unit_rearm_frames(r, &combat_rng_);
      r.fire_timer = 0.4;
      fire_events_.push_back(FireEvent{static_cast<std::int32_t>(i), -1, t, -1, 0, "RepairBullet"});
      w5_.counter(kW5IfvRepairs) += 1;
    } else if (w5_path_done(r)) {
      const std::vector<std::uint8_t>& grid =
          r.move_class == 1 ? water_passable_ : (r.move_class == 2 ? amphib_grid() : passable_);
      const std::vector<Cellxy> free =
          nearest_free_cells({v.cell_x, v.cell_y}, 1, grid, grid_w_, grid_h_, occ_);
      if (!free.empty()) order_unit_move(static_cast<int>(i), free.front().x, free.front().y);
    }
  }
}

}  // namespace qv7engine
