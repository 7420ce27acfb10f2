// Whether one unit may run another over.
#pragma once

#include "engine/world/unit.h"

namespace qv7engine {

// The crusher's own conditions (a crushing vehicle) are the caller's; this is the victim side.
bool can_crush(const Unit& crusher, const Unit& victim);

}  // namespace qv7engine
