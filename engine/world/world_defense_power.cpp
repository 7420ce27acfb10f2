// Whether a base defence has the power it needs: its owner's supply, and the overpowering
// units that can keep a consumer running through low power.
#include "engine/world/defense_step.h"
#include "engine/world/world.h"

namespace qv7engine {

bool power_follows_owner(const BuildingTypeDef& t, const Building& b) {
  return t.powered && t.power < 0 && b.chargers.size() <= 1;
}

bool World::defense_power_ok(int house) const { return !house_low_power(house); }

bool World::w5_power_online(int building) const {
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const auto& types = building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return true;
  if (!power_follows_owner(types[static_cast<std::size_t>(b.type)], b)) return true;
  return !house_low_power(b.house);
}

}  // namespace qv7engine
