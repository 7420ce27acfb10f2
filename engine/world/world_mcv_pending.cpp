// Construction vehicles until their deploy mechanics exist: registration is kept so the set-up
// can arm a match, every order is refused and no structure packs up.
#include <algorithm>

#include "engine/world/world.h"

namespace qv7engine {

bool World::is_mcv(int) const { return false; }

bool World::can_deploy_at(int, int x, int y, int& left, int& top) const {
  left = x;
  top = y;
  return false;
}

bool World::order_deploy_mcv(int) { return false; }
void World::finish_deploy(int) {}
bool World::try_undeploy(int) { return false; }

void World::set_undeploy_unit(int building_type, const UnitCombat& profile) {
  const auto it = std::find(undeploy_types_.begin(), undeploy_types_.end(), building_type);
  if (it != undeploy_types_.end()) {
    undeploy_units_[static_cast<std::size_t>(it - undeploy_types_.begin())] = profile;
    return;
  }
  undeploy_types_.push_back(building_type);
  undeploy_units_.push_back(profile);
}

std::vector<DeployEvent> World::take_deploy_events() {
  std::vector<DeployEvent> out;
  out.swap(deploy_events_);
  return out;
}

void World::reshroud_area(int, int, int, int) {}

}  // namespace qv7engine
