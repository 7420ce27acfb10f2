#pragma once
// The multi-house demo: two allied houses, an enemy and a neutral; target acquisition against
// enemies only, shared sight between allies, defeat of a house without buildings and victory of
// the last team standing.
#include <cstdint>

#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// Per house its standing buildings, living units and defeat, then every enemy pair, then the
// winning team.
std::uint64_t multihouse_fold(std::uint64_t h, const World& world);

DemoRun simulate_multihouse(DemoData& data, const DemoFrame& frame);

int run_demo_multihouse();

}  // namespace qv7engine
