// Weapon records: a resolved weapon slot and the number block of a primary weapon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/projectile.h"

namespace qv7engine {

struct WeaponSlot {
  // What the weapon choice and the reach test of every slot they look at, first: a unit's
  // spare slots lie far from its other fields, and each line read of them is a miss.
  bool present = false;
  bool never_use = false;
  bool anti_air = false;
  bool anti_ground = true;
  double range = 0;
  std::vector<std::int32_t> verses;
  std::string name;
  std::int32_t damage = 0;
  std::int32_t rof = 0;
  double cell_spread = 0;
  double percent_at_max = 1.0;
  bool affects_allies = true;
  ProjectileSpec projectile;
  bool omni_fire = false;
  bool wall = false;
  std::int32_t inf_death = 0;
  double prone_damage = 1.0;
  std::int32_t burst = 1;
  bool sonic = false;
  bool bomb_disarm = false;
  std::int32_t wall_flags = 0;
  double minimum_range = 0;
  std::int32_t shrapnel_count = 0;
  std::int32_t shrapnel_damage = 0;
  double shrapnel_range = 0;
  std::vector<std::int32_t> shrapnel_verses;

  friend bool operator==(const WeaponSlot&, const WeaponSlot&) = default;
};

struct WeaponStats {
  std::int32_t damage = 0;
  std::int32_t rof = 0;
  double range = 0;
  std::vector<std::int32_t> verses;
  double cell_spread = 0;
  double percent_at_max = 1.0;
  bool affects_allies = true;
  std::int32_t inf_death = 0;
  double prone_damage = 1.0;
  std::int32_t burst = 1;
  bool omni_fire = false;
  bool sonic = false;
  std::int32_t wall_flags = 0;
  std::int32_t shrapnel_count = 0;
  std::int32_t shrapnel_damage = 0;
  double shrapnel_range = 0;
  std::vector<std::int32_t> shrapnel_verses;

  friend bool operator==(const WeaponStats&, const WeaponStats&) = default;
};

}  // namespace qv7engine
