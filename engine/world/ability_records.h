// Records of the ability system: a weapon as abilities and death weapons fire it, the global
// ability rules, a unit type's ability profile and the event the ability step reports.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/projectile.h"

namespace qv7engine {

// What a weapon does besides damage.
enum class WeaponSpecial : std::uint8_t { None = 0, Parasite = 1, Temporal = 2, IvanBomb = 3, Suicide = 4 };

// The defaults are those of a weapon that is not named or has no section in the rules.
struct WeaponSpec {
  bool present = false;
  std::int32_t damage = 0;  // negative for a healing weapon
  std::int32_t rof = 0;     // frames between shots
  double range = 0;
  std::vector<std::int32_t> verses;
  double cell_spread = 0;  // cells
  double percent_at_max = 1.0;
  std::int32_t rad_level = 0;  // radiation left where it explodes
  WeaponSpecial special_kind = WeaponSpecial::None;
  bool slot_present = false;  // also resolved as an ordinary weapon slot
  bool anti_air = false;
  bool anti_ground = true;
  ProjectileSpec projectile;
  bool causes_delay_kill = false;
  std::int32_t delay_kill_frames = 0;
  double delay_kill_at_max = 1.0;
  std::int32_t burst = 1;
  bool omni_fire = false;
  bool affects_allies = true;
  double prone_damage = 1.0;
  std::int32_t inf_death = 0;
  std::int32_t wall_flags = 0;
  friend bool operator==(const WeaponSpec&, const WeaponSpec&) = default;
};

inline constexpr std::int32_t kIvanDamage = 450;

// The Ivan bomb's blast when the rules name no warhead of their own for it.
inline WeaponSpec default_ivan_weapon() {
  WeaponSpec w;
  w.present = true;
  w.damage = kIvanDamage;
  w.verses = {100, 100, 100, 100, 100, 100, 100, 250, 20, 100, 100};
  w.cell_spread = 1.5;
  w.percent_at_max = 0.25;
  return w;
}

// One per World; a new World holds the defaults the rules resolution falls back to.
struct AbilityRules {
  std::int32_t rad_duration_multiple = 1;
  std::int32_t rad_application_delay = 16;
  std::int32_t rad_level_max = 500;
  std::int32_t rad_level_delay = 90;
  double rad_level_factor = 0.2;
  std::vector<std::int32_t> rad_site_verses = {100, 100, 100, 50, 10, 10, 0, 0, 0, 100, 100};
  std::int32_t chrono_distance_factor = 48;  // leptons per frame of teleport delay
  bool chrono_trigger = true;
  std::int32_t chrono_minimum_delay = 16;
  std::int32_t chrono_range_minimum = 0;
  double c4_delay = 0.03;  // minutes
  std::int32_t ivan_damage = kIvanDamage;
  std::int32_t ivan_timed_delay = 450;
  WeaponSpec ivan_blast = default_ivan_weapon();
  friend bool operator==(const AbilityRules&, const AbilityRules&) = default;
};

struct AbilityProfile {
  // Kind of the unit's current weapon: the primary's at first, then whichever the ability
  // step switches to. Any kind but None means the ability layer carries out the attack.
  // The target scan of every idle unit reads these three each frame: they share the
  // record's first cache line. Saves and hashes go by field, so their place changes nothing.
  WeaponSpecial primary_special = WeaponSpecial::None;
  bool c4 = false;                  // plants C4 on the buildings it attacks
  bool no_passive_acquire = false;  // also set while the current weapon heals
  double c4_range = 0;              // cells, the reach it plants from
  bool teleporter = false;
  bool explodes = false;
  WeaponSpec death_weapon;  // damage already scaled by the death-weapon modifier
  bool deploy_fire = false;
  WeaponSpec deploy_fire_weapon;
  bool immune_to_radiation = false;
  bool parasiteable = true;
  bool warpable = true;
  bool no_retaliate = false;
  std::int32_t suppression_threshold = 0;
  std::int32_t ifv_mode = 0;  // as a passenger: which weapon of a gunner it selects
  bool gunner = false;        // its weapon depends on its first passenger
  std::vector<WeaponSpec> ifv_weapons;
  std::vector<WeaponSpec> ifv_elite_weapons;
  bool infantry = false;
  friend bool operator==(const AbilityProfile&, const AbilityProfile&) = default;
};

// The attack of a unit with this profile is handed over to the ability layer.
inline bool ability_fires(const AbilityProfile& p) { return p.primary_special != WeaponSpecial::None; }

enum class AbilityEventKind : std::int32_t {
  ParasiteAttached = 0,
  ParasiteTick = 1,
  ParasiteExit = 2,
  ParasiteLost = 3,
  Teleported = 4,
  Unfrozen = 5,
  EraseStarted = 6,
  Erased = 7,
  BombPlanted = 8,
  BombBlast = 9,
  C4Planted = 10,
  C4Blast = 11,
  SuicideFired = 12,
  DeathWeaponFired = 13,
  DeployFired = 14,
  RadiationHit = 15,
  WeaponModeChanged = 16,
  DeployToggled = 17,
};

// -1 in an index field stands for none.
struct AbilityEvent {
  std::int32_t kind = 0;  // an AbilityEventKind
  std::int32_t unit = -1;
  std::int32_t other = -1;
  std::int32_t value_a = 0;
  std::int32_t value_b = 0;
  bool other_is_building = false;  // `other` is a building index
  friend bool operator==(const AbilityEvent&, const AbilityEvent&) = default;
};

}  // namespace qv7engine
