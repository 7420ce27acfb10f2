// Bomb defusing: a unit ordered onto a unit or structure that carries a timed bomb walks up
// to it and takes the bomb away.
#include <algorithm>

#include "engine/world/abilities.h"
#include "engine/world/group_move.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "engine/world/world_w5.h"

namespace qv7engine {

namespace {

constexpr double kDefuseReach = 1.500000001;

}  // namespace

bool World::order_defuse(int unit, int target_unit, int target_building) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!w5_live(u) || !w5_free(u)) return false;
  if (target_unit >= 0) {
    if (!valid_unit(target_unit) || units_[static_cast<std::size_t>(target_unit)].bomb_frame < 0)
      return false;
  } else if (target_building < 0) {
    return false;
  }
  if (target_building >= 0 &&
      (!valid_building(target_building) ||
       buildings_[static_cast<std::size_t>(target_building)].bomb_frame < 0))
    return false;
  u.w5.defuse_unit = target_unit;
  u.w5.defuse_building = target_building;
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
  u.capture_target = -1;
  return true;
}

void World::w5_step_defuse() {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    Unit& u = units_[i];
    if (u.w5.defuse_unit < 0 && u.w5.defuse_building < 0) continue;
    if (!w5_live(u) || !w5_free(u)) {
      u.w5.defuse_unit = -1;
      u.w5.defuse_building = -1;
      continue;
    }
    const int tu = u.w5.defuse_unit;
    const int tb = u.w5.defuse_building;
    double gx = 0;
    double gy = 0;
    if (tu < 0) {
      if (!valid_building(tb) || !w5_standing(buildings_[static_cast<std::size_t>(tb)]) ||
          buildings_[static_cast<std::size_t>(tb)].bomb_frame < 0) {
        u.w5.defuse_building = -1;
        continue;
      }
      const Building& b = buildings_[static_cast<std::size_t>(tb)];
      gx = std::clamp(u.pos_x, static_cast<double>(b.cell_x),
                      static_cast<double>(b.cell_x + b.width - 1));
      gy = std::clamp(u.pos_y, static_cast<double>(b.cell_y),
                      static_cast<double>(b.cell_y + b.height - 1));
    } else {
      if (!valid_unit(tu) || !w5_live(units_[static_cast<std::size_t>(tu)]) ||
          units_[static_cast<std::size_t>(tu)].bomb_frame < 0) {
        u.w5.defuse_unit = -1;
        continue;
      }
      gx = units_[static_cast<std::size_t>(tu)].pos_x;
      gy = units_[static_cast<std::size_t>(tu)].pos_y;
    }
    const double dx = gx - u.pos_x;
    const double dy = gy - u.pos_y;
    if (om::sqrt(dx * dx + dy * dy) <= kDefuseReach) {
      if (tu >= 0)
        units_[static_cast<std::size_t>(tu)].bomb_frame = -1;
      else
        buildings_[static_cast<std::size_t>(tb)].bomb_frame = -1;
      const auto self = static_cast<std::int32_t>(i);
      fire_events_.push_back(
          FireEvent{self, -1, tu >= 0 ? tu : -1, tu >= 0 ? -1 : tb, 0, "DefuseKit"});
      w5_.counter(kW5Defusals) += 1;
      u.w5.defuse_unit = -1;
      u.w5.defuse_building = -1;
      continue;
    }
    if (!w5_path_done(u)) continue;
    const std::vector<std::uint8_t>& grid =
        u.move_class == 1 ? water_passable_ : (u.move_class == 2 ? amphib_grid() : passable_);
    const std::vector<Cellxy> free =
        nearest_free_cells({ability_round(gx), ability_round(gy)}, 1, grid, grid_w_, grid_h_, occ_);
    if (!free.empty()) order_unit_move(static_cast<int>(i), free.front().x, free.front().y);
  }
}

}  // namespace qv7engine
