// Who holds a unit under mind control. The controller keeps the list of units it holds
// (`UnitW7::controlled`); each held unit names its controller back here, -1 when it is free.
#pragma once

#include <cstdint>

#include "engine/world/unit.h"

namespace qv7engine {

inline std::int32_t& mind_controller_of(Unit& u) { return u.w7.eraser; }
inline std::int32_t mind_controller_of(const Unit& u) { return u.w7.eraser; }

}  // namespace qv7engine
