// Orders of transports and their passengers: walking to a transport to board it, asking a
// transport to unload, and units made already aboard.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/world/cargo.h"
#include "engine/world/group_move.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// A boarding order replaces what the unit was doing.
void start_boarding(Unit& u, int transport) {
  // Both targets are cleared, so no earlier attack order competes with the walk, and a pending
  // unload is cancelled too. The boarding index is what step_cargo reads each frame until the unit
  // is aboard or the order is dropped.
  u.target_unit = -1;
  u.target_building = -1;
  u.attack_ordered = false;
  u.unloading = false;
  u.boarding = transport;
}

// Shared by both unload orders, so a unit with no passenger capacity or an empty hold never gets
// the unloading flag from them.
bool can_unload(const Unit& t) {
  return t.alive_not_dying() && t.passengers > 0 && !t.cargo.empty();
}

// What a cell's occupancy holds on both layers, so that it can be put back exactly.
struct CellHolders {
  std::int32_t holder = Occupancy::kEmpty;
  std::int32_t deck = Occupancy::kEmpty;
  std::array<std::int32_t, 3> spots{Occupancy::kEmpty, Occupancy::kEmpty, Occupancy::kEmpty};
  std::array<std::int32_t, 3> deck_spots{Occupancy::kEmpty, Occupancy::kEmpty,
                                         Occupancy::kEmpty};
};

// The deck and spot arrays may be empty, and those fields then keep kEmpty. Spots lie three to a
// cell, so cell 5 owns entries 15, 16 and 17.
CellHolders save_cell(const Occupancy& o, std::size_t c) {
  CellHolders s;
  s.holder = o.holder[c];
  if (!o.deck_holder.empty()) s.deck = o.deck_holder[c];
  for (std::size_t k = 0; k < 3; ++k) {
    if (!o.spots.empty()) s.spots[k] = o.spots[3 * c + k];
    if (!o.deck_spots.empty()) s.deck_spots[k] = o.deck_spots[3 * c + k];
  }
  return s;
}

// Mirror of save_cell: a layer whose array is empty is skipped, since there is nothing to write
// into.
void restore_cell(Occupancy& o, std::size_t c, const CellHolders& s) {
  o.holder[c] = s.holder;
  if (!o.deck_holder.empty()) o.deck_holder[c] = s.deck;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!o.spots.empty()) o.spots[3 * c + k] = s.spots[k];
    if (!o.deck_spots.empty()) o.deck_spots[3 * c + k] = s.deck_spots[k];
  }
}

}  // namespace

void World::group_enter_transport(int house, const std::vector<std::int32_t>& units,
                                  int transport) {
  if (!unit_alive_not_dying(transport)) return;
  const Unit& t = units_[static_cast<std::size_t>(transport)];
  // A negative house skips the ownership test. Otherwise a transport of another house is accepted
  // only when houses are configured and the two are allied.
  if (t.house != house && house >= 0 && !(houses_configured_ && are_allied(house, t.house))) return;
  if (t.passengers <= 0) return;
  const CargoAllied allied = [this](int a, int b) { return are_allied(a, b); };
  std::vector<std::int32_t> accepted;
  for (const std::int32_t i : units) {
    if (i == transport || !unit_alive_not_dying(i)) continue;
    if (!can_command(house, units_[static_cast<std::size_t>(i)].house)) continue;
    // Tested here against the hold as it is now. step_cargo asks can_load again at the door,
    // because other passengers may have filled the transport during the walk.
    if (!can_load(units_, transport, i, allied)) continue;
    accepted.push_back(i);
  }
  if (accepted.empty()) return;
  // step_cargo returns at once while this flag is false, so each order that needs it raises the
  // flag.
  cargo_any_ = true;
  const Cellxy goal{units_[static_cast<std::size_t>(transport)].cell_x,
                    units_[static_cast<std::size_t>(transport)].cell_y};
  for (const std::int32_t i : accepted) {
    Unit& u = units_[static_cast<std::size_t>(i)];
    start_boarding(u, transport);
    if (u.harvester) u.harvest_paused = true;
    order_unit_move(i, goal.x, goal.y);
  }
}

bool World::order_board(int unit, int transport) {
  if (!valid_unit(unit) || !valid_unit(transport)) return false;
  if (!can_load(units_, transport, unit, CargoAllied{})) return false;
  cargo_any_ = true;
  start_boarding(units_[static_cast<std::size_t>(unit)], transport);
  const Unit& u = units_[static_cast<std::size_t>(unit)];
  const Unit& t = units_[static_cast<std::size_t>(transport)];
  // Distance is the larger of the two axis differences: from (10,10) to (12,11) it is 2, so the
  // unit walks. At 0 or 1 no move is needed, and the next cargo step handles the boarding.
  if (std::max(std::abs(u.cell_x - t.cell_x), std::abs(u.cell_y - t.cell_y)) > 1) {
    const std::vector<Cellxy> near =
        nearest_free_cells({t.cell_x, t.cell_y}, 1, passable_, grid_w_, grid_h_, occ_);
    if (!near.empty()) order_unit_move(unit, near.front().x, near.front().y);
    // Written again after the move order, so the field names the transport whatever that order did
    // to it.
    units_[static_cast<std::size_t>(unit)].boarding = transport;
  }
  return true;
}

void World::group_unload(int house, const std::vector<std::int32_t>& units) {
  for (const std::int32_t i : units) {
    if (!valid_unit(i)) continue;
    Unit& t = units_[static_cast<std::size_t>(i)];
    if (!can_command(house, t.house) || !can_unload(t)) continue;
    t.unloading = true;
    cargo_any_ = true;
  }
}

void World::order_unload(int transport) {
  if (!valid_unit(transport)) return;
  Unit& t = units_[static_cast<std::size_t>(transport)];
  if (!can_unload(t)) return;
  t.unloading = true;
  cargo_any_ = true;
}

// Returns the new unit's index, or -1 when the transport is not alive. The unit is created on the
// transport's own cell and then taken off the occupancy grid, because a passenger holds no cell.
int World::add_unit_in_transport(int transport, int house, const UnitCombat& profile) {
  if (!unit_alive_not_dying(transport)) return -1;
  const int x = units_[static_cast<std::size_t>(transport)].cell_x;
  const int y = units_[static_cast<std::size_t>(transport)].cell_y;
  const bool inside = occ_.inside(x, y);
  const std::size_t c = inside ? occ_.cell_index(x, y) : 0;
  // Saved before the unit is added: its creation and release on this cell could otherwise disturb
  // the entry of the transport standing there.
  const CellHolders before = inside ? save_cell(occ_, c) : CellHolders{};
  add_combat_unit(x, y, house, profile);
  const int i = static_cast<int>(units_.size()) - 1;
  occ_.release_all_of(i, -1, -1);
  if (inside) restore_cell(occ_, c, before);
  // References are taken only now, because adding a unit grows units_ and may move its storage.
  Unit& t = units_[static_cast<std::size_t>(transport)];
  Unit& p = units_[static_cast<std::size_t>(i)];
  p.pos_x = t.pos_x;
  p.pos_y = t.pos_y;
  // The link runs both ways: the passenger's carrier names the transport and the transport's cargo
  // lists the passenger. Both must be set together.
  p.carrier = transport;
  t.cargo.push_back(i);
  cargo_any_ = true;
  return i;
}

std::vector<CargoEvent> World::take_cargo_events() {
  // Swapping hands over the collected events and leaves the member empty, so each event is
  // delivered once.
  std::vector<CargoEvent> out;
  out.swap(cargo_events_);
  return out;
}

}  // namespace qv7engine
