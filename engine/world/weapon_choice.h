// Which weapon a unit uses against a target, and making a slot the active weapon.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/special_records.h"
#include "engine/world/unit.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/veterancy.h"
#include "engine/world/weapon.h"

namespace qv7engine {

bool verses_allows(const std::vector<std::int32_t>& verses, int armor);
bool slot_can_target(const WeaponSlot& slot, bool air, int armor);
// 0 primary, 1 secondary, -1 none; the primary wins every tie.
int choose_weapon(const WeaponSlot& primary, const WeaponSlot& secondary, bool air, int armor);

WeaponSlot primary_view(const Unit& u);
// The verses of primary_view(u), read where they are kept instead of copied.
const std::vector<std::int32_t>& primary_verses(const Unit& u);
const WeaponSlot& secondary_view(const Unit& u);

// The air and naval layer's revision of a weapon choice against a target on water: the slot
// to use (0 first, 1 second, -1 none), or the given slot. The last flag has no effect.
int an_naval_slot(const AnType& type, int slot, bool has_second, bool target_on_water,
                  bool target_underwater, bool target_submerged, bool target_soft,
                  bool target_hover, bool target_airborne, bool unused);

int unit_weapon_for_unit(const Unit& attacker, const Unit& target);
bool unit_primary_can_fire_at(const Unit& attacker, const Unit& target);
int unit_weapon_for_building(const Unit& attacker, int armor, bool bombed, bool on_water);

// Copies the numbers a fired shot reads (range, verses, spread, burst, wall and fragment data)
// from a weapon record, a slot or the primary's stats, into the unit's active-weapon fields.
template <class Weapon>
void copy_active_weapon_numbers(Unit& u, const Weapon& src) {
  u.range = src.range;
  u.verses = src.verses;
  u.cell_spread = src.cell_spread;
  u.percent_at_max = src.percent_at_max;
  u.w6.burst = src.burst;
  u.w6.omni_fire = src.omni_fire ? 1 : 0;
  u.w6.parasite_hitter = src.sonic ? 1 : 0;
  u.w6.wall_flags = src.wall_flags;
  u.shrapnel_count = src.shrapnel_count;
  u.shrapnel_damage = src.shrapnel_damage;
  u.shrapnel_range = src.shrapnel_range;
  u.shrapnel_verses = src.shrapnel_verses;
}

// Copies what a shot of a structure's weapon slot reads besides damage, rate of fire and
// range into a stand-in shooter: verses, spread, projectile, deaths, walls and layers.
inline void copy_slot_shot_fields(Unit& u, const WeaponSlot& w) {
  u.verses = w.verses;
  u.cell_spread = w.cell_spread;
  u.percent_at_max = w.percent_at_max;
  u.affects_allies = w.affects_allies;
  u.projectile = w.projectile;
  u.inf_death = w.inf_death;
  u.prone_factor = w.prone_damage;
  u.w6.wall_flags = w.wall_flags;
  u.weapon_aa = w.anti_air;
  u.weapon_ag = w.anti_ground;
}

// Makes slot 0 or 1 the active weapon; rules is the World's veterancy rules or null.
void activate_weapon_slot(Unit& u, int slot, const VeterancyRules* rules);

}  // namespace qv7engine
