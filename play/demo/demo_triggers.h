#pragma once
// The trigger demo: a real map's triggers run for three minutes against a bare World through
// the demo trigger host; and the save/load demo's trigger run, saved at frame 900, loaded into a
// freshly set-up copy and continued.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scenario/map_trigger_system.h"
#include "engine/world/world.h"
#include "play/demo/demo_harness.h"
#include "play/demo/demo_saveload_legs.h"
#include "play/demo/demo_trigger_host.h"

namespace qv7engine {

inline constexpr std::uint32_t kTriggerDemoSeed = 0x5EED;
inline constexpr int kTriggerDemoFrames = 2700;

// What both runs of the trigger demo read; `vehicles` holds the rosters' vehicle art.
struct TriggerDemoInputs {
  DemoData* data = nullptr;
  const BuildingAssets* buildings = nullptr;
  const qv7assets::Ini* map_ini = nullptr;
  const qv7assets::Ini* rules_ini = nullptr;
  const UnitRoster* roster_a = nullptr;
  const UnitRoster* roster_b = nullptr;
  const std::vector<VehicleAssets>* vehicles = nullptr;
  int frames = kTriggerDemoFrames;
};

// The map's trigger data from its INI and the rules' country and building type lists.
MapTriggerData parse_trigger_demo_map(const qv7assets::Ini& map_ini, const qv7assets::Ini& rules_ini);

// One run; the headless run passes a default frame.
DemoRun simulate_triggers(const TriggerDemoInputs& in, const DemoFrame& frame);
// The two runs' summary: the counts and oks to `err`, run 2's lines and the verdict to `out`;
// the exit code.
int trigger_demo_report(const DemoRun& r1, const DemoRun& r2, std::FILE* out, std::FILE* err);
int run_demo_triggers();

// One trigger run of the save/load demo. Destroyed triggers first, then the host, then the World.
struct SlTriggerRig {
  SlTriggerRig(const Assets& assets, const UnitAssets& unit_assets, const TriggerDemoTables& tables,
               const MapTriggerData& data, int difficulty, std::uint32_t seed);
  SlTriggerRig(const SlTriggerRig&) = delete;
  SlTriggerRig& operator=(const SlTriggerRig&) = delete;

  void frame();
  // The fold of its World's and trigger engine's saved views, their state hash and the World's.
  std::uint64_t hash() const;

  World world;
  WorldTriggerHost host;
  MapTriggerSystem triggers;
};

// Saves at frame 900, runs on to 1900, loads the save into a second rig and runs it the same
// last 1000 frames.
SlTriggerResult sl_run_triggers(const Assets& assets, const UnitAssets& unit_assets, const TriggerDemoTables& tables,
                                const MapTriggerData& data, int difficulty, std::uint32_t seed);
// The same with the save after `frames_before` frames and `frames_after` frames run after it by
// both rigs: the shorter leg that the sanitizer build's tests run.
SlTriggerResult sl_run_triggers_for(const Assets& assets, const UnitAssets& unit_assets,
                                    const TriggerDemoTables& tables, const MapTriggerData& data, int difficulty,
                                    std::uint32_t seed, int frames_before, int frames_after);

}  // namespace qv7engine
