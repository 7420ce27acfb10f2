// Enabling a computer player on a house.
#include "engine/world/world.h"

namespace qv7engine {

void World::enable_ai_house(int house, AiHouseConfig /*config*/) {
  if (house < 0) return;
  const std::size_t need = static_cast<std::size_t>(house) + 1;
  if (ai_houses_.size() < need) ai_houses_.resize(need);
  ai_houses_[static_cast<std::size_t>(house)].enabled = true;
}

}  // namespace qv7engine
