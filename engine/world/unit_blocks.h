// Embedded unit blocks: a copy of one block of the type's combat profile followed by the
// per-unit state that goes with it. The type part is copied at creation and never changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// The state's `burst` and `wall_flags` are those of the active weapon; they hide the type's
// members of the same names, which stay reachable as UnitTypeW6::burst and
// UnitTypeW6::wall_flags.
struct UnitW6 : UnitTypeW6 {
  std::int32_t burst = 1;
  std::int32_t burst_fired = 0;
  std::uint8_t weapon_omni_fire = 0;
  std::uint8_t marks_bound_hit = 0;
  std::uint8_t bound_hit = 0;
  bool w6_flag = false;
  std::int32_t wall_flags = 0;
  bool w6_state_flag = false;
  std::int32_t w6_state_value = 0;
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

struct UnitTgt : UnitTypeTgt {
  bool in_playfield = true;
  bool area_guard = false;
  std::int32_t mission = -1;
  std::int32_t scan_clock = 0;
  bool acquired_moving = false;
  bool return_pending = false;
  std::int32_t return_x = -1;
  std::int32_t return_y = -1;
  bool return_area_guard = false;
  std::int32_t guard_home_x = -1;
  std::int32_t guard_home_y = -1;
  std::int32_t attack_move_x = -1;
  std::int32_t attack_move_y = -1;
  std::int32_t help_call_frame = 0;
  bool acquire_moving_now = false;
  bool suicide_team = false;
  std::int32_t crush_warned_cell = -1;
  bool crew_rof = false;
  std::int32_t crew_rof_count = 0;
  double crew_rof_frames = 1.0;
  double house_firepower_mul = 1.0;
  double crew_rof_mult = 1.0;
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

struct UnitW7 : UnitTypeW7 {
  std::int32_t disguise_delay = 0;
  std::int32_t disguise_cooldown = 0;
  bool was_firing = false;
  bool w7_state_flag = false;
  std::int64_t w7_frame_a = -1;
  std::int32_t bound_max_hit = 0;
  std::int64_t w7_frame_b = -1;
  std::int64_t w7_frame_c = -1;
  std::int32_t w7_ref_a = -1;
  std::int32_t depot_target = -1;
  std::int32_t w7_ref_b = -1;
  std::vector<std::int32_t> held_units;
  std::int32_t psionic_target = -1;
  friend bool operator==(const UnitW7&, const UnitW7&) = default;
};

}  // namespace qv7engine
