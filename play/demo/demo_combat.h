#pragma once
// The infantry combat demo: five infantry of house 0 fight five of house 1 until one side is
// gone or 120 s have passed, once drawn and once headless; the two logs must match.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/map.h"
#include "game/assets/vehicle_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

struct CombatRun {
  std::vector<std::string> lines;
  std::int32_t hits = 0;
  std::int32_t deaths = 0;
  std::int32_t survivors0 = 0;
  std::int32_t survivors1 = 0;
  double sim_time = 0;
  bool overlap = false;   // two active units in one cell at the end
  bool dangling = false;  // an attack target index out of the table
  bool hit90 = false;     // a tank lost exactly 90 to one hit
  bool hit22 = false;     // another unit lost exactly 22 to one hit
};

CombatRun simulate_combat(DemoData& data, const DemoFrame& frame);
// The same fight with three tanks of the first bundle of `tank_art` added to each side.
CombatRun simulate_tank_combat(DemoData& data, const std::vector<VehicleAssets>& tank_art, const DemoFrame& frame);

// Three tanks per side: house 0's four cells west of the start cell, house 1's twelve east.
void spawn_tank_squads(World& world, const qv7assets::MapFile& map, const VehicleAssets& tank_art);

// Exit code 0 when both runs saw a death, their logs match and neither found a fault.
int run_demo_combat();
// The tank fight; also fails without its tank art or when a tank-on-tank hit of 90 and a
// hit of 22 on another unit were not both seen.
int run_demo_tank();

}  // namespace qv7engine
