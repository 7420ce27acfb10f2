// Two feature-wave-5 stages on single units: idle veterans stepping aside when hit, and the
// parasites that hold their victims still or finish weak ones.
#include "engine/world/world.h"
#include "engine/world/world_w5.h"

namespace qv7engine {

void World::w5_step_scatter() {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    const std::int32_t before = u.w5.prev_strength;
    u.w5.prev_strength = u.strength;
    if (!w5_live(u) || !w5_free(u) || before < 0 || u.strength >= before || !w5_idle(u)) continue;
    if (!has_ability(u.vet.veterancy, u.vet.vet_abilities, u.vet.elite_abilities, Ability::Scatter))
      continue;
    order_scatter(static_cast<int>(i), false);
    w5_.counter(kW5DamageScatters) += 1;
  }
}

void World::w5_step_parasites() {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const int p = units_[i].parasite;
    if (!w5_live(units_[i]) || !valid_unit(p)) continue;
    const UnitProfileW5& rider = units_[static_cast<std::size_t>(p)].w5.profile;
    Unit& v = units_[i];
    if (rider.paralyzes && !w5_path_done(v)) {
      // Held where it stands: only its own cell stays claimed.
      const int unit = static_cast<int>(i);
      occ_.release_all_of(unit, -1, -1);
      if (v.on_deck != 0 && occ_.unit_layer.size() <= i) occ_.unit_layer.resize(i + 1, 0);
      if (i < occ_.unit_layer.size()) occ_.unit_layer[i] = v.on_deck != 0 ? 1 : 0;
      occ_.set(v.cell_x, v.cell_y, unit, -1);
      v.path.clear();
      v.path_step = 0;
      v.pos_x = v.cell_x;
      v.pos_y = v.cell_y;
    }
    if (rider.culling && v.strength > 0 &&
        static_cast<std::int64_t>(v.max_strength) >= 4 * static_cast<std::int64_t>(v.strength)) {
      w5_.counter(kW5Culls) += 1;
      ability_kill_unit(static_cast<int>(i), -1);
    }
  }
}

}  // namespace qv7engine
