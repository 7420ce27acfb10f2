// What the dead leave behind: death weapons, the bombs they carried and their parasites.
// A death weapon can kill a neighbour whose own goes off in turn; such chains run out within
// the frame, up to a bound, so one huge chain cannot stall a frame.
#include "engine/world/abilities.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

constexpr int kDeathPasses = 16;

// The weapon a unit fires as it dies, or null.
const WeaponSpec* death_weapon_of(const Unit& u) {
  const AbilityProfile& p = u.ability;
  if (p.explodes) return &p.death_weapon;
  if (p.primary_special != WeaponSpecial::Suicide) return nullptr;
  const int i = u.ifv_weapon;
  if (p.gunner && i >= 0 && static_cast<std::size_t>(i) < p.ifv_weapons.size())
    return &p.ifv_weapons[static_cast<std::size_t>(i)];
  return &p.death_weapon;
}

}  // namespace

void World::ability_death_pass() {
  const std::uint64_t now = ability_frame_;
  for (int pass = 0; pass < kDeathPasses; ++pass) {
    bool handled = false;
    for (std::size_t i = 0; i < units_.size(); ++i) {
      const int unit = static_cast<int>(i);
      if (!units_[i].alive || units_[i].death_clock < 0 || units_[i].ability_death_done) continue;
      handled = true;
      units_[i].ability_death_done = true;
      const WeaponSpec* weapon = death_weapon_of(units_[i]);
      if (weapon != nullptr && weapon->present && weapon->special_kind != WeaponSpecial::IvanBomb) {
        // A copy: the blast may reach this very unit's record.
        const WeaponSpec w = *weapon;
        ability_event(AbilityEventKind::DeathWeaponFired, unit, -1, w.damage, 0, false);
        ability_area_damage(unit, units_[i].pos_x, units_[i].pos_y, w, w.damage, unit_abs_z(unit));
        if (w.rad_level > 0)
          rad_.detonate(units_[i].cell_x, units_[i].cell_y, ability_trunc(w.cell_spread),
                        w.rad_level, now, ability_rules_);
      }
      if (units_[i].bomb_frame >= 0) {
        units_[i].bomb_frame = -1;
        ability_event(AbilityEventKind::BombBlast, units_[i].bomber, unit, 0, 0, false);
        ability_area_damage(units_[i].pos_x, units_[i].pos_y, ability_rules_.ivan_blast,
                            ability_rules_.ivan_damage, unit_abs_z(unit));
      }
      const int parasite = units_[i].parasite;
      if (valid_unit(parasite)) {
        units_[i].parasite = -1;
        Unit& p = units_[static_cast<std::size_t>(parasite)];
        const bool suppressed = static_cast<std::int64_t>(now) < p.suppressed_until;
        bool out = false;
        if (!suppressed)
          out = parasite_leave(parasite, unit, units_[i].cell_x, units_[i].cell_y,
                               units_[i].on_deck != 0 ? 1 : 0, true);
        if (!out) {
          p.alive = false;
          p.strength = 0;
          p.carrier = -1;
          p.ability_death_done = true;
          if (suppressed) ability_event(AbilityEventKind::ParasiteLost, parasite, unit, 0, 0, false);
        }
      }
      units_[i].warp_remaining = 0;
      units_[i].warp_unit = -1;
      units_[i].warp_building = -1;
    }
    for (std::size_t i = 0; i < buildings_.size(); ++i) {
      Building& b = buildings_[i];
      if (b.state != kBuildingDestroyed || b.death_processed) continue;
      handled = true;
      b.death_processed = true;
      b.delayed_kill = false;
      b.warp_remaining = 0;
      const double cx = (b.width - 1) * 0.5 + b.cell_x;
      const double cy = (b.height - 1) * 0.5 + b.cell_y;
      const std::vector<BuildingTypeDef>& types = building_types();
      const bool typed = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size();
      if (!b.erased && !building_sold(b) && typed) {
        const BldTypeW5& t = types[static_cast<std::size_t>(b.type)].w5;
        if (t.explodes && t.death_weapon.present) {
          const WeaponSpec w = t.death_weapon;
          ability_area_damage(cx, cy, w, w.damage, kAbilityGroundZ);
          if (w.rad_level > 0)
            rad_.detonate(ability_round(cx), ability_round(cy), ability_trunc(w.cell_spread),
                          w.rad_level, now, ability_rules_);
        }
      }
      if (buildings_[i].bomb_frame >= 0) {
        buildings_[i].bomb_frame = -1;
        ability_event(AbilityEventKind::BombBlast, buildings_[i].bomb_planter,
                      static_cast<int>(i), 0, 0, true);
        ability_area_damage(cx, cy, ability_rules_.ivan_blast, ability_rules_.ivan_damage,
                            kAbilityGroundZ);
      }
    }
    if (!handled) break;
  }
}

}  // namespace qv7engine
