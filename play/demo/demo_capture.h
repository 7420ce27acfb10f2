#pragma once
// The capture demo: an engineer's capture of an enemy building, a neutral tech derrick with its
// start-up bonus and income, a spy's four infiltrations (cash, power, superweapon, veterans)
// and a spy's disguise against an ordinary soldier and against a dog.
#include <cstdint>

#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

// Each building's owner, strength, live flag and state; houses 0 to 2's credits (rounded) and
// blackout frames; whether house 1's superweapon is ready; each unit's cell, live flag,
// strength, rank and disguise.
std::uint64_t capture_fold(std::uint64_t h, const World& world);

DemoRun simulate_capture(DemoData& data, const DemoFrame& frame);

int run_demo_capture();

}  // namespace qv7engine
