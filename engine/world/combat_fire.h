// One unit firing at one target unit: the rearm pause and firing pose, the hand-overs to the
// layers that fire special weapons, the incoming-shot record, and then a projectile launch
// or an instant hit with its scatter and fragments.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/occupancy.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;

// A shot that travels: the World's step turns each into a projectile, in list order.
struct ProjectileLaunch {
  std::int32_t shooter = -1;
  std::int32_t target_unit = -1;      // -1 for a building target
  std::int32_t target_building = -1;  // -1 for a unit target
  friend bool operator==(const ProjectileLaunch&, const ProjectileLaunch&) = default;
};

// The caller has checked range, minimum range, facing and the rearm pause. `units` and
// `buildings` are the World's own tables; launches null delivers every shot at once, rng
// null leaves out every random term.
void try_fire(const World& w, std::vector<Unit>& units, std::vector<Building>& buildings,
              Unit& shooter, Unit& target, int shooter_index, int target_index, Occupancy& occ,
              std::vector<ProjectileLaunch>* launches, ProjRng* rng);

// The World the combat pass runs in, writable. The pass reads it as const, but the tables it
// is handed belong to it, and a hit also wears down its walls and queues fragment events.
World& firing_world(const World& w);

}  // namespace qv7engine
