// The moves the combat step asks for, carried out after the frame's fighting: exact cells one
// by one, approaches to a target's cell as one formation per cell.
#include <map>
#include <utility>
#include <vector>

#include "engine/world/combat_acquire.h"
#include "engine/world/group_move.h"
#include "engine/world/order_cells.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

bool route_still_ends_at(const Unit& u, int x, int y) {
  return !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size()) &&
         u.path.back().x == x && u.path.back().y == y;
}

}  // namespace

// With the threat rules a move forced by combat leaves the unit's mission as it was, and a
// unit already on its way there is left alone.
void World::combat_move(int unit, int x, int y) {
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!w7_rules_.enabled) {
    order_unit_move(unit, x, y);
    return;
  }
  if (route_still_ends_at(u, x, y)) return;
  const UnitTgt kept = u.tgt;
  order_unit_move(unit, x, y);
  units_[static_cast<std::size_t>(unit)].tgt = kept;
}

void World::apply_combat_moves(const std::vector<MoveRequest>& moves) {
  // The frame's combat moves list the units by cell once for all their route searches.
  const OrderCellsBatch batch;
  CellGroups ground;
  CellGroups amphibious;
  for (const MoveRequest& m : moves) {
    if (!unit_alive_not_dying(m.unit)) continue;
    const Unit& u = units_[static_cast<std::size_t>(m.unit)];
    if (u.flier) {
      order_unit_move(m.unit, m.x, m.y);
      batch.relist(*this, m.unit);
    } else if (u.naval) {
      Cellxy to{m.x, m.y};
      if (m.kind == 1) {
        const std::vector<std::uint8_t>& grid = u.move_class == 2   ? amphib_grid()
                                                : u.move_class == 1 ? water_passable_
                                                                    : passable_;
        const std::vector<Cellxy> free = nearest_free_cells(to, 1, grid, grid_w_, grid_h_, occ_);
        if (!free.empty()) to = free.front();
      }
      order_unit_move(m.unit, to.x, to.y);
      batch.relist(*this, m.unit);
    } else if (m.kind == 0) {
      combat_move(m.unit, m.x, m.y);
      batch.relist(*this, m.unit);
    } else {
      const std::size_t c = static_cast<std::size_t>(m.y) * static_cast<std::size_t>(grid_w_) +
                            static_cast<std::size_t>(m.x);
      const bool wades = u.attack_ordered && u.move_class == 2 && on_map(m.x, m.y) &&
                         c < passable_.size() && passable_[c] == 0 && c < water_passable_.size() &&
                         water_passable_[c] == 1;
      (wades ? amphibious : ground)[{m.x, m.y}].push_back(m.unit);
    }
  }
  move_groups(ground, passable_, batch);
  if (!amphibious.empty()) {
    const std::vector<std::uint8_t> grid = amphib_grid();
    move_groups(amphibious, grid, batch);
  }
}

void World::move_groups(const CellGroups& groups, const std::vector<std::uint8_t>& grid,
                        const OrderCellsBatch& batch) {
  for (const auto& [cell, members] : groups) {
    std::vector<Cellxy> from;
    from.reserve(members.size());
    for (std::int32_t m : members) {
      const Unit& u = units_[static_cast<std::size_t>(m)];
      from.push_back({u.cell_x, u.cell_y});
    }
    const std::vector<Cellxy> to =
        assign_formation({cell.first, cell.second}, from, grid, grid_w_, grid_h_, occ_);
    for (std::size_t i = 0; i < members.size() && i < to.size(); ++i) {
      if (w7_rules_.enabled)
        combat_move(members[i], to[i].x, to[i].y);
      else
        order_unit_move(members[i], to[i].x, to[i].y);
      batch.relist(*this, members[i]);
    }
  }
}

}  // namespace qv7engine
