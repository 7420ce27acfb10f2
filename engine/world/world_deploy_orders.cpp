// Deploying in place. Ability deployers stand frozen and fire their deploy weapon on a timer
// from the ability step; deploy-and-fire units become firing posts that may fire once over an
// area as they set up and may pack up by themselves after a delay.
#include "assets/fetch_line.h"
#include "engine/world/abilities.h"
#include "engine/world/live_units.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The numbers of a weapon slot as an area blast.
WeaponSpec area_spec(const WeaponSlot& w) {
  WeaponSpec s;
  s.damage = w.damage;
  s.verses = w.verses;
  s.cell_spread = w.cell_spread;
  s.percent_at_max = w.percent_at_max;
  s.affects_allies = w.affects_allies;
  s.prone_damage = w.prone_damage;
  s.inf_death = w.inf_death;
  s.wall_flags = w.wall_flags;
  return s;
}

void stand_in_cell(Unit& u) {
  u.path.clear();
  u.path_step = 0;
  u.pos_x = u.cell_x;
  u.pos_y = u.cell_y;
}

}  // namespace

bool World::order_deploy(int unit) {
  if (!valid_unit(unit)) return false;
  if (is_mcv(unit)) return order_deploy_mcv(unit);
  Unit& u = units_[static_cast<std::size_t>(unit)];
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  if (!u.deploy_fire) {
    if (!abilities_any_ || !ability_in_play(u)) return false;
    ability_bind_unit(unit);
    if (!u.ability.deploy_fire || !u.ability.deploy_fire_weapon.present) return false;
    u.deployed = !u.deployed;
    if (!u.deployed) {
      // A running teleport freeze or erase keeps the unit frozen.
      u.frozen = u.frozen && (now < u.frozen_until || u.warp_remaining > 0);
    } else {
      occ_.release_all_of(unit, u.cell_x, u.cell_y);
      stand_in_cell(u);
      u.target_unit = -1;
      u.target_building = -1;
      u.attack_ordered = false;
      u.deploy_fire_frame = now;  // the first shot goes off in this frame's ability step
      u.frozen = true;
    }
  } else {
    if (!u.alive || u.death_clock >= 0 || u.carrier >= 0) return false;
    u.deployed = !u.deployed;
    if (!u.deployed) {
      undeploy_at(u) = -1;
    } else {
      if (u.path_step + 1 < static_cast<std::int64_t>(u.path.size())) {
        occ_.release_all_of(unit, u.cell_x, u.cell_y);
        occ_.set(u.cell_x, u.cell_y, unit, -1);
      }
      stand_in_cell(u);
      u.attack_ordered = false;
      const WeaponSlot& second = secondary_view(u);
      if (u.w7.type_w7.deploy_fire_area && u.deployed_weapon == 1 && second.present) {
        const WeaponSpec spec = area_spec(second);
        ability_area_damage(unit, u.pos_x, u.pos_y, spec, spec.damage, unit_abs_z(unit));
        u.fire_timer = 0.4;
      }
      undeploy_at(u) = u.w7.type_w7.undeploy_delay >= 0 ? now + u.w7.type_w7.undeploy_delay : -1;
    }
  }
  ability_event(AbilityEventKind::DeployToggled, unit, -1, u.deployed ? 1 : 0, 0, false);
  return true;
}

void World::w7_step_deploy_timers() {
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  for (std::size_t i = 0; i < units_.size(); ++i) {
    // Every record is read at its far end: the fetch is started a few records ahead.
    if (i + kFetchAhead < units_.size()) {
      const Unit& ahead = units_[i + kFetchAhead];
      fetch_unit_head(&ahead);
      qv7assets::fetch_line(&ahead.w7.reinfest_frame);
    }
    Unit& u = units_[i];
    // The tests of the record's first lines come first: most records fail them, and the
    // guard settings lie far from them.
    if (!u.flier && ability_in_play(u) && !ability_moving(u) && u.target_unit < 0 &&
        u.target_building < 0 && u.attack_cell_x < 0 &&
        (u.tgt.tgt_type.default_to_guard_area || u.w7.type_w7.default_to_guard_area) &&
        !guard_area_anchored(u)) {
      guard_area_anchored(u) = true;
      u.anchor_x = u.cell_x;
      u.anchor_y = u.cell_y;
    }
    if (undeploy_at(u) < 0 || now < undeploy_at(u)) continue;
    undeploy_at(u) = -1;
    if (u.deployed && u.alive_not_dying()) order_deploy(static_cast<int>(i));
  }
}

}  // namespace qv7engine
