// Building the World of a new match: the bare World of a map, a campaign mission's World, and
// a skirmish or multiplayer World with its houses, economy, terrain and start positions, each
// house with a construction vehicle and start force (with the rules INI) or a fixed base.
//
// The set-up's names (map file, scenario) only seed the start-position draw here; nothing in
// the launch opens a file by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/skirmish/gf_rng.h"
#include "game/assets/map_bundle.h"
#include "engine/world/skirmish_config.h"
#include "game/assets/unit_assets.h"
#include "game/assets/unit_roster.h"

namespace qv7engine {

// Start waypoint indices agreed for a network game (or set by a developer tool); when not
// empty they replace the drawn start positions. An entry outside the map's start waypoint list
// is passed over: that house is placed as if the list had ended before it.
extern std::vector<std::int32_t> g_simdiff_starts;
// The type names of every construction vehicle and start unit the last launch placed.
extern std::vector<std::string> g_gf_spawned;

// The World of the map with the infantry speed and animation sets, and `squad_size` basic
// infantry for houses 0 and 1 near the map's start cell (none on a map without cells). Logs
// one "[world]" line.
World build_world(const Assets& assets, const UnitAssets& units, int squad_size);

// The bare World of a campaign mission with its land terrain and bridges.
World build_campaign_world(Assets& assets, const UnitAssets& units);

// A skirmish or multiplayer World ready for the scene's own wiring. `rules_ini` null: every
// house gets a fixed base and a squad instead of a construction vehicle and start force.
// `log` (may be null) receives the type name of every vehicle and start unit placed.
// `ai` (may be null) brings the unit roster and the AI data file that arm the computer slots.
// `armed_again`: the caller arms the computer slots once more when its session seed and roster
// are known (GameScene::wire_world); the launch's arming then only lets them take their start
// money, and its incomplete "[ai] slot" lines are not logged.
struct SkirmishAiData {
  const UnitRoster* roster = nullptr;
  const qv7assets::Ini* aimd = nullptr;
  bool armed_again = false;
};
World launch_skirmish(const SkirmishConfig& cfg, Assets& assets, const UnitAssets& units,
                      const BuildingAssets& buildings, const qv7assets::Rules& rules,
                      const qv7assets::Ini* rules_ini, std::vector<std::string>* log,
                      const SkirmishAiData* ai = nullptr);

// The seed of the start-position draw: the set-up's session seed, else the 32-bit FNV-1a hash
// of the map file, else of the scenario, else the hash's offset basis; never 0.
std::uint32_t launch_seed(const SkirmishConfig& cfg);

// One start waypoint index per active house: a random first, then each time the waypoint
// farthest (by summed truncated distances) from those taken; once all are taken the previous
// entry again. Empty for a map without start waypoints.
std::vector<std::int32_t> draw_start_list(const std::vector<qv7assets::MapWaypoint>& waypoints,
                                          std::size_t active, GfRng& rng);

}  // namespace qv7engine
