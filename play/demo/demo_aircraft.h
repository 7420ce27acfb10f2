#pragma once
// The aircraft demo: an aircraft takes off, cruises without holding a ground cell, and one
// bomb on one of two infantry standing side by side kills both.
#include <cstdint>
#include <vector>

#include "game/assets/vehicle_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// Every unit's cell, alive flag and strength; every flier's altitude, flight state and target;
// the cells held by airborne fliers.
std::uint64_t aircraft_fold(std::uint64_t h, const World& world);

// One run with `aircraft`, whose art the driver moved to the front of `vehicles`: the run draws
// it and reads its profile there.
DemoRun simulate_aircraft(DemoData& data, const ChosenVehicle& aircraft, const std::vector<VehicleAssets>& vehicles,
                          const DemoFrame& frame);

int run_demo_aircraft();

}  // namespace qv7engine
