// The air and naval settings of a unit type, held in its combat profile and copied into every
// unit of the type when it is created.
#pragma once

#include <cstdint>
#include <string>

#include "engine/world/ability_records.h"

namespace qv7engine {

struct AnType {
  // What the per-frame scans over every unit read, first: a unit record is large, and each
  // cache line a scan touches in it costs a miss.
  bool no_passive_acquire = false;
  bool underwater = false;
  bool sensors = false;
  bool crashable = false;
  bool uses_ammo = false;
  bool missile_spawn = false;  // a rocket
  bool distributed_fire = false;
  bool hover_attack = false;
  std::int32_t spawner_kind = -1;  // the weapon slot that spawns (0 primary, 1 secondary), -1 none
  std::int32_t ambient_damage = 0;
  double weight = 1.0;
  bool cell_rangefinding = false;  // read by every reach test

  std::int32_t naval_targeting = 0;  // how it picks a weapon against targets on water, 0..6
  std::int32_t land_targeting = 0;   // 1: fires only at targets on water
  bool organic = false;
  bool teleporter = false;
  bool cloakable = false;
  std::int32_t sensors_sight = 0;  // cells
  double minimum_range = 0;  // cells, of the primary weapon
  std::int32_t ammo = 0;
  double flight_speed = 0;  // cells per second
  bool spawned = false;  // made by a carrier, and returns to it
  std::int32_t rocket_damage = 0;
  std::int32_t rocket_kind = -1;  // rocket block 0, 1 or 2
  std::int32_t rocket_speed_scaled = 0;
  bool no_shadow = false;
  std::string spawns;
  std::int32_t spawns_number = 0;
  std::int32_t spawn_regen_rate = 0;   // frames
  std::int32_t spawn_reload_rate = 0;  // frames
  bool landable = false;
  double reserved_double = 0;  // saved, unused
  double jumpjet_accel = 2.0;
  bool plain_projectile = false;
  bool fighter = false;
  std::int32_t slowdown_distance = 500;  // leptons
  bool airport_bound = false;
  WeaponSpec death_weapon;
  double spawner_range = 0;  // cells; -2 unlimited
  std::int32_t elite_ambient_damage = 0;
  std::int32_t radial_fire_segments = 0;
  bool radar_invisible = false;
  friend bool operator==(const AnType&, const AnType&) = default;
};

}  // namespace qv7engine
