// The fixed-wing hand-over of move orders, as far as the orders need it until the air layer
// provides it in full.
#include "engine/world/world.h"

namespace qv7engine {

// The hand-over of a move order to a fixed-wing aircraft: drop the route and targets and
// take off when on the ground.
bool World::order_fixed_wing(int unit, int home_x, int home_y, int, int) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!u.an.type.fixed_wing || !u.alive_not_dying() || u.transport >= 0) return false;
  u.path.clear();
  u.path_pos = 0;
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
  u.flight_dest_set = false;
  if (home_x == -1 && home_y == -1) {
    u.an.mission = 2;
    if (u.flight_state == 0) {
      occ_.release_all_of(unit, -1, -1);
      u.flight_state = 1;
    }
  }
  return true;
}

}  // namespace qv7engine
