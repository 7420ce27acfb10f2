// Weapons read from the rules: a weapon section with its warhead and projectile becomes one
// weapon slot; a unit or building type's weapon keys become its four slots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/rules.h"
#include "engine/world/building.h"
#include "engine/world/unit_combat.h"
#include "engine/world/weapon.h"

namespace qv7engine {

// Wall bits of a warhead: 1 Wall, 2 Wood, 4 WallAbsoluteDestroyer.
inline constexpr std::int32_t kWallBit = 1;
inline constexpr std::int32_t kWoodBit = 2;
inline constexpr std::int32_t kWallDestroyerBit = 4;

// Not present, and every member at its empty value, when the name is empty or its section
// gives none of Damage, ROF and Range.
WeaponSlot resolve_weapon_slot(const qv7assets::Rules& rules, std::string_view weapon);
std::int32_t warhead_wall_flags(const qv7assets::Rules& rules, std::string_view warhead);
// Damage factor against prone infantry; a value with a percent sign is a percentage.
double warhead_prone_damage(const qv7assets::Rules& rules, std::string_view warhead);

struct TypeWeapons {
  std::array<WeaponSlot, 2> normal;  // primary, secondary
  std::array<WeaponSlot, 2> elite;   // elite primary, elite secondary
  std::int32_t deploy_fire_weapon = 1;
  friend bool operator==(const TypeWeapons&, const TypeWeapons&) = default;
};

// The weapon section a type names for slot 0 or 1; empty when it names none.
std::string type_weapon_id(const qv7assets::Rules& rules, std::string_view type, int slot, bool elite);
TypeWeapons resolve_type_weapons(const qv7assets::Rules& rules, std::string_view type);
// The building type's weapons, whether it is armed, its turret and garrison settings, and its
// abilities (the prism tower flag among them).
void fill_building_weapons(const qv7assets::Rules& rules, std::string_view type, BuildingTypeDef& def);

// The unit profile's secondary, elite and garrison weapons, deploy fire, crushing and
// locomotion, then its `w7` block.
void fill_unit_combat_extras(const qv7assets::Rules& rules, std::string_view type,
                             const TypeWeapons& tw, UnitCombat& out);
// Agents, engineers, disguises, guard behaviour, mind control and build time.
void fill_unit_w7(const qv7assets::Rules& rules, std::string_view type, const TypeWeapons& tw,
                  UnitTypeW7& out);

}  // namespace qv7engine
