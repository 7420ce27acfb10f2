// The radiation part of the ability frame. Time counts in ability frames, and units are hurt
// in table order so that the queued hits and deaths come out the same on every peer.
#include "engine/world/damage_math.h"
#include "engine/world/radiation.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::rad_init_for_map() {
  if (rad_.width != 0 || grid_w_ <= 0 || grid_h_ <= 0) return;
  rad_.init(grid_w_, grid_h_);
}

void World::step_radiation() {
  const std::uint64_t now = ability_frame_;
  rad_.step(now, ability_rules_);
  if (!rad_apply_due(now, ability_rules_)) return;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    const bool in_play = u.alive_not_dying() && u.carrier < 0;
    if (!in_play || u.flier || u.ability.immune_to_radiation) continue;
    const int damage = rad_damage(rad_.level_at(u.cell_x, u.cell_y), ability_rules_);
    if (damage <= 0) continue;
    const int scaled = damage_vs(damage, ability_rules_.rad_site_verses, u.armor);
    const int unit = static_cast<int>(i);
    const auto kind = static_cast<std::int32_t>(AbilityEventKind::RadiationHit);
    ability_events_.push_back(AbilityEvent{kind, unit, -1, scaled, damage, false});
    if (scaled > 0) ability_damage_unit(unit, scaled, rad_inf_death_);
  }
}

}  // namespace qv7engine
