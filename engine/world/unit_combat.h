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
inline constexpr int kSpeedOther = -1;  // absent or not one of the above

// The primary weapon's numbers are spread over the profile: the plain numbers at the top, its
// projectile in `projectile`, burst, omni-fire, sonic, bomb disarm and wall bits in `w6`,
// infantry death and prone factor near the end, shrapnel in the `shrapnel_*` members. The
// elite primary is a compact number block; the other weapons are whole slots.
struct UnitCombat {
  std::int32_t strength = 1;
  std::string armor;
  std::string image;
  std::int32_t damage = 0;
  std::int32_t rof = 0;
  double range = 0;  // cells
  std::vector<std::int32_t> verses;
  double cell_spread = 0;
  double percent_at_max = 1.0;
  bool affects_allies = true;
  std::int32_t speed_type = kSpeedOther;
  ProjectileSpec primary_projectile;
  std::int32_t rot = 0;        // set by the callers that build vehicles
  bool has_turret = false;     // set by the callers that build vehicles
  double speed = 0;            // cells per second on the ground
  bool vehicle = false;        // holds a whole cell rather than an infantry spot
  std::int32_t passengers = 0;
  std::int32_t size_limit = 0;
  std::int32_t size = 1;
  bool flier = false;  // jumpjets and aircraft; the next members hold the air movement
  double flight_level = 0;  // leptons
  double climb_rate = 0;    // per second
  double descent_rate = 0;  // per second
  double cruise_speed = 0;  // cells per second
  double air_turn_rate = 0;
  bool balloon_hover = false;
  bool omni_fire = false;
  bool naval = false;
  std::int32_t move_class = 0;  // 0 land, 1 naval, 2 amphibious
  std::int32_t initial_rank = 0;
  std::int32_t sight = 0;
  std::int32_t cost = 0;
  bool trainable = true;
  bool dont_score = false;
  bool self_healing = false;
  bool crate_goodie = false;
  std::uint32_t veteran_abilities = 0;
  std::uint32_t elite_abilities = 0;
  std::int32_t rules_speed = 0;  // the raw rules Speed
  bool has_elite_stats = false;
  WeaponStats elite_stats;
  WeaponSlot secondary;
  WeaponSlot elite_secondary;
  bool primary_aa = false;
  bool primary_ag = true;
  ProjectileSpec elite_projectile;
  bool has_elite_primary = false;
  bool deploy_fire = false;
  std::int32_t deployed_weapon = 1;  // 0 primary, 1 secondary
  bool crusher = false;
  bool crushable = false;
  bool auto_crush = false;
  bool infantry = false;
  bool terrain_speed = false;  // tracked ground or naval locomotor, or none given
  LocoType loco;
  std::string deploys_into;
  bool primary_bridges = false;  // the primary warhead has Wall: its shots hurt bridges
  bool occupier = false;
  WeaponSlot occupy_weapon;
  WeaponSlot elite_occupy_weapon;
  std::int32_t shrapnel_count = 0;
  std::int32_t shrapnel_damage = 0;
  double shrapnel_range = 0;
  std::vector<std::int32_t> shrapnel_verses;
  bool disguise_when_still = false;
  AnType an_type;
  std::int32_t inf_death = 0;
  double prone_damage = 1.0;
  UnitTypeW6 w6;
  UnitTypeTgt targeting;
  UnitTypeW7 w7;
  // Kept for the combat and feature-wave code that reads them from the profile.
  bool psionic_weapon = false;  // the primary weapon takes over minds; the psionic step fires it
  UnitProfileW5 w5;

  friend bool operator==(const UnitCombat&, const UnitCombat&) = default;
};

// The primary weapon's numbers gathered from the profile into one block, and laid back out.
WeaponStats primary_stats(const UnitCombat& p);
void set_primary_stats(UnitCombat& p, const WeaponStats& w);

}  // namespace qv7engine
