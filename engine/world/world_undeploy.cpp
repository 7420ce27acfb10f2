// Construction yards packing back into their vehicle when sold, the table of which structure
// packs into which vehicle, and the deploy event queue.
#include <algorithm>
#include <cstdint>

#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

// All checks come before the first change, so a refusal leaves no trace. On success the structure
// itself is not altered here; the event carries both indices.
bool World::try_undeploy(int building) {
  if (!skirmish_session_ || !mcv_redeploys_ || !valid_building(building)) return false;
  const Building& b = buildings_[static_cast<std::size_t>(building)];
  const auto& types = building_types();
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) return false;
  const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
  if (ai_enabled(b.house) || !t.undeploys) return false;
  const auto listed = std::find(undeploy_types_.begin(), undeploy_types_.end(), b.type);
  if (listed == undeploy_types_.end()) return false;
  const auto i = static_cast<std::size_t>(listed - undeploy_types_.begin());
  if (i >= undeploy_units_.size()) return false;

  // A 3x3 yard at (10, 10) puts the vehicle on (11, 11), a 2x2 one on (10, 10). That cell must be
  // open, and add_building closes the footprint, so a call made before it is reopened returns
  // false.
  const bool large = b.width > 2 || b.height > 2;
  const int x = large ? b.cell_x + 1 : b.cell_x;
  const int y = large ? b.cell_y + 1 : b.cell_y;
  if (!walkable(x, y) || !occ_.inside(x, y) || occ_.at(x, y) != Occupancy::kEmpty) return false;

  // The vehicle keeps the yard's share of health: 500 of 1000 gives 0.5. A maximum below 1 counts
  // as full health and avoids dividing by zero.
  const double ratio = b.max_strength < 1 ? 1.0 : static_cast<double>(b.strength) / b.max_strength;
  const int owner = b.house;
  const double facing = static_cast<double>((t.deploy_facing & 0xFF) * 256);
  Unit& u = add_combat_unit(x, y, owner, undeploy_units_[i]);
  const auto health = static_cast<std::int32_t>(om::ftol(u.max_strength * ratio));
  u.strength = health < 1 ? 1 : health;
  u.body_facing = facing;
  u.turret_facing = facing;
  const int unit = static_cast<int>(units_.size()) - 1;
  deploy_events_.push_back(DeployEvent{2, unit, building, owner});
  return true;
}

// Both lists run in parallel, so a known type has its profile replaced in place.
void World::set_undeploy_unit(int building_type, const UnitCombat& profile) {
  const auto it = std::find(undeploy_types_.begin(), undeploy_types_.end(), building_type);
  if (it != undeploy_types_.end()) {
    undeploy_units_[static_cast<std::size_t>(it - undeploy_types_.begin())] = profile;
    return;
  }
  undeploy_types_.push_back(building_type);
  undeploy_units_.push_back(profile);
}

// The swap empties the queue, so each event is handed out once.
std::vector<DeployEvent> World::take_deploy_events() {
  std::vector<DeployEvent> out;
  out.swap(deploy_events_);
  return out;
}

}  // namespace qv7engine
