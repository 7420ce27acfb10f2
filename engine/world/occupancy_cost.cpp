// The step cost grid of other units for a path search: standing units make their cells dear,
// units about to move on leave theirs cheap. One grid per thread, reset through a list of the
// cells the previous call raised instead of a full refill.
#include "engine/world/occupancy_cost.h"

#include "engine/world/crush.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr std::uint16_t kMovingOnCost = 4;
constexpr std::uint16_t kFriendCost = 8;
constexpr std::uint16_t kEnemyCost = 20;
constexpr std::uint16_t kStrictMovingCost = 1000;
constexpr int kChainLinks = 10;

struct OccCostStamp {
  const CostGrid* grid = nullptr;
  std::int64_t cells = 0;
  std::vector<std::uint32_t> raised;
};

OccCostStamp& stamp() {
  thread_local OccCostStamp s;
  return s;
}

bool has_path_left(const Unit& u) {
  return u.path_pos >= 0 && u.path_pos < static_cast<std::int64_t>(u.path.size());
}

// Whether the units ahead of a moving unit are moving on: 1 when its next cell is free (or
// already its own), 4 when it waits or the chain of units runs too long.
std::uint16_t moving_chain_cost(const std::vector<Unit>& units, const Occupancy& occ, int width,
                                int height, int j) {
  int k = j;
  for (int link = 0; link < kChainLinks; ++link) {
    const Unit& u = units[static_cast<std::size_t>(k)];
    if (!has_path_left(u) || u.wait_clock > 0) return kMovingOnCost;
    const Cellxy* next = nullptr;
    for (std::size_t p = static_cast<std::size_t>(u.path_pos); p < u.path.size(); ++p) {
      if (u.path[p].x != u.cell_x || u.path[p].y != u.cell_y) {
        next = &u.path[p];
        break;
      }
    }
    if (next == nullptr) return kMovingOnCost;
    if (next->x < 0 || next->y < 0 || next->x >= width || next->y >= height) return 1;
    const int occupant = occ.at(next->x, next->y);
    if (occupant < 0 || occupant == k) return 1;
    // A holder index past the unit table belongs to no unit: the cell counts as free.
    if (static_cast<std::size_t>(occupant) >= units.size()) return 1;
    k = occupant;
  }
  return kMovingOnCost;
}

// The unit in spot 2..4 of a cell on a layer (0 ground, 1 deck); -1 when free or missing.
int spot_holder(const Occupancy& occ, std::size_t cell, int spot, bool deck) {
  const std::vector<std::int32_t>& table = deck ? occ.deck_spots : occ.spots;
  const std::size_t i = 3 * cell + static_cast<std::size_t>(spot - 2);
  return i < table.size() ? table[i] : Occupancy::kEmpty;
}

}  // namespace

CostGrid& occupancy_cost_scratch() {
  thread_local CostGrid grid;
  return grid;
}

void build_occupancy_cost(const std::vector<Unit>& units, const Occupancy& occupancy, int width,
                          int height, int self, bool strict, const World* world, CostGrid& grid) {
  const std::int64_t n = static_cast<std::int64_t>(width > 0 ? width : 0) *
                         static_cast<std::int64_t>(height > 0 ? height : 0);
  OccCostStamp& st = stamp();
  if (st.grid == &grid && st.cells == n && static_cast<std::int64_t>(grid.size()) == n) {
    for (const std::uint32_t c : st.raised) grid[c] = 1;
  } else {
    grid.assign(static_cast<std::size_t>(n), 1);
  }
  st.raised.clear();
  st.grid = &grid;
  st.cells = n;
  if (self < 0 || static_cast<std::size_t>(self) >= units.size()) return;

  const Unit& mover = units[static_cast<std::size_t>(self)];
  const bool spot_mover = !occupancy.spots.empty() &&
                          static_cast<std::size_t>(self) < occupancy.spot_user.size() &&
                          occupancy.spot_user[static_cast<std::size_t>(self)] == 1;
  const std::vector<std::uint8_t>* decks = nullptr;
  if (world != nullptr && !mover.is_naval && mover.domain != 1) {
    // The deck grids are a cache the World refreshes in place when its bridges changed; the
    // simulation's World is never itself const.
    decks = const_cast<World*>(world)->deck_grid(mover.domain);
  }

  for (std::size_t jj = 0; jj < units.size(); ++jj) {
    const int j = static_cast<int>(jj);
    if (j == self) continue;
    const Unit& u = units[jj];
    if (!u.alive || u.dying_clock >= 0 || u.transport >= 0) continue;
    if (u.flies && u.flight_state != 0) continue;
    if (u.cell_x < 0 || u.cell_y < 0 || u.cell_x >= width || u.cell_y >= height) continue;
    const std::size_t c = static_cast<std::size_t>(u.cell_y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(u.cell_x);
    bool deck = false;
    if (decks != nullptr && c < decks->size()) {
      const std::uint8_t k = (*decks)[c];
      deck = k == 2 || (k == 1 && mover.on_deck != 0);
    }
    if ((u.on_deck != 0) != deck) continue;

    if (spot_mover && occupancy.inside(u.cell_x, u.cell_y)) {
      const std::size_t oc =
          static_cast<std::size_t>(u.cell_y) * static_cast<std::size_t>(occupancy.w) +
          static_cast<std::size_t>(u.cell_x);
      const std::vector<std::int32_t>& holders = deck ? occupancy.deck_holder : occupancy.holder;
      const int holder = oc < holders.size() ? holders[oc] : Occupancy::kEmpty;
      if (holder == Occupancy::kEmpty || holder == self) {
        bool mine = false;
        bool free_spot = false;
        for (int spot = 2; spot <= 4; ++spot) {
          const int in_spot = spot_holder(occupancy, oc, spot, deck);
          mine = mine || in_spot == self;
          free_spot = free_spot || in_spot == Occupancy::kEmpty;
        }
        if (mine || (holder == Occupancy::kEmpty && free_spot)) continue;
      }
    }

    if (j == mover.enter_transport) continue;
    std::uint16_t e = 1;
    if (has_path_left(u) && u.wait_clock <= 0) {
      e = strict ? kStrictMovingCost : moving_chain_cost(units, occupancy, width, height, j);
    } else {
      const bool friendly =
          world != nullptr ? world->are_allied(mover.owner, u.owner) : mover.owner == u.owner;
      if (friendly)
        e = kFriendCost;
      else if (mover.crusher && mover.is_vehicle && can_crush(mover, u))
        continue;
      else
        e = kEnemyCost;
    }
    if (e > grid[c]) {
      if (grid[c] == 1) st.raised.push_back(static_cast<std::uint32_t>(c));
      grid[c] = e;
    }
  }
}

}  // namespace qv7engine
