/*
 * Advances build-up and death timers by dt in one pass and returns the indices of the structures
 * completed in this step, ascending.
 */
#include "engine/world/building.h"

namespace qv7engine {

std::vector<std::int32_t> step_buildings(std::vector<Building>& buildings, double dt) {
  std::vector<std::int32_t> finished;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    Building& b = buildings[i];
    if (!b.alive) continue;
    if (b.state == kBuildingUp) {
      b.buildup_elapsed += dt;
      if (b.buildup_duration <= b.buildup_elapsed) {
        b.state = kBuildingComplete;
        finished.push_back(static_cast<std::int32_t>(i));
      }
    } else if (b.state == kBuildingDestroyed) {
      b.death_timer += dt;
      // The entry stays in the table, so the other structures keep their indices.
      if (b.death_timer >= 1.0) b.alive = false;
    }
  }
  return finished;
}

}  // namespace qv7engine
