#pragma once
// The superweapon demo: a house granted the nuclear missile with its rules' values charges it,
// fires it at six enemy infantry, watches the flight and the blast, and the weapon recharges.
#include <cstdint>

#include "assets/rules.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// Every unit's cell, alive flag and strength; house 0's superweapon charge (in frames), ready
// flag and type when it holds one; then the target cell.
std::uint64_t superweapon_fold(std::uint64_t h, const World& world, int tx, int ty);

DemoRun simulate_superweapon(DemoData& data, const qv7assets::Rules& rules, const DemoFrame& frame);

int run_demo_superweapon();

}  // namespace qv7engine
