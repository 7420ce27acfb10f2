#pragma once
// The multiplayer maps demo: the "standard" map list must hold the gate map, the gate map must
// load as a snow map of 70 by 83 cells with two start waypoints, and a skirmish launched on it
// with those starts must put each house's base on its waypoint; then the match runs 20 seconds.
#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/world/skirmish_config.h"
#include "mp/map_catalog.h"
#include "play/demo/demo_rules_bundle.h"

namespace qv7engine {

class World;

inline constexpr const char* kMapsGateMap = "xmp31s2.map";

// The gate map in "multimd.mix", chosen by its entry name.
MapSelection maps_demo_selection();

// Each entry's file name, player counts and number of game modes, from the offset basis.
std::uint64_t maps_catalog_fold(const std::vector<MapEntry>& catalog);
// The map's size, cell count, theater and start waypoints, continuing `h`.
std::uint64_t maps_map_fold(std::uint64_t h, const qv7assets::MapFile& map);

// Some entry's file name is exactly the gate map's (case counts).
bool maps_gate_listed(const std::vector<MapEntry>& catalog);
// SNOW, 70 by 83, exactly two start waypoints.
bool maps_gate_shape(const qv7assets::MapFile& map);
// Exactly two start waypoints, and for each waypoint i a live building of house i stands with
// its cell exactly on it.
bool maps_starts_used(const World& world, const std::vector<qv7assets::MapWaypoint>& starts);

// The stage-2 line; waypoints that do not exist print as (-1,-1).
std::string maps_map_line(const qv7assets::MapFile& map);

// House 0 human (Americans, team 0) and house 1 computer (Russians, team 1) on the gate map's
// start waypoints with 10000 credits.
SkirmishConfig maps_demo_config();

DemoRun simulate_maps(DemoRulesBundle& bundle, const std::vector<MapEntry>& catalog, const DemoFrame& frame);

int run_demo_maps();

}  // namespace qv7engine
