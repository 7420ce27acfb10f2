#pragma once
// The transport demo: one more infantry than the transport holds are ordered aboard, the last
// is refused, the transport drives off and unloads, and the passengers leave last in, first out.
#include <cstdint>
#include <vector>

#include "game/assets/vehicle_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// Every unit's cell, alive flag and carrier, every transport's cargo, the drawn units and the
// passengers that still hold a cell of the ground grid.
std::uint64_t transport_fold(std::uint64_t h, const World& world);

// One run with `transport`, whose art the driver moved to the front of `vehicles`: the run draws
// it and reads its profile there.
DemoRun simulate_transport(DemoData& data, const TransportAssets& transport,
                           const std::vector<VehicleAssets>& vehicles, const DemoFrame& frame);

int run_demo_transport();

}  // namespace qv7engine
