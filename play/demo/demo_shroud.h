#pragma once
// The shroud demo: what a house has explored and sees, fog that keeps explored cells, a fogged
// enemy, a spy wiping the victim's map and a building that reveals the whole map.
#include <cstdint>

#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// Explored and visible counts of houses 0 to 2, then the seen-by mask of every live unit.
std::uint64_t shroud_fold(std::uint64_t h, const World& world);

DemoRun simulate_shroud(DemoData& data, const DemoFrame& frame);

int run_demo_shroud();

}  // namespace qv7engine
