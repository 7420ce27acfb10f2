// Engineers, spies and disguises: what a spy does inside a building, the cell a specialist
// walks to, and the unit fields the capture and disguise steps keep their state in.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/abil_w5_rules.h"
#include "engine/world/building.h"
#include "engine/world/cellxy.h"
#include "engine/world/occupancy.h"
#include "engine/world/unit.h"

namespace qv7engine {

// What an engineer does at a building.
inline constexpr int kEngineerNone = 0;
inline constexpr int kEngineerCapture = 1;
inline constexpr int kEngineerRepair = 2;
inline constexpr int kEngineerDefuse = 3;
inline constexpr int kEngineerBridge = 4;

// Kinds of the entered-building events.
inline constexpr int kEnteredCaptured = 0;
inline constexpr int kEnteredRepaired = 1;
inline constexpr int kEnteredInfiltrated = 2;
inline constexpr int kEnteredBridge = 4;

// The free cell next to the building's footprint that a unit at (x, y) walks to: found from
// the foundation cell nearest to it (Chebyshev distance, the first in foundation order on a
// tie). False when the grid holds no free cell.
bool engineer_approach_goal(const Building& b, int x, int y, const std::vector<std::uint8_t>& passable,
                            int width, int height, const Occupancy& occupancy, Cellxy& out);

// The smallest Chebyshev distance from a cell to the building's foundation cells.
int foundation_chebyshev(const Building& b, int x, int y);

// The bits of `produced_veteran_` a spy wins from a factory of the given kind.
std::uint8_t veteran_bits_of_factory(int factory_kind);

const char* capture_module_tag();

// Roles of the unit's disguise and power fields.
// Frames a self-disguising unit has stood still.
inline std::int32_t& still_frames(Unit& u) { return u.still_frames; }
// Frames left of the blink a self-disguised unit shows after firing.
inline std::int32_t& fake_blink_frames(Unit& u) { return u.w7.blink_frames; }
// Frames before a self-disguising unit may disguise again.
inline std::int32_t& reveal_frames(Unit& u) { return u.w7.redisguise_frames; }
// The unit has lost the power its type needs (read through unit_unpowered).
inline bool& unpowered(Unit& u) { return u.w6.unpowered; }
// Frames a powerless hovering unit still spins; the sign gives the direction.
inline std::int32_t& power_spin(Unit& u) { return u.w6.spin; }

}  // namespace qv7engine
