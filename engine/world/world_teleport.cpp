// The teleport move: the unit is at its goal at once and then stands frozen for a time that
// grows with the length of the jump.
#include "engine/world/abilities.h"
#include "engine/world/group_move.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {

void World::teleport_unit(int unit, int x, int y) {
  if (!valid_unit(unit) || !ability_in_play(units_[static_cast<std::size_t>(unit)])) return;
  const int holder = occ_.at(x, y);
  if (!walkable(x, y) || (holder >= 0 && holder != unit)) {
    const std::vector<Cellxy> free = nearest_free_cells({x, y}, 1, passable_, grid_w_, grid_h_, occ_);
    if (free.empty()) return;
    x = free.front().x;
    y = free.front().y;
  }
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (x == u.cell_x && y == u.cell_y) return;
  const double dx = (x - u.cell_x) * 256.0;
  const double dy = (y - u.cell_y) * 256.0;
  const int distance = ability_trunc(om::sqrt(dx * dx + dy * dy));
  const int delay = teleport_delay_frames(distance, ability_rules_);
  if (valid_unit(u.parasite)) parasite_exit(unit, false);
  occ_.release_all_of(unit, -1, -1);
  ability_set_down(unit, x, y, 0);
  u.path.clear();
  u.path_step = 0;
  u.blocked_time = 0;
  u.frozen_until = static_cast<std::int64_t>(ability_frame_) + delay;
  u.frozen = true;
  ability_event(AbilityEventKind::Teleported, unit, -1, distance, delay, false);
}

}  // namespace qv7engine
