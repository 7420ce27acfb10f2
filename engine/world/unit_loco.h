// The unit's locomotion block and the World's locomotion rules.
#pragma once

#include <cstdint>

#include "engine/world/cellxy.h"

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
  double speed_target = 1.0;
  double track_leptons = 0.0;
  std::int32_t track = -1;
  std::int32_t track_flags = 0;
  std::int32_t track_step = 0;
  std::int32_t track_end_facing = 0;
  Cellxy track_end;
  Cellxy track_mid;
  bool track_via_mid = false;
  bool mid_entered = false;
  std::uint8_t mid_layer = 0;
  std::uint8_t end_layer = 0;
  double hover_frac = 0.0;
  double block_wait = 0.0;
  double block_patience = -1.0;
  std::int32_t ally_blocks = 0;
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
