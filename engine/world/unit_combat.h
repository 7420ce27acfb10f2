// A unit type's combat profile as the rules resolution builds it; units copy it at creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/projectile.h"
#include "engine/world/special_records.h"
#include "engine/world/unit_blocks.h"
#include "engine/world/unit_loco.h"
#include "engine/world/weapon.h"

namespace qv7engine {

// SpeedType codes.
inline constexpr int kSpeedFoot = 0;
inline constexpr int kSpeedTrack = 1;
inline constexpr int kSpeedWheel = 2;
inline constexpr int kSpeedHover = 3;
inline constexpr int kSpeedWinged = 4;
inline constexpr int kSpeedFloat = 5;
inline constexpr int kSpeedAmphibious = 6;
inline constexpr int kSpeedFloatBeach = 7;
inline constexpr int kSpeedOther = 255;

struct UnitCombat {
  std::int32_t strength = 1;
  std::string armor;
  std::string image;
  // Primary weapon and its warhead (damage, ROF, Range, Verses, CellSpread, PercentAtMax,
  // AffectsAllies, InfDeath, prone damage, burst, fragments) and its projectile.
  WeaponStats primary;
  ProjectileSpec projectile;
  bool has_elite_primary = false;
  WeaponStats elite_primary;
  ProjectileSpec elite_projectile;
  std::int32_t speed_type = kSpeedOther;
  std::int32_t rot = 0;
  double speed_cps = 0;
  std::int32_t base_speed = 0;  // rules Speed, 0..100
  bool vehicle = false;
  std::int32_t passengers = 0;
  std::int32_t size_limit = 0;
  std::int32_t size = 1;
  bool flier = false;
  double flight_level = 0;
  double climb_rate = 0;
  double crash_rate = 0;
  double air_speed = 0;
  double air_turn_rate = 0;
  bool balloon_hover = false;
  bool omni_fire = false;
  bool naval = false;
  std::int32_t domain = 0;
  std::int32_t starting_rank = 0;
  std::int32_t sight = 0;
  std::int32_t cost = 0;
  bool trainable = true;
  bool dont_score = false;
  bool self_healing = false;
  std::uint32_t veteran_abilities = 0;
  std::uint32_t elite_abilities = 0;
  WeaponStats secondary_stats;
  WeaponSlot secondary_weapon;
  WeaponSlot elite_secondary_weapon;
  WeaponSlot occupy_weapon;
  WeaponSlot elite_occupy_weapon;
  bool primary_aa = false;
  bool primary_ag = true;
  bool can_deploy = false;
  std::int32_t deployed_slot = 1;
  bool crusher = false;
  bool auto_crush = false;
  bool crushable = false;
  bool infantry = false;
  bool track_driven = false;
  UnitLoco loco;
  std::string deploy_target;
  bool primary_hits_bridges = false;
  bool occupier = false;
  bool disguise_when_still = false;
  bool psionic_weapon = false;
  AnType an;
  UnitTypeW6 w6;
  UnitTypeTgt tgt;
  UnitTypeW7 w7;
  UnitProfileW5 w5;

  friend bool operator==(const UnitCombat&, const UnitCombat&) = default;
};

}  // namespace qv7engine
