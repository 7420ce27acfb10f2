#pragma once
// The abilities demo: a parasite drone on a tank and on an infantryman, a deployed walker's
// radiation, a teleport and an erase, C4 on a power plant, a timed bomb with its splash, a
// suicide bomb, and an IFV whose weapon follows its passenger. Every stage runs on a fresh
// World staged in a free 16 by 6 area.
#include <cstdint>

#include "play/demo/demo_harness.h"

namespace qv7engine {

class World;

namespace abil_gate {

inline constexpr int kGateW = 16;
inline constexpr int kGateH = 6;

// The free area nearest the map's start cell (the grid's middle without one), in rings of
// growing size: every cell walkable and empty, two cells clear of the top and left edges and
// three of the others. False, with x and y left alone, when none exists.
bool open_rect(const World& world, int& x, int& y);

// Each unit's cell, strength, live, frozen and carrier state, IFV mode and warp left; each
// building's strength, state and C4; the radiation total; the frame counter.
std::uint64_t fold(std::uint64_t h, const World& world);

}  // namespace abil_gate

int run_demo_abilities();

}  // namespace qv7engine
