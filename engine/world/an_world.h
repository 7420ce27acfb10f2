// The World's own state of the air and naval layer, which also carries the superweapon
// rules, strikes and event queue, and the records it holds.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/special_records.h"
#include "engine/world/unit_combat.h"

namespace qv7engine {

// Superweapon rules and the few air and naval settings read with them, one set per World.
struct SwParams {
  std::int32_t nuke_event_frames = 200;
  std::int32_t nuke_detonate_frames = 200;
  std::int32_t nuke_rad_level = 500;
  std::int32_t iron_curtain_duration = 750;
  std::int32_t chrono_delay = 60;
  std::int32_t lightning_deferment = 250;
  std::int32_t lightning_damage = 250;
  std::int32_t lightning_storm_duration = 180;
  std::int32_t lightning_hit_delay = 10;
  std::int32_t lightning_scatter_delay = 5;
  std::int32_t lightning_cell_spread = 10;
  std::int32_t lightning_separation = 3;
  double lightning_wh_cell_spread = 2.0;
  double lightning_wh_percent_at_max = 0.5;
  std::array<std::int32_t, kSwArmorClasses> lightning_wh_verses{100, 100, 100, 100, 100, 100,
                                                             100, 100, 100, 100, 100};
  std::int32_t lightning_wh_wall_flags = 0;
  std::int32_t nuke_wall_flags = 0;
  std::string amer_para_drop_inf = "E1";
  std::int32_t amer_para_drop_num = 8;
  std::string ally_para_drop_inf = "E1";
  std::int32_t ally_para_drop_num = 6;
  std::string sov_para_drop_inf = "E2";
  std::int32_t sov_para_drop_num = 9;
  std::int32_t paradrop_radius = 1024;  // leptons
  std::int32_t parachute_fall_rate = 5;  // leptons per frame
  std::int32_t cloak_delay_frames = 18;
  double ship_sinking_weight = 3.0;
  std::int32_t reload_frames = 270;
  std::int32_t flight_level = 1500;  // leptons
  RocketParams rockets;
  std::int32_t repair_step = 7;
  std::int32_t repair_rate_frames = 14;
  double repair_percent = 0.15;
  std::vector<std::int32_t> c4_verses = std::vector<std::int32_t>(kSwArmorClasses, 100);
  double c4_cell_spread = 0;
  double c4_percent_at_max = 1.0;
  friend bool operator==(const SwParams&, const SwParams&) = default;
};

// One running strike: a nuclear missile (kind 1) or a lightning storm (kind 2).
struct SwStrike {
  std::int32_t kind = 0;
  std::int32_t house = -1;
  std::int32_t target_x = 0, target_y = 0;
  std::int32_t launch_x = 0, launch_y = 0;
  std::int32_t age = 0;
  std::int32_t centre_bolt_frames = 0;
  std::int32_t scatter_bolt_frames = 0;
  std::uint32_t rng = 1;
  std::vector<std::int32_t> recent_bolts;  // cells as x, y pairs, oldest first
  bool done = false;
  friend bool operator==(const SwStrike&, const SwStrike&) = default;
};

// One entry of the superweapon event queue that the presentation and probes read.
struct SwEvent {
  std::int32_t seq = 0;
  std::int32_t kind = 0;
  std::int32_t house = -1;
  std::int32_t type = 0;
  std::int32_t cell_x = -1, cell_y = -1;
  std::int32_t cell2_x = -1, cell2_y = -1;
  friend bool operator==(const SwEvent&, const SwEvent&) = default;
};

// A sonic wave travelling from its shooter to its target; head and tail run 0..1 of the way.
struct SonicWave {
  std::int32_t shooter = -1;
  std::int32_t target_unit = -1;
  std::int32_t target_building = -1;
  double source_x = 0, source_y = 0;  // cells
  double target_x = 0, target_y = 0;
  double head = 0;
  double tail = 0;
  bool firing = false;
  bool released = false;
  std::int32_t damage = 0;  // per frame, before armour
  std::vector<std::int32_t> verses;
  bool parasite_hitter = false;
  friend bool operator==(const SonicWave&, const SonicWave&) = default;
};

struct AnWorld {
  bool active = false;  // once set, never cleared during a match
  SwParams params;
  std::vector<SwStrike> strikes;
  std::vector<SwEvent> sw_events;
  std::int32_t sw_seq = 0;
  std::map<std::string, UnitCombat> types;  // what the layer may create, by type name
  std::vector<std::pair<std::int32_t, std::int32_t>> pad_docks;  // leptons from a pad's centre
  std::uint32_t rand_state = 0;
  std::int32_t frame = 0;  // frames stepped since the layer became active
  std::vector<std::int32_t> sw_building_types;
  std::vector<std::int32_t> naval_repair_types;
  std::vector<std::int32_t> pad_types;
  bool nuke_set = false;
  std::int32_t nuke_damage = 0;
  double nuke_cell_spread = 0;
  double nuke_percent_at_max = 1.0;
  std::array<std::int32_t, kSwArmorClasses> nuke_verses{};
  std::vector<SonicWave> waves;
  friend bool operator==(const AnWorld&, const AnWorld&) = default;
};

}  // namespace qv7engine
