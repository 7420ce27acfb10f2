// Records of the special units, aircraft and superweapons layer that the Unit and the World
// hold by value. Fields are those this layer's neighbours read or write; the layer itself
// adds the rest of its state where marked.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/ability_records.h"
#include "engine/world/an_type.h"
#include "engine/world/cellxy.h"
#include "engine/world/radiation.h"
#include "engine/world/rocket.h"
#include "engine/world/superweapon.h"
#include "engine/world/weapon.h"

namespace qv7engine {

// The unit's air and naval block: a copy of the type's settings, then the unit's state of the
// layer (naval targeting, submerging, iron curtain and chrono, sorties, paradrops, spawn slots,
// crashes, rockets and distributed fire). The layer saves its spare members and never reads
// them.
struct AnUnit {
  // Before the type, whose first fields the per-frame scans and the weapon choice read beside
  // them: they share its first cache line.
  std::int32_t curtain_frames = 0;
  bool on_water_target = false;  // a ship always; an amphibious unit on water it cannot drive on
  bool submerged = false;
  bool on_water = false;
  bool rockets_out = false;  // a rocket is leaving: the launcher stays put
  AnType an_type;
  std::int32_t surface_frames = 0;  // frames until it submerges again
  std::uint32_t detected_by = 0;    // houses 0..31 that see it while submerged
  bool sinking = false;
  std::int32_t warp_frames = 0;
  bool crashing = false;
  std::int32_t ammo = 0;
  std::int32_t wing_state = 0;  // fixed-wing: idle, attack, move, return, land, leave, after launch
  std::int32_t home_pad = -1;
  std::int32_t home_slot = -1;
  std::int32_t reload_count = 0;
  std::int32_t target_unit = -1;
  std::int32_t target_building = -1;
  Cellxy target_cell{-1, -1};
  double an_spare_real = 0;
  std::int32_t spawns_docked = 0;  // slots docked and ready
  std::int32_t spawns_out = 0;     // slots out
  std::int32_t an_spare_a = 0;
  std::int32_t an_spare_b = 0;
  std::int32_t spawns_removed = 0;  // slots reloading
  // Unit and building proposed by combat, taken by the spawner step.
  std::pair<std::int32_t, std::int32_t> spawn_order{-1, -1};
  std::int32_t spawner = -1;  // the carrier of a spawned unit
  bool ground_landed = false;
  std::int32_t drops_left = 0;
  std::string drop_type;
  std::array<std::int32_t, 4> route{-1, -1, -1, -1};  // drop cell, then exit cell
  bool rocket_elite = false;                          // a rocket of an elite launcher
  std::int32_t rocket_state = 0;                      // 0 in flight, 1 hit, 2 shot down
  RocketFlight rocket;
  double chute_height = 0;
  std::int32_t drop_approach = 5;
  bool dropping = false;
  std::int32_t jump_countdown = 0;
  double jumpjet_speed = 0;  // jumpjet, leptons per frame
  double throttle = 0;   // fixed-wing, 0..1
  std::int32_t strafe_shots = 0;
  std::vector<std::int32_t> spawn_slot_state;  // the three slot vectors keep one length
  std::vector<std::int32_t> spawn_slot_timer;
  std::vector<std::int32_t> spawn_slot_unit;
  std::int32_t spawn_tick = 0;
  std::int32_t launch_delay = 0;
  std::int32_t spawn_mode = 0;                                 // 0 idle, 1 engaging, 2 all launched
  std::pair<std::int32_t, std::int32_t> spawn_target{-1, -1};  // unit, building
  std::pair<std::int32_t, std::int32_t> spawn_next{-1, -1};
  bool drop_plane = false;
  std::int32_t fall_frames = 0;
  std::vector<std::int32_t> fire_targets;
  std::int32_t shot_count = 0;  // the layer never reads it; combat keeps the fanned-salvo heading
  friend bool operator==(const AnUnit&, const AnUnit&) = default;
};

// A unit type's settings of the feature-wave-5 specials. The first two flags belong to
// combat and veterancy, which read them through the same block.
struct UnitProfileW5 {
  bool occupies_on_attack = false;
  bool passengers_earn_kills = false;  // kills by passengers credit this transport
  bool electric_assault = false;       // the secondary weapon overpowers allied defences
  std::int32_t electric_assault_rof = 25;
  bool open_topped = false;
  std::int32_t deploy_time_frames = 0;  // before passengers may unload
  std::int32_t airstrike_team = 0;
  std::int32_t elite_airstrike_team = 0;
  std::string airstrike_team_type;
  std::int32_t airstrike_recharge_time = 0;
  std::int32_t elite_airstrike_recharge_time = 0;
  double airstrike_range = 0.0;  // cells
  bool paralyzes = false;        // the parasite weapon holds its victim still
  bool culling = false;          // the parasite weapon finishes a badly hurt victim
  friend bool operator==(const UnitProfileW5&, const UnitProfileW5&) = default;
};

// The profiles by the image name under which the World holds the units' types.
using W5Profiles = std::map<std::string, UnitProfileW5>;

struct UnitW5 {
  bool w5_armed = false;  // the profile has been looked up since the last arming
  UnitProfileW5 profile;
  std::int32_t charge_building = -1;
  std::uint64_t next_charge_frame = 0;
  std::int64_t unload_frame = -1;
  std::int32_t defuse_unit = -1;
  std::int32_t defuse_building = -1;
  bool repair_mode = false;
  std::int32_t repair_target = -1;
  std::string mirage_disguise;
  double air_speed_base = -1.0;  // flying speed before the veteran factor, -1 until taken
  double an_speed_base = -1.0;   // the same for the flight model's speed in the air layer's type
  std::int32_t prev_strength = -1;
  std::uint64_t next_strike_frame = 0;
  std::int32_t strike_caller = -1;
  std::int32_t strike_target = -1;
  std::int64_t w5_spare_frame = -1;  // kept for the air and naval layer
  std::int32_t w5_spare = -1;        // kept for the base-defence step
  friend bool operator==(const UnitW5&, const UnitW5&) = default;
};

inline constexpr int kRocketFamilies = 3;

// The flight rules of the three rocket families (long-range rocket, ship-launched missile,
// cruise missile) and the unit type that flies each.
struct RocketParams {
  std::array<RocketBlock, kRocketFamilies> blocks;
  std::string v3_type = "V3ROCKET";
  std::string dmisl_type = "DMISL";
  std::string cmisl_type = "CMISL";
  friend bool operator==(const RocketParams&, const RocketParams&) = default;
};

struct RulesW5 {
  std::int32_t prism_support_modifier = 150;
  std::int32_t prism_support_max = 8;
  std::int32_t prism_support_delay = 45;
  std::int32_t prism_support_duration = 15;
  std::int32_t self_heal_infantry_frames = 50;
  std::int32_t self_heal_infantry_amount = 20;
  std::int32_t self_heal_unit_frames = 75;
  std::int32_t self_heal_unit_amount = 5;
  double open_topped_range_bonus = 2.0;  // cells
  double open_topped_damage_multiplier = 1.2;
  std::vector<std::string> default_mirage_disguises;
  friend bool operator==(const RulesW5&, const RulesW5&) = default;
};

// The indices of the ten statistics counters of the specials.
enum W5Counter : std::size_t {
  kW5PassengerShots = 0,
  kW5PrismSupports = 1,
  kW5Defusals = 2,
  kW5IfvRepairs = 3,
  kW5AiGarrisons = 4,
  kW5AiTechCaptures = 5,
  kW5DamageScatters = 6,
  kW5Airstrikes = 7,
  kW5Culls = 8,
  kW5ShipC4 = 9,
};

struct WorldW5 {
  std::vector<std::uint8_t> stolen_tech;  // per house: bit 0 allied, 1 soviet, 2 third side
  bool enabled = false;
  RulesW5 rules;
  W5Profiles profiles;
  std::uint64_t w5_frame = 0;  // enabled steps since arming
  bool gap_dirty = false;      // a gap generator came on since the last re-shroud
  std::array<std::uint64_t, 10> event_counters{};  // statistics only, indexed by W5Counter
  std::uint64_t& prism_support_counter() { return event_counters[kW5PrismSupports]; }
  std::uint64_t& passenger_shots() { return event_counters[kW5PassengerShots]; }
  std::uint64_t& airstrike_counter() { return event_counters[kW5Airstrikes]; }
  std::uint64_t& counter(W5Counter c) { return event_counters[c]; }
  std::uint64_t counter(W5Counter c) const { return event_counters[c]; }
  friend bool operator==(const WorldW5&, const WorldW5&) = default;
};

struct PowerupDef {
  std::int32_t share = 0;  // weight in the random draw
  std::string anim;
  bool water = false;  // may be applied to a crate lying on water
  double argument = 0;
  friend bool operator==(const PowerupDef&, const PowerupDef&) = default;
};

inline constexpr int kPowerupCount = 19;

struct CrateRules {
  std::int32_t min_crates = 1;
  std::int32_t max_crates = 255;
  std::int32_t radius = 768;  // leptons
  double regen = 3.0;         // minutes
  std::array<PowerupDef, kPowerupCount> powerups{{
      {20, "MONEY", true, 2000},    {20, "<none>", false, 0},  {10, "HEALALL", true, 0},
      {0, "CLOAK", true, 0},        {0, "<none>", true, 500},  {0, "<none>", false, 600},
      {0, "<none>", false, 0},      {0, "SHROUDX", true, 0},   {10, "REVEAL", true, 0},
      {10, "ARMOR", true, 1.5},     {10, "SPEED", true, 1.2},  {10, "FIREPOWR", true, 2.0},
      {0, "CHEMISLE", true, 0},     {0, "ARMOR", true, 1.0},   {20, "VETERAN", true, 1},
      {0, "<none>", true, 0},       {0, "<none>", true, 100},  {0, "<none>", false, 0},
      {0, "<none>", false, 0},
  }};
  friend bool operator==(const CrateRules&, const CrateRules&) = default;
};

// One crate slot; an empty slot holds cell_x = cell_y = -1.
struct Crate {
  std::int32_t cell_x = -1, cell_y = -1;
  std::int32_t powerup = -1;         // -1: drawn when collected
  std::uint64_t placed_frame = 0;    // veterancy frame when placed
  std::int64_t lifetime_frames = 0;  // frames
  friend bool operator==(const Crate&, const Crate&) = default;
};

// What a collected crate did, for the presentation.
struct CrateEvent {
  std::int32_t rolled = -1;   // the powerup the crate had or drew
  std::int32_t applied = -1;  // the powerup actually applied
  std::int32_t house = -1;
  std::int32_t unit = -1;  // the collector
  std::int32_t cell_x = 0, cell_y = 0;
  std::int32_t value = 0;     // credits paid, or the granted unit's index
  std::int32_t affected = 0;  // units or buildings affected
  friend bool operator==(const CrateEvent&, const CrateEvent&) = default;
};

// One superweapon a house was granted: its charge in seconds of game time and the strike
// values it fires with.
struct HouseSuperweapon {
  std::uint8_t granted = 0;  // 1 for every record in a list
  SuperweaponType type = SuperweaponType::None;
  double recharge = 0;
  double charge = 0;  // 0 to recharge
  bool ready = false;
  std::int32_t damage = 0;
  double cell_spread = 0;  // cells
  double percent_at_max = 1.0;
  SwVerses verses{};
  bool needs_power = false;  // charging pauses while the house is on low power
  friend bool operator==(const HouseSuperweapon&, const HouseSuperweapon&) = default;
};

// kind 0 boarded, 1 refused for want of room, 2 ejected. For kinds 0 and 1, value_a is the
// count aboard after the event and value_b the capacity; for kind 2 they are the exit cell.
struct CargoEvent {
  std::int32_t kind = 0;
  std::int32_t passenger = -1;
  std::int32_t transport = -1;
  std::int32_t value_a = 0;
  std::int32_t value_b = 0;
  friend bool operator==(const CargoEvent&, const CargoEvent&) = default;
};

// kind 0 deployed, 1 cannot deploy, 2 undeployed.
struct DeployEvent {
  std::int32_t kind = 0;
  std::int32_t unit = -1;
  std::int32_t building = -1;
  std::int32_t house = -1;
  friend bool operator==(const DeployEvent&, const DeployEvent&) = default;
};

}  // namespace qv7engine
