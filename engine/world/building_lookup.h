// The structure lookups that many steps share.
#pragma once

#include <cstddef>

#include "engine/world/world.h"

namespace qv7engine {

// In play: placed and not destroyed.
inline bool building_standing(const Building& b) {
  return b.alive && b.state != kBuildingDestroyed;
}

// The structure's type, or null for a type outside the World's table.
inline const BuildingTypeDef* building_type_of(const World& w, const Building& b) {
  const auto& types = w.building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return nullptr;
  return &types[static_cast<std::size_t>(b.type)];
}

}  // namespace qv7engine
