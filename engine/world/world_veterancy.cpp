// Veterancy: crediting kills, rank changes, the rank factors and self-healing.
#include <vector>

#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {

bool World::vet_applies(const Unit& u, Ability a) const {
  return has_ability(u.vet.veterancy, u.vet.vet_abilities, u.vet.elite_abilities, a);
}

void World::enable_veterancy(const VeterancyRules& rules, const std::vector<std::int32_t>& costs) {
  vet_rules_ = rules;
  vet_building_costs_ = costs;
  vet_any_ = true;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    u.vet.vet_armed = true;
    u.vet.vet_armor = rules.veteran_armor;
    if (!u.alive_not_dying()) u.vet.kill_credited = true;
    refresh_vet_stats(static_cast<int>(i));
  }
  for (Building& b : buildings_) {
    b.veterancy_tracked = true;
    if (!b.alive || b.state == kBuildingDestroyed) b.kill_credited = true;
  }
}

void World::init_unit_vet(int unit) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.vet.vet_armed = true;
  u.vet.vet_armor = vet_rules_.veteran_armor;
  refresh_vet_stats(unit);
}

void World::refresh_vet_stats(int unit) {
  if (!vet_any_ || !valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  const VeterancyRules& r = vet_rules_;
  const bool elite = is_elite(u.vet.veterancy);
  const WeaponStats src = elite && u.vet.has_elite_stats ? u.vet.elite_stats : u.vet.weapon_stats;
  const double fp_mul = house_firepower_mul(u.house);
  const double rof_mul = house_rof_mul(u.house);
  const bool rof_applies = vet_applies(u, Ability::Rof);

  u.damage = fire_damage(src.damage, u.vet.crate_firepower, vet_applies(u, Ability::Firepower),
                         r.veteran_combat, fp_mul);
  u.rof = rof_frames(src.rof, rof_applies, r.veteran_rof, rof_mul);
  u.tgt.w7_rof = w7_rules_.enabled;
  u.tgt.rof_mul = rof_mul;
  u.tgt.firepower_mul = fp_mul;
  u.tgt.rof_frames = src.rof;
  u.tgt.vet_rof_mul = rof_applies ? r.veteran_rof : 1.0;

  copy_active_weapon_numbers(u, src);
  if (u.has_elite_primary) u.projectile = elite ? u.elite_projectile : u.primary_projectile;

  if (u.weapon_slot == 1) {
    u.weapon_slot = 0;
    activate_weapon_slot(u, 1, &vet_rules_);
  }

  if (vet_applies(u, Ability::Crusher)) u.crusher = true;
  if (vet_applies(u, Ability::Explodes)) u.ability.explodes = true;
  if (vet_applies(u, Ability::C4)) u.ability.c4 = true;

  const bool faster = vet_applies(u, Ability::Faster);
  if (u.flier) {
    // Both flight speeds are scaled from what they were before the first refresh, so that a
    // second promotion does not compound the factor.
    if (u.w5.air_speed_base < 0) u.w5.air_speed_base = u.cruise_speed;
    if (u.w5.an_speed_base < 0) u.w5.an_speed_base = u.air_naval.an_type.flight_speed;
    const double factor = faster ? r.veteran_speed : 1.0;
    u.cruise_speed = u.w5.air_speed_base * factor;
    u.air_naval.an_type.flight_speed = u.w5.an_speed_base * factor;
  } else if (u.vet.speed_rating > 0) {
    const int capped = u.vet.speed_rating < 100 ? u.vet.speed_rating : 100;
    int b = static_cast<int>(om::ftol(capped * 256.0 / 100.0));
    if (b > 255) b = 255;
    const int v = speed_value(b, u.vet.crate_speed, faster, r.veteran_speed);
    if (v != b) {
      const double base = u.vet.base_speed > 0 ? u.vet.base_speed : move_cps_;
      u.speed = base / b * v;
    }
  }

  u.sight = sight_value(u.vet.base_sight, vet_applies(u, Ability::Sight), r.veteran_sight);
  u.vet.vet_armor = r.veteran_armor;

  // A passenger's weapon in use is laid over the fields again.
  const std::vector<WeaponSpec>& list = u.ability.ifv_weapons;
  const int idx = u.ifv_weapon;
  if (idx > 0 && static_cast<std::size_t>(idx) < list.size() &&
      list[static_cast<std::size_t>(idx)].present) {
    ability_apply_weapon_fields(unit, list[static_cast<std::size_t>(idx)]);
  }
}

void World::credit_kill(int killer, int victim_house, int worth, double victim_value,
                        bool no_credit) {
  if (no_credit || !valid_unit(killer)) return;
  int credited = killer;
  const Unit& k = units_[static_cast<std::size_t>(killer)];
  if (w7_rules_.enabled) {
    if (valid_unit(k.carrier) &&
        units_[static_cast<std::size_t>(k.carrier)].w5.profile.passengers_earn_kills &&
        units_[static_cast<std::size_t>(k.carrier)].vet.trainable) {
      credited = k.carrier;
    } else if (!k.vet.trainable && k.air_naval.an_type.missile_spawn &&
               valid_unit(k.air_naval.spawner)) {
      credited = k.air_naval.spawner;
    }
  } else if ((k.air_naval.an_type.spawned || k.air_naval.an_type.missile_spawn) &&
             valid_unit(k.air_naval.spawner)) {
    credited = k.air_naval.spawner;
  }
  Unit& c = units_[static_cast<std::size_t>(credited)];
  if (!c.alive) return;
  const bool friendly =
      w7_rules_.enabled ? allied_with(c.house, victim_house) : !is_enemy(c.house, victim_house);
  if (c.vet.trainable)
    c.vet.veterancy = veterancy_add(c.vet.veterancy, c.vet.vet_value,
                                    kill_value(worth, victim_value, friendly), vet_rules_);
}

void World::step_veterancy() {
  const std::uint64_t f = vet_frame_++;
  if (!vet_any_) return;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (u.alive_not_dying() || u.vet.kill_credited) continue;
    u.vet.kill_credited = true;
    if (!u.vet.no_kill_credit) {
      const int killer = u.vet.killer;
      const int owner = u.house;
      const int cost = u.vet.vet_value;
      const double value = u.vet.veterancy;
      credit_kill(killer, owner, cost, value, false);
    }
  }
  for (Building& b : buildings_) {
    if ((b.alive && b.state != kBuildingDestroyed) || b.kill_credited) continue;
    b.kill_credited = true;
    const int worth = b.type >= 0 && static_cast<std::size_t>(b.type) < vet_building_costs_.size()
                          ? vet_building_costs_[static_cast<std::size_t>(b.type)]
                          : 0;
    credit_kill(b.killer, b.house, worth, 0.0, false);
  }
  // Only units alive and not dying change below: the frame's live units hold them all.
  live_units_.for_each(units_, [&](std::size_t i) {
    Unit& u = units_[i];
    if (!u.alive_not_dying()) return;
    if (u.vet.elite_flash > 0) --u.vet.elite_flash;
    const int r = vet_rank(u.vet.veterancy);
    if (r == u.vet.rank_seen) return;
    if (u.vet.rank_seen != -1) {
      vet_events_.push_back(VetEvent{static_cast<std::int32_t>(i), u.vet.rank_seen, r});
      if (r == 2) u.vet.elite_flash = vet_rules_.elite_flash_timer;
    }
    u.vet.rank_seen = r;
    refresh_vet_stats(static_cast<int>(i));
  });
  const int n = self_heal_interval(vet_rules_.repair_rate);
  live_units_.for_each(units_, [&](std::size_t i) {
    Unit& u = units_[i];
    if (!u.alive_not_dying() || u.carrier >= 0) return;
    if (!u.vet.self_heal && !vet_applies(u, Ability::SelfHeal)) return;
    if (should_self_heal(f, n, true, u.strength, u.max_strength)) ++u.strength;
  });
}

std::vector<VetEvent> World::take_vet_events() {
  std::vector<VetEvent> out;
  out.swap(vet_events_);
  return out;
}

}  // namespace qv7engine
