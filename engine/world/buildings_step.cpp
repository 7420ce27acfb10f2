#include "engine/world/building.h"

namespace qv7engine {

std::vector<std::int32_t> step_buildings(std::vector<Building>& buildings, double dt) {
  std::vector<std::int32_t> finished;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    Building& b = buildings[i];
    if (!b.alive) continue;
    if (b.state == kBuildingUp) {
      b.build_elapsed += dt;
      if (b.build_time <= b.build_elapsed) {
        b.state = kBuildingComplete;
        finished.push_back(static_cast<std::int32_t>(i));
      }
    } else if (b.state == kBuildingDestroyed) {
      b.death_clock += dt;
      if (b.death_clock >= 1.0) b.alive = false;
    }
  }
  return finished;
}

}  // namespace qv7engine
