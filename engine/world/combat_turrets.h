// Vehicles turning their turrets (or, without one, their bodies) toward what they attack.
#pragma once

#include <vector>

#include "engine/world/building.h"
#include "engine/world/live_units.h"
#include "engine/world/unit.h"

namespace qv7engine {

// Once per logic frame of dt seconds.
// Visits the units through `live` when given.
void step_turrets(std::vector<Unit>& units, const std::vector<Building>& buildings, double dt,
                  const LiveUnits* live = nullptr);
// Whether the turret points exactly at the wanted facing.
bool vehicle_aimed(const Unit& u, double wanted);

}  // namespace qv7engine
