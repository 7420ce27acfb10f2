// Embedded unit blocks: a copy of one block of the type's combat profile followed by the
// per-unit state that goes with it. The type part is copied at creation and never changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/cellxy.h"

namespace qv7engine {

struct UnitTypeW6 {
  std::int32_t burst = 1;         // of the primary weapon
  std::uint8_t omni_fire = 0;     // of the primary weapon
  std::uint8_t sonic = 0;         // of the primary warhead
  bool bomb_disarm = false;       // the primary is used only against targets carrying a bomb
  std::int32_t open_transport_weapon = -1;
  double air_range_bonus = 0;
  bool deployed_crushable = true;
  bool can_approach_target = true;  // drives after a target out of range
  bool omni_crusher = false;
  bool omni_crush_resistant = false;
  std::int32_t wall_flags = 0;  // of the primary warhead: 1 Wall, 2 Wood, 4 WallAbsoluteDestroyer
  bool decloak_to_fire = true;
  bool powered_unit = false;
  friend bool operator==(const UnitTypeW6&, const UnitTypeW6&) = default;
};

// The state's `burst` and `wall_flags` are those of the active weapon; the type's own stay in
// `type_w6`.
struct UnitW6 {
  UnitTypeW6 type_w6;
  std::int32_t burst = 1;
  std::int32_t burst_shot = 0;
  std::uint8_t omni_fire = 0;
  std::uint8_t parasite_hitter = 0;
  std::uint8_t parasite_hit = 0;
  bool parasite_purge = false;
  std::int32_t wall_flags = 0;
  bool unpowered = false;
  std::int32_t spin = 0;
  friend bool operator==(const UnitW6&, const UnitW6&) = default;
};

struct UnitTypeTgt {
  std::string name;  // the type id, upper-cased
  std::uint8_t insignificant = 0;
  bool legal_target = true;
  bool immune_to_psionics = false;
  double guard_range = 0;
  bool default_to_guard_area = false;
  bool opportunity_fire = false;  // acquires targets on the move
  bool selectable_combatant = false;
  bool to_protect = false;
  std::int32_t threat_posed = 0;
  double special_threat_value = 0;
  bool attack_cursor_on_friendlies = false;
  bool prevent_attack_move = false;
  std::int32_t cost = 0;
  friend bool operator==(const UnitTypeTgt&, const UnitTypeTgt&) = default;
};

struct UnitTgt {
  UnitTypeTgt tgt_type;
  bool in_playfield = true;
  bool area_guard = false;
  std::int32_t mission = -1;
  std::int32_t scan_delay = 0;
  bool guard_chase = false;
  bool override_active = false;
  Cellxy resume_cell{-1, -1};
  bool resume_area_guard = false;
  Cellxy guard_cell{-1, -1};
  Cellxy attack_move_cell{-1, -1};
  std::int32_t help_frame = 0;
  bool team_opportunity_fire = false;
  bool team_no_retaliate = false;
  std::int32_t scatter_cell = -1;
  bool w7_rof = false;
  std::int32_t rof_frames = 0;
  double rof_mul = 1.0;
  double firepower_mul = 1.0;
  double vet_rof_mul = 1.0;
  friend bool operator==(const UnitTgt&, const UnitTgt&) = default;
};

struct UnitTypeW7 {
  bool agent = false;
  bool infiltrate = false;
  bool engineer = false;
  bool perma_disguise = false;
  bool detect_disguise = false;
  bool selectable_combatant = false;
  bool move_to_shroud = true;
  bool default_to_guard_area = false;
  bool turret = true;
  std::int32_t primary_blink_time = 0;
  std::int32_t elite_blink_time = 0;
  bool deploy_fire_area = false;
  std::int32_t undeploy_delay = -1;
  std::int32_t mind_control_capacity = 1;
  bool infinite_mind_control = false;
  double build_time_multiplier = 1.0;
  friend bool operator==(const UnitTypeW7&, const UnitTypeW7&) = default;
};

struct UnitW7 {
  // The deploy timer pass reads these two of every record and the type's guard and turret
  // flags of the live ones: together they fill the block's first half line.
  std::int64_t reinfest_frame = -1;
  bool w7_spare_flag = false;
  UnitTypeW7 type_w7;
  std::int32_t blink_frames = 0;
  std::int32_t redisguise_frames = 0;
  bool was_firing = false;
  std::int32_t parasite_damage = 0;
  std::int64_t w7_spare_frame = -1;
  std::int64_t deploy_frame = -1;
  std::int32_t eraser = -1;
  std::int32_t depot = -1;
  std::int32_t controller = -1;
  std::vector<std::int32_t> controlled;
  std::int32_t psionic_target = -1;
  friend bool operator==(const UnitW7&, const UnitW7&) = default;
};

}  // namespace qv7engine
