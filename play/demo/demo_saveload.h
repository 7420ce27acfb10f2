#pragma once
// The save/load demo: a game saved at some frame, loaded into a fresh World and continued must
// end where the unbroken game ends. Three legs, each once: a busy skirmish World, the trigger
// map's run (demo_saveload_legs.h) and the in-game scene's own save and load.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/save/save_file.h"
#include "engine/world/skirmish_config.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/assets/unit_roster.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

class World;

// Everything a skirmish World of the demo is built from; filled once, then only read. The
// bundles are the driver's (the map bundle is not const: the World builder reads its theater
// through a mutable reference).
struct SlSkirmishEnv {
  Assets* assets = nullptr;
  const UnitAssets* unit_assets = nullptr;
  const BuildingAssets* building_assets = nullptr;
  const qv7assets::Rules* rules = nullptr;
  const UnitRoster* unit_roster = nullptr;
  const UnitRoster* soviet_roster = nullptr;
  const MinerAssets* miner_assets = nullptr;
  const qv7assets::Ini* rules_ini = nullptr;
  SkirmishConfig config;
  std::vector<std::int32_t> infantry_factories;
  std::vector<std::int32_t> vehicle_factories;
  double low_power_mod = 1.0;
  double multiple_factory = 0.8;
  double build_speed = 0.7;
  std::int32_t e1_index = -1;
};

// One run's event counters.
struct SlTally {
  std::int32_t launches = 0;  // projectile launch events
  std::int32_t produced = 0;  // units out of a factory
  std::int32_t vet = 0;
  std::int32_t crates = 0;
  std::int32_t abil = 0;
};

// Fills the environment's own fields from the bundles already set in it: the set-up (the
// rules' default with crates on), the factory lists, the production factors and E1's index.
void sl_fill_skirmish_env(SlSkirmishEnv& env);

// The index in the roster of the last entry named "E1" (any case), -1 without one.
std::int32_t sl_e1_index(const UnitRoster& roster);

// The skirmish World: the set-up's houses with economy, projectiles, combat, veterancy, crates
// and abilities, house 0's extra power plant and barracks, two tank pairs and five special
// units. The same environment always builds the same World; the caller owns it (on the heap,
// since the World's parts may point into it).
std::unique_ptr<World> sl_build_skirmish(const SlSkirmishEnv& env);

// One frame: the step, the factories' launches, one E1 ordered when the barracks queue is idle,
// the free units of buildings that opened, and every event queue taken and counted.
void sl_skirmish_frame(const SlSkirmishEnv& env, World& world, save::SceneSave& scene_save, SlTally& tally);

// FNV-1a-64 over the World's save bytes and the scene record's bytes, then the World hash.
std::uint64_t sl_skirmish_hash(const World& world, const save::SceneSave& scene_save);

// The skirmish leg's save file at frame `frame` (sections CONF, WRLD, SCNE).
save::SaveFile sl_skirmish_save_file(const SlSkirmishEnv& env, const World& world,
                                     const save::SceneSave& scene_save, std::int32_t frame);

// Reads the leg's save back into `world` (a fresh World of the environment) and `scene_save`.
// True only when every step passed: the file read, decoded, version 47 and frame `frame`,
// sections WRLD, SCNE and CONF present, CONF read exactly, the World and the record loaded and
// the set-up's house slots as many as the environment's. `bytes_read` is 0 when nothing was read.
bool sl_load_skirmish(const SlSkirmishEnv& env, const std::string& path, std::int32_t frame, World& world,
                      save::SceneSave& scene_save, std::int32_t& bytes_read);

// The frames of the skirmish leg: the first stretch, the latest save frame and the end. The
// demo runs 10, 610 and 900; tests run shorter plans.
struct SlSkirmishPlan {
  std::int32_t first = 10;
  std::int32_t save_by = 610;
  std::int32_t end = 900;
};

// One leg's outcome: its line (with its WEDGE text, if any), its verdict and, for the
// skirmish leg, the unbroken run's hash.
struct SlLegResult {
  std::string line;
  bool ok = false;
  std::uint64_t hash_a = 0;
  std::uint64_t hash_b = 0;
};

SlLegResult sl_skirmish_leg(const SlSkirmishEnv& env, const SlSkirmishPlan& plan = {});

// The scene leg: a new match of `config` is updated `updates` times, saved, loaded into a second
// scene, and both scenes' state bytes are compared at the load and after `updates` more each.
SlLegResult sl_scene_leg(const SkirmishConfig& config, int updates = 120);

// The verdict's hash: the skirmish leg's hash A continued over the trigger leg's hash A.
std::uint64_t sl_saveload_hash(std::uint64_t skirmish_a, std::uint64_t trigger_a);

// The three result lines and the verdict line, each with its line end.
std::string sl_summary(const SlLegResult& skirmish, const std::string& trigger_line, bool trigger_ok,
                       std::uint64_t trigger_a, const SlLegResult& scene);

int run_demo_saveload();

}  // namespace qv7engine
