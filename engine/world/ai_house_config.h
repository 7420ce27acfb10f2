// The configuration a computer player is enabled with: its buildings by role, the numbers that
// shape its base and its superweapon aim, the modifiers of its difficulty, copies of the tables
// it plans with and its team side. Built once at match set-up, kept unchanged in the house's
// record, saved and hashed with the World: plain values only, members in their saved order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ai/aimd.h"
#include "engine/world/building.h"
#include "engine/world/cellxy.h"
#include "engine/world/unit_type_def.h"

namespace qv7engine {

// 0 easy, 1 medium, 2 brutal. The rules' difficulty groups are used in reverse: difficulty d
// plays with group 2 - d of the sections "Easy", "Normal", "Difficult".
using AiDifficulty = std::int32_t;

// Per difficulty d: the number of base defences the plan aims at.
inline constexpr std::array<std::int32_t, 3> kAiDefenseTarget = {6, 22, 25};
// Per raw group (2 - d): frames between team think passes.
inline constexpr std::array<std::int32_t, 3> kAiTeamDelayFrames = {2000, 2500, 3500};
// Per raw group: the defaults of the rules' difficulty sections, and the slowdown flag no key sets.
inline constexpr std::array<double, 3> kDifficultyCost = {1.0, 1.0, 1.0};
inline constexpr std::array<double, 3> kDifficultyBuildDelayMin = {0.03, 0.03, 0.1};
inline constexpr std::array<bool, 3> kDifficultyBuildSlowdown = {false, true, true};
inline constexpr std::array<double, 3> kDifficultyRepairDelayMin = {0.02, 0.02, 0.05};

// Buildings by role, as roster indices (-1 none).
struct AiCatalog {
  std::int32_t const_yard = -1;
  std::int32_t power_plant = -1;
  std::int32_t refinery = -1;
  std::int32_t barracks = -1;
  std::int32_t war_factory = -1;
  std::int32_t radar = -1;
  std::vector<std::int32_t> base_defenses;
  std::int32_t concrete_wall = -1;
  std::int32_t tech_center = -1;
  std::vector<std::int32_t> superweapon_buildings;
  std::int32_t naval_yard = -1;
  std::int32_t naval_yard_adjacency = 20;
  friend bool operator==(const AiCatalog&, const AiCatalog&) = default;
};

// Base-planning numbers and the superweapon target values (the ion names follow their keys).
struct AiRules {
  double power_surplus = 50;
  double power_emergency = 0.75;
  std::int32_t base_size_add = 3;
  std::int32_t base_spacing = 1;
  double refinery_ratio = 0.16;
  std::int32_t refinery_limit = 4;
  double war_ratio = 0.1;
  std::int32_t war_limit = 2;
  double defense_ratio = 0.4;
  std::int32_t defense_limit = 40;
  double credit_reserve = 100;
  double condition_red = 0.25;
  std::int32_t sw_value_con_yard = 100;
  std::int32_t sw_value_war_factory = 100;
  std::int32_t sw_value_power = 100;
  std::int32_t sw_value_tech_center = 100;
  std::int32_t sw_value_base_defense = 35;
  std::int32_t sw_value_harvester = 1;
  std::int32_t sw_value_other_building = 4;
  std::int32_t sw_value_other_unit = 2;
  std::int32_t sw_value_engineer = 1;
  std::int32_t sw_value_thief = 1;
  std::int32_t sw_value_mcv = 1;
  std::int32_t sw_value_apc = 1;
  std::int32_t extra_refineries = -1;
  std::int32_t wall_defense_percent = -1;
  double minor_super_ready = 0.7;
  friend bool operator==(const AiRules&, const AiRules&) = default;
};

// The values of one rules difficulty section.
struct DifficultyGroupRaw {
  double cost = 1.0;
  double build_delay = 0.03;
  bool build_slowdown = false;
  double repair_delay = 0.02;
  double firepower = 1.0;
  double rof = 1.0;
  friend bool operator==(const DifficultyGroupRaw&, const DifficultyGroupRaw&) = default;
};

struct DifficultyMods {
  double cost_mult = 1.0;
  double time_mult = 1.0;
  double build_delay = 0.03;  // minutes between base thinks
  bool build_slowdown = false;
  std::int32_t defense_target = 0;
  double fire_power = 1.0;
  double rof = 1.0;
  double repair_delay = 0.02;  // minutes between repair decisions
  friend bool operator==(const DifficultyMods&, const DifficultyMods&) = default;
};

struct AiTeamRules {
  std::int32_t team_delay = 2500;
  double autocreate_time = 1.0;  // minutes
  std::int32_t team_cap = 30;
  std::int32_t dissolve_delay = 5000;
  bool release_unfilled = false;
  double credit_reserve = 100;
  std::int32_t infantry_reserve = 50000;
  bool build_slowdown = false;
  friend bool operator==(const AiTeamRules&, const AiTeamRules&) = default;
};

// Role bits of `AiTeamConfig::building_roles`.
inline constexpr std::uint8_t kAiRoleFactory = 1;
inline constexpr std::uint8_t kAiRoleBaseDefense = 2;
inline constexpr std::uint8_t kAiRolePower = 4;
inline constexpr std::uint8_t kAiRoleNeedsEngineer = 8;

struct AiTeamConfig {
  bool enabled = false;
  AimdData aimd;
  std::vector<UnitTypeDef> unit_types;  // the house's roster; `aimd` indexes it
  std::vector<std::int32_t> infantry_factories;
  std::vector<std::int32_t> vehicle_factories;
  std::vector<std::int32_t> naval_factories;
  std::vector<Cellxy> waypoints;
  std::string country;
  std::vector<std::int32_t> aimd_building_types;  // rules [BuildingTypes] position -> roster index
  std::vector<std::uint8_t> building_roles;     // per roster building, kAiRole* bits
  std::int32_t harvesters_per_refinery = 0;
  AiTeamRules team_rules;
  bool triggers_enabled = false;
  std::int32_t trigger_side = 0;  // 1 Allied, 2 Soviet
  std::int32_t house_level = 10;
  friend bool operator==(const AiTeamConfig&, const AiTeamConfig&) = default;
};

struct AiHouseConfig {
  AiDifficulty difficulty = 1;
  AiCatalog catalog;
  AiRules rules;
  DifficultyMods mods;
  std::vector<BuildingTypeDef> building_types;
  std::vector<double> buildup_durations;
  std::vector<std::pair<std::string, std::vector<std::string>>> prerequisite_groups;
  double build_speed = 0.7;
  double low_power_penalty = 1.0;
  double start_credits = 0;
  AiTeamConfig team;
  double multiple_factory = 1.0;
  bool fire_superweapons = true;
  std::int32_t virtual_purifiers = 0;
  std::int32_t hate_delays = -1;
  std::int32_t auto_deploy_delay = -1;
  std::vector<std::uint8_t> protect_flags;  // per building type of `building_types`
  friend bool operator==(const AiHouseConfig&, const AiHouseConfig&) = default;
};

// The modifiers of difficulty d from the raw groups of "Easy", "Normal" and "Difficult".
DifficultyMods difficulty_mods(AiDifficulty d, const std::array<DifficultyGroupRaw, 3>& groups);

}  // namespace qv7engine
