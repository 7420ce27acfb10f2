// The per-frame combat pass over all units: timers, target checks, acquisition, firing, and
// the moves the units ask for. It never moves a unit itself.
#pragma once

#include <vector>

#include "engine/world/building.h"
#include "engine/world/combat_acquire.h"
#include "engine/world/combat_fire.h"
#include "engine/world/occupancy.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;

// `units`, `buildings` and `occ` are the World's own tables; dt is the frame length in
// seconds. launches null delivers every shot at once; rng null leaves out the random terms.
// The moves come back in the order they were asked for.
std::vector<MoveRequest> step_combat(const World& w, std::vector<Unit>& units,
                                     std::vector<Building>& buildings, Occupancy& occ, double dt,
                                     std::vector<ProjectileLaunch>* launches, ProjRng* rng);

}  // namespace qv7engine
