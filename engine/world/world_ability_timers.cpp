// Timed blasts (Ivan bombs on units and buildings, C4 charges) and the end of freezes.
#include "engine/world/abilities.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::ability_step_bombs() {
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (!ability_in_play(units_[i]) || !bomb_due(units_[i].bomb_frame, now)) continue;
    const int unit = static_cast<int>(i);
    ability_event(AbilityEventKind::BombBlast, units_[i].bomber, unit, 0, 0, false);
    units_[i].bomb_frame = -1;
    ability_area_damage(units_[i].pos_x, units_[i].pos_y, ability_rules_.ivan_blast,
                        ability_rules_.ivan_damage, unit_abs_z(unit));
  }
  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    if (!buildings_[i].alive || buildings_[i].state == kBuildingDestroyed) continue;
    const int building = static_cast<int>(i);
    if (bomb_due(buildings_[i].bomb_frame, now)) {
      const Building& b = buildings_[i];
      ability_event(AbilityEventKind::BombBlast, b.bomb_planter, building, 0, 0, true);
      buildings_[i].bomb_frame = -1;
      const double cx = (b.width - 1) * 0.5 + b.cell_x;
      const double cy = (b.height - 1) * 0.5 + b.cell_y;
      ability_area_damage(cx, cy, ability_rules_.ivan_blast, ability_rules_.ivan_damage,
                          kAbilityGroundZ);
    }
    Building& b = buildings_[i];
    if (!b.delayed_kill || b.delayed_kill_frame > now) continue;
    ability_event(AbilityEventKind::C4Blast, b.c4_planter, building, b.strength, 0, true);
    b.delayed_kill = false;
    if (b.alive && b.state != kBuildingDestroyed && b.invulnerable_frames <= 0) {
      b.strength = 0;
      kill_building(b);
    }
  }
}

void World::ability_step_freezes() {
  const std::int64_t f = static_cast<std::int64_t>(ability_frame_) + 1;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (!u.ability_bound) continue;
    if (!u.alive) {
      u.frozen = false;
      continue;
    }
    const bool held = (u.deployed && !u.deploy_fire) || u.frozen_until > f ||
                      u.warp_remaining > 0 || unit_unpowered(u) || exit_stun_until(u) > f;
    if (held) {
      u.frozen = true;
      continue;
    }
    const bool was = u.frozen;
    u.frozen = false;
    if (was && u.frozen_until >= 0) {
      ability_event(AbilityEventKind::Unfrozen, static_cast<int>(i), -1, static_cast<int>(f), 0,
                    false);
      u.frozen_until = -1;
    }
  }
}

}  // namespace qv7engine
