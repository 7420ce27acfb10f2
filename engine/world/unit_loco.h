// The unit's locomotion block and the World's locomotion rules.
#pragma once

#include <cstdint>

namespace qv7engine {

// A unit type's locomotor settings; every profile and every unit's drive state hold a copy.
struct LocoType {
  std::int32_t kind = -1;  // 0 drive, 1 walk, 2 hover, 3 ship; others follow the flags
  bool accelerates = false;
  double acceleration_factor = 0.03;
  double deacceleration_factor = 0.002;
  std::int32_t slowdown_distance = 500;
  friend bool operator==(const LocoType&, const LocoType&) = default;
};

struct UnitLoco {
  LocoType loco;  // the type's locomotor settings, copied at creation
  // Movement state.
  double speed_frac = 0.0;
  double max_speed_frac = 1.0;
  double track_travel = 0.0;
  std::int32_t track = -1;
  std::int32_t track_flags = 0;
  std::int32_t track_step = 0;
  std::int32_t track_end_facing = 0;
  std::int32_t track_head_x = 0, track_head_y = 0;
  std::int32_t track_mid_x = 0, track_mid_y = 0;
  bool track_two_cell = false;
  bool track_mid_reached = false;
  std::uint8_t track_mid_deck = 0;
  std::uint8_t track_head_deck = 0;
  double hover_throttle = 0.0;
  double block_wait = 0.0;
  double block_clock = -1.0;
  std::int32_t block_count = 0;
  friend bool operator==(const UnitLoco&, const UnitLoco&) = default;
};

struct LocoRules {
  std::int32_t path_delay_frames = 9;
  std::int32_t blockage_path_delay = 60;
  std::int32_t close_enough = 576;
  double condition_yellow = 0.5;
  double hover_acceleration = 0.02;
  double hover_brake = 0.03;
  double hover_boost = 1.5;
  friend bool operator==(const LocoRules&, const LocoRules&) = default;
};

}  // namespace qv7engine
