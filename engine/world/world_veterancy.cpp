// Veterancy: crediting kills, rank changes, the rank factors and self-healing.
#include <vector>

#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {

bool World::vet_applies(const Unit& u, Ability a) const {
  return has_ability(u.vet.value, u.vet.veteran_abilities, u.vet.elite_abilities, a);
}

void World::enable_veterancy(const VeterancyRules& rules, const std::vector<std::int32_t>& costs) {
  vet_rules_ = rules;
  vet_building_costs_ = costs;
  vet_any_ = true;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    u.vet.tracked = true;
    u.vet.veteran_armor = rules.veteran_armor;
    if (!u.alive_not_dying()) u.vet.credited = true;
    refresh_vet_stats(static_cast<int>(i));
  }
  for (Building& b : buildings_) {
    b.vet_enabled = true;
    if (!b.in_use || b.state == kBuildingDestroyed) b.vet_state = true;
  }
}

void World::init_unit_vet(int unit) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  u.vet.tracked = true;
  u.vet.veteran_armor = vet_rules_.veteran_armor;
  refresh_vet_stats(unit);
}

void World::refresh_vet_stats(int unit) {
  if (!vet_any_ || !valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  const VeterancyRules& r = vet_rules_;
  const bool elite = is_elite(u.vet.value);
  const WeaponStats src = elite && u.vet.has_elite_primary ? u.vet.elite_primary : u.vet.primary;
  const double fp_mul = house_firepower_mul(u.owner);
  const double rof_mul = house_rof_mul(u.owner);
  const bool rof_applies = vet_applies(u, Ability::Rof);

  u.damage = fire_damage(src.damage, u.vet.firepower, vet_applies(u, Ability::Firepower),
                         r.veteran_combat, fp_mul);
  u.rof = rof_frames(src.rof, rof_applies, r.veteran_rof, rof_mul);
  u.tgt.crew_rof = w7_rules_.enabled;
  u.tgt.crew_rof_frames = rof_mul;
  u.tgt.house_firepower_mul = fp_mul;
  u.tgt.crew_rof_count = src.rof;
  u.tgt.crew_rof_mult = rof_applies ? r.veteran_rof : 1.0;

  copy_active_weapon_numbers(u, src);
  if (u.elite_primary) u.projectile = elite ? u.projectile_elite : u.projectile_base;

  if (u.active_slot == 1) {
    u.active_slot = 0;
    activate_weapon_slot(u, 1, &vet_rules_);
  }

  if (vet_applies(u, Ability::Crusher)) u.crusher = true;
  if (vet_applies(u, Ability::Explodes)) u.ability.explodes = true;
  if (vet_applies(u, Ability::C4)) u.ability.c4 = true;

  const bool faster = vet_applies(u, Ability::Faster);
  if (u.flies) {
    // Both flight speeds are scaled from what they were before the first refresh, so that a
    // second promotion does not compound the factor.
    if (u.w5.air_speed_base < 0) u.w5.air_speed_base = u.air_speed;
    if (u.w5.an_speed_base < 0) u.w5.an_speed_base = u.an.type.flight_speed;
    const double factor = faster ? r.veteran_speed : 1.0;
    u.air_speed = u.w5.air_speed_base * factor;
    u.an.type.flight_speed = u.w5.an_speed_base * factor;
  } else if (u.vet.base_speed > 0) {
    const int capped = u.vet.base_speed < 100 ? u.vet.base_speed : 100;
    int b = static_cast<int>(om::ftol(capped * 256.0 / 100.0));
    if (b > 255) b = 255;
    const int v = speed_value(b, u.vet.speed_mul, faster, r.veteran_speed);
    if (v != b) {
      const double base = u.vet.base_speed_cps > 0 ? u.vet.base_speed_cps : move_cps_;
      u.speed_cps = base / b * v;
    }
  }

  u.sight = sight_value(u.vet.base_sight, vet_applies(u, Ability::Sight), r.veteran_sight);
  u.vet.veteran_armor = r.veteran_armor;

  // A passenger's weapon in use is laid over the fields again.
  const std::vector<WeaponSpec>& list = u.ability.ifv_weapons;
  const int idx = u.ifv_weapon_index;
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
    if (valid_unit(k.transport) && units_[static_cast<std::size_t>(k.transport)].w5.profile.passengers_earn_kills &&
        units_[static_cast<std::size_t>(k.transport)].vet.gains) {
      credited = k.transport;
    } else if (!k.vet.gains && k.an.type.missile_spawn && valid_unit(k.an.spawner_owner)) {
      credited = k.an.spawner_owner;
    }
  } else if ((k.an.type.spawned || k.an.type.missile_spawn) && valid_unit(k.an.spawner_owner)) {
    credited = k.an.spawner_owner;
  }
  Unit& c = units_[static_cast<std::size_t>(credited)];
  if (!c.alive) return;
  const bool friendly = w7_rules_.enabled ? allied_with(c.owner, victim_house)
                                          : !is_enemy(c.owner, victim_house);
  if (c.vet.gains)
    c.vet.value = veterancy_add(c.vet.value, c.vet.cost, kill_value(worth, victim_value, friendly),
                                vet_rules_);
}

void World::step_veterancy() {
  const std::uint64_t f = vet_frame_++;
  if (!vet_any_) return;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (u.alive_not_dying() || u.vet.credited) continue;
    u.vet.credited = true;
    if (!u.vet.no_credit) {
      const int killer = u.vet.killer;
      const int owner = u.owner;
      const int cost = u.vet.cost;
      const double value = u.vet.value;
      credit_kill(killer, owner, cost, value, false);
    }
  }
  for (Building& b : buildings_) {
    if ((b.in_use && b.state != kBuildingDestroyed) || b.vet_state) continue;
    b.vet_state = true;
    const int worth = b.type >= 0 && static_cast<std::size_t>(b.type) < vet_building_costs_.size()
                          ? vet_building_costs_[static_cast<std::size_t>(b.type)]
                          : 0;
    credit_kill(b.killer, b.owner, worth, 0.0, false);
  }
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (!u.alive_not_dying()) continue;
    if (u.vet.flash_frames > 0) --u.vet.flash_frames;
    const int r = vet_rank(u.vet.value);
    if (r == u.vet.rank) continue;
    if (u.vet.rank != -1) {
      vet_events_.push_back(VetEvent{static_cast<std::int32_t>(i), u.vet.rank, r});
      if (r == 2) u.vet.flash_frames = vet_rules_.elite_flash_timer;
    }
    u.vet.rank = r;
    refresh_vet_stats(static_cast<int>(i));
  }
  const int n = self_heal_interval(vet_rules_.repair_rate);
  for (Unit& u : units_) {
    if (!u.alive_not_dying() || u.transport >= 0) continue;
    if (!u.vet.self_heal && !vet_applies(u, Ability::SelfHeal)) continue;
    if (should_self_heal(f, n, true, u.health, u.strength)) ++u.health;
  }
}

std::vector<VetEvent> World::take_vet_events() {
  std::vector<VetEvent> out;
  out.swap(vet_events_);
  return out;
}

}  // namespace qv7engine
