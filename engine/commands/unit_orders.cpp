// The World's elementary unit orders: stop, guard, scatter to a free neighbour cell, and a
// change of owner; each alone and for a selection.
#include <array>
#include <cmath>

#include "engine/world/order_cells.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Read in pairs with kScatterDy: index 0 is (0, -1), 2 is (1, 0), 4 is (0, 1) and 6 is (-1, 0),
// with the diagonals at the odd indices between them.
constexpr int kScatterDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kScatterDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A unit that fails this ignores stop, guard and scatter. A change of owner still takes effect,
// but the unit's orders stay as they were.
bool commandable(const Unit& u) { return u.alive && u.death_clock < 0 && u.carrier < 0; }

// What stop, guard and a change of owner share: drop every order, finish the step into the
// cell being entered, hold the cell where the unit ends up.
void stop_core(World& w, int i) {
  Unit& u = w.units_[static_cast<std::size_t>(i)];
  if (!commandable(u)) return;
  u.occupy_target = -1;
  u.attack_cell_x = u.attack_cell_y = -1;
  // Fliers keep their targets in air_naval too, so both sets are cleared. They return before the
  // path, anchor and guard steps below.
  if (u.flier) {
    u.attack_ordered = false;
    u.move_ordered = false;
    u.target_unit = u.target_building = -1;
    u.air_naval.target_unit = u.air_naval.target_building = -1;
    u.air_naval.target_cell.x = u.air_naval.target_cell.y = -1;
    if (u.air_naval.an_type.uses_ammo && u.air_naval.wing_state != 0) u.air_naval.wing_state = 3;
    return;
  }
  if (unit_has_steps(u)) {
    const bool on_cell = std::abs(u.pos_x - u.cell_x) <= 0.000001 &&
                         std::abs(u.pos_y - u.cell_y) <= 0.000001;
    // Exactly on its cell, the unit has no step to finish: the path goes at once and occ_ is set
    // to the current cell.
    if (on_cell) {
      w.occ_.release_all_of(i, u.cell_x, u.cell_y);
      w.occ_.set(u.cell_x, u.cell_y, i, -1);
      u.path.clear();
      u.path_step = 0;
    } else {
      // Between two cells, the path is cut just behind the step in progress: with path_step 2,
      // entries 0 to 2 stay and the unit comes to rest on entry 2.
      u.path.resize(static_cast<std::size_t>(u.path_step) + 1);
    }
  }
  u.attack_ordered = false;
  u.boarding = -1;
  u.unloading = false;
  u.move_ordered = false;
  u.target_unit = u.target_building = -1;
  u.capture_target = u.enter_target = -1;
  // Steps remain only in the cut case above, so back() is the cell being entered and the anchor is
  // where the unit will stand.
  if (unit_has_steps(u)) {
    u.anchor_x = u.path.back().x;
    u.anchor_y = u.path.back().y;
  } else {
    u.anchor_x = u.cell_x;
    u.anchor_y = u.cell_y;
  }
  UnitTgt& t = u.tgt;
  t.area_guard = false;
  t.mission = -1;
  t.guard_chase = false;
  t.override_active = false;
  t.guard_cell.x = t.guard_cell.y = -1;
  t.attack_move_cell.x = t.attack_move_cell.y = -1;
  // Must follow the clearing above, which would otherwise wipe the area guard given to these
  // types.
  if (u.w7.type_w7.default_to_guard_area) {
    t.area_guard = true;
    t.guard_cell.x = u.anchor_x;
    t.guard_cell.y = u.anchor_y;
  }
  // Called last, when the old orders are gone and the anchor is set.
  w.enter_idle_mode(i);
}

void guard_here(Unit& u) {
  if (!commandable(u) || u.flier) return;
  // Uses the unit's present cell, where stop_core uses the anchor; the two differ while a step is
  // being finished.
  u.tgt.area_guard = true;
  u.tgt.guard_cell.x = u.cell_x;
  u.tgt.guard_cell.y = u.cell_y;
}

}  // namespace

bool World::may_order(int house, int unit) const {
  if (!valid_unit(unit)) return false;
  return may_order_owner(house, units_[static_cast<std::size_t>(unit)].house);
}

void World::order_stop(int unit) {
  if (valid_unit(unit)) stop_core(*this, unit);
}

void World::order_guard(int unit) {
  if (!valid_unit(unit)) return;
  // The stop comes first because it clears area_guard, which guard_here then sets.
  stop_core(*this, unit);
  guard_here(units_[static_cast<std::size_t>(unit)]);
}

void World::set_unit_owner(int unit, int house) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  // Giving a unit to the house that already owns it returns here, so its orders are not
  // interrupted.
  if (u.house == house) return;
  // Set before the stop, so that enter_idle_mode already runs under the new owner.
  u.house = house;
  stop_core(*this, unit);
}

// The layer the unit would be on in that cell, negative when it cannot go there. Without level
// data it stays on its present layer, 1 on a deck and 0 otherwise.
int World::scatter_cell_layer(int unit, int x, int y) {
  if (!unit_can_enter_cell(unit, x, y)) return -1;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  PathTerrain terrain;
  std::vector<int> gates;
  const PathTerrain* t = terrain_for(u, terrain, gates);
  if (t != nullptr && t->levels != nullptr)
    return path_step_layer(*t, grid_w_, u.cell_x, u.cell_y, u.on_deck, x, y);
  return u.on_deck != 0 ? 1 : 0;
}

