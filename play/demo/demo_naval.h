#pragma once
// The naval demo: a ship crosses the largest body of water, refuses an order onto land and
// hits an enemy ship at the water's other end.
#include <cstdint>
#include <vector>

#include "assets/land_type.h"
#include "engine/world/cellxy.h"
#include "game/assets/vehicle_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// The largest 4-connected water region (the first of equally large ones, in row order): its
// cell of the smallest x + y into `first`, of the largest into `second`. False, with both left
// unchanged, when no region has 12 cells.
bool pick_water_cell(const std::vector<qv7assets::LandType>& land, int width, int height, Cellxy& first,
                     Cellxy& second);

// Every unit's cell, alive flag and strength; every ship's domain, path length and target;
// then the water cells entered.
std::uint64_t naval_fold(std::uint64_t h, const World& world, std::uint64_t water_cells);

// One run with `ship`, whose art the driver moved to the front of `vehicles`: the run draws
// it and reads its profile there.
DemoRun simulate_naval(DemoData& data, const ChosenVehicle& ship, const std::vector<VehicleAssets>& vehicles,
                       const DemoFrame& frame);

int run_demo_naval();

}  // namespace qv7engine
