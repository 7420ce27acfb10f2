// A structure of the match and a structure type as the World uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/cellxy.h"
#include "engine/world/weapon.h"

namespace qv7engine {

inline constexpr int kBuildingUp = 0;
inline constexpr int kBuildingComplete = 1;
inline constexpr int kBuildingDestroyed = 2;

struct Building {
  std::int32_t type = -1;
  std::int32_t cell_x = 0, cell_y = 0;
  std::int32_t width = 1, height = 1;
  std::int32_t owner = 0;
  std::int32_t strength = 0;
  std::int32_t max_strength = 0;
  std::int32_t armor = 0;
  std::int32_t sight = 0;
  bool reveals_map = false;
  std::int32_t state = kBuildingUp;
  double build_elapsed = 0;
  double build_time = 0;
  bool alive = true;
  bool foundation_freed = false;
  bool selling = false;
  bool powered_down = false;  // also keeps a consumer's drain out of the power totals
  bool output_off = false;    // keeps a producer's output out of the power totals
  std::int32_t rally_x = 0, rally_y = 0;
  bool rally_set = false;
  bool vet_tracked = false;
  bool vet_credited = false;
  double vet_armor = 1.0;
  std::int32_t killer = -1;
  std::int32_t last_attacker = -1;
  std::int32_t owner_before_capture = -1;
  std::int64_t bomb = -1;
  std::int32_t protect_frames = 0;
  std::int32_t curtain_frames = 0;
  std::int32_t untargetable_count = 0;
  std::int32_t wall_damage_stage = 0;
  std::int32_t target_unit = -1;
  std::int32_t target_building = -1;
  std::int32_t rearm = 0;
  std::int32_t last_weapon = 0;
  double fire_clock = 0;
  bool offline = false;
  double turret_facing = 32768;
  std::int32_t burst = 0;
  bool warped = false;
  std::uint8_t overpowered = 0;
  std::vector<std::int32_t> overpowerers;
  std::int32_t prism_state = 0;
  std::int32_t prism_clock = 0;
  std::int32_t prism_supports = 0;
  std::int32_t prism_master = -1;
  bool in_playfield = true;
  bool insignificant = false;
  bool legal_target = true;
  std::vector<std::int32_t> occupants;
  std::int32_t garrison_shooter = 0;
  std::int32_t garrison_cooldown = 0;
  double garrison_flash = 0;
  std::int32_t garrison_target_unit = -1;
  std::int32_t garrison_target_building = -1;
  // Build-up, repair and sale state of the economy layer.
  double death_clock = 0;
  bool repairing = false;
  bool primary = false;

  friend bool operator==(const Building&, const Building&) = default;
};

struct BuildingTypeDef {
  std::string name;
  std::string image;
  std::int32_t foundation_w = 1;
  std::int32_t foundation_h = 1;
  std::int32_t strength = 1;
  std::int32_t sight = 0;
  std::int32_t armor = 0;
  std::int32_t cost = 0;
  std::int32_t build_cost = 0;
  std::int32_t power = 0;
  std::int32_t adjacent = 0;
  std::int32_t tech_level = 0;
  std::string cameo;
  std::string explosion;
  bool unsellable = false;
  bool click_repairable = true;
  bool capturable = false;
  bool spyable = false;
  bool unit_repair = false;
  WeaponSlot weapon_primary;
  WeaponSlot weapon_secondary;
  bool armed = false;
  bool powered = false;
  std::int32_t rot = 0;
  bool turret = false;
  double guard_range = 0;
  bool can_be_occupied = false;
  bool can_occupy_fire = false;
  std::int32_t max_number_occupants = 0;
  bool bridge_repair_hut = false;
  bool gate = false;
  bool wall = false;
  std::int32_t wall_stages = 0;
  bool insignificant = false;
  bool construction_yard = false;
  bool prism_type = false;
  bool overpowerable = false;
  std::int32_t delayed_fire_delay = 0;
  // Production: the names a house must own first, and the factory kind (0 none, 1 infantry,
  // 2 vehicle, 3 naval, 4 aircraft).
  std::vector<std::string> prerequisites;
  std::int32_t factory = 0;

  friend bool operator==(const BuildingTypeDef&, const BuildingTypeDef&) = default;
};

// The cells of a foundation, row by row; empty for a size of 0 or less.
std::vector<Cellxy> foundation_cells(int x, int y, int width, int height);

// The cells a structure may stand on for good: 1 where the land type (at most 11) is one
// `land_ok` allows and no exclusion grid is set; an exclusion grid shorter than the cell index
// does not exclude it. `land_ok` holds one flag for each of the 12 land types.
std::vector<std::uint8_t> buildable_static(const std::vector<std::uint8_t>& land,
                                           const std::vector<std::uint8_t>& blocked,
                                           const std::vector<std::uint8_t>& ramps,
                                           const std::vector<std::uint8_t>& extra,
                                           const bool* land_ok);

// Marks a live building destroyed; the record stays.
void kill_building(Building& b);

// Build-up and death clocks of one frame: a building under construction completes when its
// build time has passed, a destroyed one leaves the map a second after its death. Returns the
// buildings that completed in this frame.
std::vector<std::int32_t> step_buildings(std::vector<Building>& buildings, double dt);

}  // namespace qv7engine
