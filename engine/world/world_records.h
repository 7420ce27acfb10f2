// Small records the World holds: events for the presentation, rules blocks and per-house
// records of the economy and computer-player layers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ai/ai_base.h"
#include "engine/ai/ai_team.h"
#include "engine/ai/ai_trigger.h"
#include "engine/world/ai_house_config.h"
#include "engine/world/anim_seq.h"
#include "engine/world/frozen.h"
#include "engine/world/production.h"
#include "engine/world/random.h"
#include "engine/world/unit_type_def.h"

namespace qv7engine {

struct VetEvent {
  std::int32_t unit = -1;
  std::int32_t old_rank = 0;
  std::int32_t new_rank = 0;
  friend bool operator==(const VetEvent&, const VetEvent&) = default;
};

struct FireEvent {
  std::int32_t shooter = -1;
  std::int32_t firing_building = -1;
  std::int32_t target_unit = -1;
  std::int32_t target_building = -1;
  std::int32_t weapon_slot = 0;
  std::string label;
  friend bool operator==(const FireEvent&, const FireEvent&) = default;
};

struct GarrisonEvent {
  std::int32_t kind = 0;
  std::int32_t building = -1;
  std::int32_t house = -1;
  friend bool operator==(const GarrisonEvent&, const GarrisonEvent&) = default;
};

struct EnteredEvent {
  std::int32_t kind = 0;
  std::int32_t unit = -1;
  std::int32_t building = -1;
  std::int32_t house = -1;
  bool consumed = false;  // the unit left the map
  friend bool operator==(const EnteredEvent&, const EnteredEvent&) = default;
};

struct FragEvent {
  std::int32_t shooter = -1;
  double x = 0;
  double y = 0;
  std::int32_t level = 0;
  std::int32_t target_unit = -1;
  friend bool operator==(const FragEvent&, const FragEvent&) = default;
};

struct HitRec {
  std::int32_t victim = -1;
  bool victim_is_building = false;
  std::int32_t attacker_unit = -1;
  std::int32_t attacker_building = -1;
  std::int32_t attacker_house = -1;
  std::int32_t source_x = 0;
  std::int32_t source_y = 0;
  bool attacker_disguised = false;
  bool scatter_warning = false;
  friend bool operator==(const HitRec&, const HitRec&) = default;
};

struct WallOvType {
  std::int32_t strength = 1;
  std::int32_t damage_levels = 1;
  bool wood = false;
  friend bool operator==(const WallOvType&, const WallOvType&) = default;
};

struct LandSpeedRules {
  float land_speed[12][8] = {};
  double tracked_uphill = 1.0;
  double tracked_downhill = 1.0;
  double wheeled_uphill = 1.0;
  double wheeled_downhill = 1.0;
  double condition_red = 0.25;
  friend bool operator==(const LandSpeedRules&, const LandSpeedRules&) = default;
};

struct PlayfieldW6 {
  bool campaign_threats = false;
  bool restricted = false;
  std::int32_t map_width = 0;
  std::int32_t local_x = 0;
  std::int32_t local_y = 0;
  std::int32_t local_w = 0;
  std::int32_t local_h = 0;
  friend bool operator==(const PlayfieldW6&, const PlayfieldW6&) = default;
};

struct CrushRules {
  bool threat_targeting = false;
  std::int32_t crush_distance = 460;  // leptons, in three dimensions
  bool crush_enabled = false;
  bool player_auto_crush = false;
  friend bool operator==(const CrushRules&, const CrushRules&) = default;
};

struct ElevRules {
  bool enabled = false;
  std::int32_t increment = 4;     // levels per bonus step, at least 1
  double increment_bonus = 2.0;  // cells per step
  double bonus_cap = 2.0;        // cells
  friend bool operator==(const ElevRules&, const ElevRules&) = default;
};

// Garrison and bridge rules of the structure-depth mechanics.
struct DepthRules {
  double occupy_damage_multiplier = 1.0;
  double occupy_rof_multiplier = 1.0;
  std::int32_t occupy_weapon_range = 0;
  std::int32_t bridge_strength = 1500;
  bool destroyable_bridges = true;
  bool armed = false;  // set once the rules have been read
  friend bool operator==(const DepthRules&, const DepthRules&) = default;
};

// Radii of a harvester's ore search: the near one first, then the far one.
struct HarvestScan {
  std::int32_t long_scan = 32;
  std::int32_t short_scan = 6;
  friend bool operator==(const HarvestScan&, const HarvestScan&) = default;
};

// Economy layer records.

// A house's economy: its wallet, its six queues, the units queued behind them and the
// categories on hold (bit n holds QueueCat n).
struct HouseEcon {
  bool active = false;
  double wallet = 0;
  ProductionQueues queues;
  std::array<std::vector<std::int32_t>, kQueueCount> waiting;
  std::uint8_t held = 0;
  friend bool operator==(const HouseEcon&, const HouseEcon&) = default;
};

// A house's production rules as the scene builds them from the game's rules.
struct PlayerEconRules {
  std::vector<UnitTypeDef> units;
  std::vector<UnitAnimSeq> unit_anims;
  std::vector<std::uint8_t> unit_has_anim;
  // The factories of each category; the first two both list the construction yards.
  std::array<std::vector<std::int32_t>, kQueueCount> factory_types;
  std::vector<PrereqGroup> groups;
  std::vector<std::uint8_t> water_bound;
  std::vector<std::uint8_t> wall;
  std::vector<std::int32_t> wall_fill_range;
  std::vector<double> buildup_total;  // seconds
  std::vector<std::uint8_t> base_normal;
  bool build_off_ally = false;
  std::vector<std::uint8_t> ally_eligible;
  std::vector<std::uint8_t> bld_allowed;  // empty allows every type
  std::vector<std::int32_t> unit_build_limit;  // 0 or less: unlimited
  double build_speed = 0.7;
  double low_power_mod = 1.0;
  double multiple_factory = 0.8;
  double wall_coefficient = 3.0;
  std::int32_t max_queued = 29;
  bool wall_rules = true;
  friend bool operator==(const PlayerEconRules&, const PlayerEconRules&) = default;
};

struct RepairSellRules {
  std::int32_t repair_step = 8;
  double repair_percent = 0.15;
  double repair_rate = 0.016;  // minutes between repair steps
  double refund_percent = 0.5;
  double unit_repair_rate = 0.016;
  std::int32_t allied_survivor_divisor = 500;
  std::int32_t soviet_survivor_divisor = 250;
  std::int32_t third_survivor_divisor = 750;
  friend bool operator==(const RepairSellRules&, const RepairSellRules&) = default;
};

// A structure that pays its owner `amount` every `interval_frames` logic frames.
struct TechIncome {
  std::int32_t building = -1;
  std::int32_t amount = 0;
  std::int32_t interval_frames = 0;
  std::int32_t elapsed_frames = 0;  // frames counted toward the next payment
  friend bool operator==(const TechIncome&, const TechIncome&) = default;
};

// Kind 0 a chrono harvester vanishes, 1 it reappears, 2 unloading begins, 3 it is done.
struct PendingHarvestEvent {
  std::int32_t kind = 0;
  std::int32_t unit = -1;
  friend bool operator==(const PendingHarvestEvent&, const PendingHarvestEvent&) = default;
};

// Everything a computer house carries from frame to frame and through a saved game, in its
// saved order. A record the list gains by growing is disabled and holds these defaults.
struct HouseAiRec {
  bool enabled = false;
  Frozen<AiHouseConfig> config;  // fixed once the house is enabled: replaced, never edited
  AiBaseState base;
  std::vector<TeamInstance> teams;
  double team_timer = 0;        // frames since the last team think pass
  double autocreate_timer = 0;  // frames since the last autocreate pass
  std::uint32_t team_rng = 0x2545F491u;
  std::int32_t teams_created = 0;
  AiTriggerState triggers;
  std::int32_t enemy_house = -1;
  std::vector<std::int32_t> anger;  // per house
  std::int32_t ai_steps = 0;        // house steps taken, counted up to kAiStepLimit
  friend bool operator==(const HouseAiRec&, const HouseAiRec&) = default;
};

inline constexpr std::int32_t kAiStepLimit = 0x40000000;

// A unit a computer house may pick as quarry: live, outside transports, hostile and a legal
// threat; with what the quarry codes ask of it.
struct AiQuarryUnit {
  std::int32_t unit = -1;
  std::int32_t owner = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool airborne = false;
  bool harvester = false;
  bool vehicle = false;
};

}  // namespace qv7engine