bool World::scatter_cell_ok(int unit, int x, int y) {
  if (!unit_can_enter_cell(unit, x, y)) return false;
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  PathTerrain terrain;
  std::vector<int> gates;
  const PathTerrain* t = terrain_for(u, terrain, gates);
  if (t == nullptr || t->levels == nullptr) return true;
  return path_step_layer(*t, grid_w_, u.cell_x, u.cell_y, u.on_deck, x, y) >= 0;
}

void World::order_scatter(int unit, bool blocked) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (!commandable(u) || u.frozen || u.flier) return;
  if (u.deployed && !ai_enabled(u.house)) return;
  // A moving unit is left alone, except a vehicle that has been held up, and only when the caller
  // passes blocked.
  if (unit_has_steps(u) && !(blocked && u.vehicle && u.blocked_time > 0)) return;
  // The number is drawn after all the refusals, so a refused unit takes none from combat_rng_;
  // drawing earlier would shift the results of later draws.
  scatter_to_neighbour(unit, combat_rng_.random(0, 7));
}

bool World::scatter_to_neighbour(int unit, int start) {
  if (!valid_unit(unit)) return false;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  // Which neighbours hold a unit, as unit_at_cell answers, found before the move is ordered:
  // nothing changes until then. Within a batch of orders the units are listed by cell once
  // for all; a lone order makes one pass over the units instead.
  std::array<bool, 8> held{};
  if (occ_.spots.empty() && order_cells_batched()) {
    const UnitCellIndex& cells = cells_for_order(*this);
    for (int d = 0; d < 8; ++d) {
      const int x = u.cell_x + kScatterDx[d], y = u.cell_y + kScatterDy[d];
      // Must come before the index is computed: on a map 50 wide, (-1, 2) would give 99, the last
      // cell of row 1.
      if (!on_map(x, y)) continue;
      cells.for_each_at(static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                            static_cast<std::size_t>(x),
                        [&](std::int32_t j) {
                          if (unit_holds_cell(units_[static_cast<std::size_t>(j)]))
                            held[static_cast<std::size_t>(d)] = true;
                        });
    }
  } else if (occ_.spots.empty()) {
    // The moving unit needs no exception, as its own cell is never one of its eight neighbours.
    for (const Unit& o : units_) {
      if (!unit_holds_cell(o)) continue;
      for (int d = 0; d < 8; ++d)
        if (o.cell_x == u.cell_x + kScatterDx[d] && o.cell_y == u.cell_y + kScatterDy[d])
          held[static_cast<std::size_t>(d)] = true;
    }
  }
  for (int k = 0; k < 8; ++k) {
    // Goes once round the neighbours from start and keeps d within 0 to 7 even for a negative
    // start: -3 gives 5. A start of 6 tries 6, 7, 0, 1 and so on.
    const int d = (((start + k) % 8) + 8) % 8;
    const int x = u.cell_x + kScatterDx[d];
    const int y = u.cell_y + kScatterDy[d];
    const int layer = scatter_cell_layer(unit, x, y);
    if (layer < 0) continue;
    const bool free = occ_.spots.empty() ? !held[static_cast<std::size_t>(d)]
                                         : occ_.free_for(unit, x, y, layer);
    if (!free || building_at_cell(x, y) >= 0) continue;
    // The old attack is dropped only once a free cell is found; a unit with no way out keeps its
    // orders.
    u.target_unit = u.target_building = -1;
    u.attack_ordered = false;
    order_unit_move(unit, x, y);
    return true;
  }
  return false;
}

void World::group_stop(int house, const std::vector<std::int32_t>& units) {
  for (std::int32_t i : units)
    if (may_order(house, i)) order_stop(i);
}

void World::group_guard(int house, const std::vector<std::int32_t>& units) {
  for (std::int32_t i : units) {
    if (!may_order(house, i)) continue;
    // may_order has already checked the index, so the direct access to units_ below stays in
    // range.
    order_stop(i);
    guard_here(units_[static_cast<std::size_t>(i)]);
  }
}

void World::group_scatter(int house, const std::vector<std::int32_t>& units) {
  for (std::int32_t i : units) {
    if (!may_order(house, i)) continue;
    if (!w7_rules_.enabled) {
      order_scatter(i, false);
      continue;
    }
    const Unit& u = units_[static_cast<std::size_t>(i)];
    // Either the mask or the house record can mark a house as human. The bound of 64 keeps the
    // shift within range.
    const bool human =
        (u.house >= 0 && u.house < 64 && ((human_mask_ >> u.house) & 1u) != 0) ||
        (has_house_record(u.house) && houses_[static_cast<std::size_t>(u.house)].human);
    // Leaves out units on the move and deployed units of a human house that are not vehicles;
    // order_scatter applies its own refusals to the rest.
    if ((!u.deployed || u.vehicle || !human) && !unit_has_steps(u)) order_scatter(i, false);
  }
}

}  // namespace qv7engine
