// The step cost grid of other units for a path search: standing units make their cells dear,
// units about to move on leave theirs cheap. Built whole (one grid per thread, reset through a
// list of the cells the previous call raised instead of a full refill), or priced cell by cell
// from the units listed in each cell while a search reads it: a search reads a few thousand
// cells, while the whole grid costs a walk over every unit ever made.
#include "engine/world/occupancy_cost.h"

#include "engine/world/cell_price_memo.h"
#include "engine/world/crush.h"
#include "engine/world/unit_cell_index.h"
#include "engine/world/unit_price_cards.h"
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
  return u.path_step >= 0 && u.path_step < static_cast<std::int64_t>(u.path.size());
}

// Whether the units ahead of a moving unit are moving on: 1 when its next cell is free (or
// already its own), 4 when it waits or the chain of units runs too long.
std::uint16_t moving_chain_cost(const std::vector<Unit>& units, const Occupancy& occ, int width,
                                int height, int j) {
  int k = j;
  for (int link = 0; link < kChainLinks; ++link) {
    const Unit& u = units[static_cast<std::size_t>(k)];
    if (!has_path_left(u) || u.blocked_time > 0) return kMovingOnCost;
    const Cellxy* next = nullptr;
    for (std::size_t p = static_cast<std::size_t>(u.path_step); p < u.path.size(); ++p) {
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

// Occupancy::at_cell with its first answer, the cell's whole-cell holder, read in place.
int occupant_at(const Occupancy& occ, std::size_t cell) {
  const std::int32_t holder = occ.holder[cell];
  return holder != Occupancy::kEmpty ? holder : occ.at_cell(cell);
}

// moving_chain_cost read from the cards, from unit j's card `first` on; the mover, whose step is
// under way, from its record. `cells` is the number of cells of the occupancy's grid when that
// grid is width by height, else 0.
std::uint16_t moving_chain_cost(const std::vector<Unit>& units, const Occupancy& occ, int width,
                                int height, std::uint64_t cells, int j,
                                const UnitPriceCard& first, int self, UnitPriceCards& cards) {
  const bool same_grid = cells != 0;
  int k = j;
  for (int link = 0; link < kChainLinks; ++link) {
    const UnitPriceCard u =
        link == 0 ? first
        : k == self ? price_card_of(units[static_cast<std::size_t>(k)], width, height)
                    : cards.card(static_cast<std::size_t>(k));
    if ((u.flags & UnitPriceCard::kMoving) == 0) return kMovingOnCost;
    if (u.next == UnitPriceCard::kNoNext) return kMovingOnCost;
    if (u.next == UnitPriceCard::kNextOffGrid) return 1;
    // The card numbers its cell on a grid of this width; on the occupancy's own grid that
    // number is the occupancy's cell, read without dividing it back into x and y (a number
    // off the grid is a cell no one holds).
    int occupant = Occupancy::kEmpty;
    if (!same_grid)
      occupant = occ.at(u.next % width, u.next / width);
    else if (static_cast<std::uint64_t>(u.next) < cells)
      occupant = occupant_at(occ, static_cast<std::size_t>(u.next));
    if (occupant < 0 || occupant == k) return 1;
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

// Whether an infantry mover finds room among the sub-cell spots of the cell (x, y), where it
// holds a spot already or the cell has no holder and a spot is free: the unit there costs
// nothing then.
bool spot_for_mover(const Occupancy& occ, int x, int y, bool deck, int self) {
  if (!occ.inside(x, y)) return false;
  const std::size_t oc =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(occ.w) + static_cast<std::size_t>(x);
  const std::vector<std::int32_t>& holders = deck ? occ.deck_holder : occ.holder;
  const int holder = oc < holders.size() ? holders[oc] : Occupancy::kEmpty;
  if (holder != Occupancy::kEmpty && holder != self) return false;
  bool mine = false;
  bool free_spot = false;
  for (int spot = 2; spot <= 4; ++spot) {
    const int in_spot = spot_holder(occ, oc, spot, deck);
    mine = mine || in_spot == self;
    free_spot = free_spot || in_spot == Occupancy::kEmpty;
  }
  return mine || (holder == Occupancy::kEmpty && free_spot);
}

}  // namespace

CostGrid& occupancy_cost_scratch() {
  thread_local CostGrid grid;
  return grid;
}

namespace {
bool& occ_cost_whole_flag() {
  thread_local bool whole = false;
  return whole;
}
}  // namespace

void set_occupancy_cost_whole(bool whole) { occ_cost_whole_flag() = whole; }
bool occupancy_cost_whole() { return occ_cost_whole_flag(); }

OccCostMover::OccCostMover(const std::vector<Unit>& units_in, const Occupancy& occupancy,
                           int width_in, int height_in, int self_in, bool strict_in,
                           const World* world_in)
    : units(units_in),
      occ(occupancy),
      width(width_in),
      height(height_in),
      self(self_in),
      strict(strict_in),
      world(world_in),
      chain_cells_(occupancy.w == width_in && occupancy.h == height_in
                       ? static_cast<std::uint64_t>(width_in) * static_cast<std::uint64_t>(height_in)
                       : 0) {
  allied_.fill(-1);
  if (self < 0 || static_cast<std::size_t>(self) >= units.size()) return;
  mover = &units[static_cast<std::size_t>(self)];
  spot_mover = !occ.spots.empty() && static_cast<std::size_t>(self) < occ.spot_user.size() &&
               occ.spot_user[static_cast<std::size_t>(self)] == 1;
  if (world != nullptr && !mover->naval && mover->move_class != 1) {
    // The deck grids are a cache the World refreshes in place when its bridges changed; the
    // simulation's World is never itself const.
    decks = const_cast<World*>(world)->deck_grid(mover->move_class);
  }
}

bool OccCostMover::ask_friendly(int owner) const {
  if (world == nullptr) return mover->house == owner;
  if (owner < 0 || owner >= kTabledHouses) return world->are_allied(mover->house, owner);
  std::int8_t& known = allied_[static_cast<std::size_t>(owner)];
  if (known < 0) known = world->are_allied(mover->house, owner) ? 1 : 0;
  return known != 0;
}

std::uint16_t OccCostMover::cost_of(std::size_t jj) const {
  const int j = static_cast<int>(jj);
  if (mover == nullptr || j == self) return 0;
  const Unit& u = units[jj];
  if (!u.alive || u.death_clock >= 0 || u.carrier >= 0) return 0;
  if (u.flier && u.flight_state != 0) return 0;
  if (u.cell_x < 0 || u.cell_y < 0 || u.cell_x >= width || u.cell_y >= height) return 0;
  const std::size_t c = static_cast<std::size_t>(u.cell_y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(u.cell_x);
  bool deck = false;
  if (decks != nullptr && c < decks->size()) {
    const std::uint8_t k = (*decks)[c];
    deck = k == 2 || (k == 1 && mover->on_deck != 0);
  }
  if ((u.on_deck != 0) != deck) return 0;

  if (spot_mover && spot_for_mover(occ, u.cell_x, u.cell_y, deck, self)) return 0;

  if (j == mover->boarding) return 0;
  if (has_path_left(u) && u.blocked_time <= 0)
    return strict ? kStrictMovingCost : moving_chain_cost(units, occ, width, height, j);
  if (friendly(u.house)) return kFriendCost;
  if (mover->crusher && mover->vehicle && can_crush(*mover, u)) return 0;
  return kEnemyCost;
}

std::uint16_t OccCostMover::cost_of(std::size_t jj, UnitPriceCards& cards) const {
  if (mover == nullptr || static_cast<int>(jj) == self) return 0;
  return cost_of(jj, cards.card(jj), cards);
}

std::uint16_t OccCostMover::cost_of(std::size_t jj, const UnitPriceCard& card,
                                    UnitPriceCards& cards) const {
  const int j = static_cast<int>(jj);
  if (mover == nullptr || j == self) return 0;
  const UnitPriceCard u = card;
  if ((u.flags & UnitPriceCard::kPresent) == 0 || u.cell < 0) return 0;
  const std::size_t c = static_cast<std::size_t>(u.cell);
  bool deck = false;
  if (decks != nullptr && c < decks->size()) {
    const std::uint8_t k = (*decks)[c];
    deck = k == 2 || (k == 1 && mover->on_deck != 0);
  }
  if (((u.flags & UnitPriceCard::kOnDeck) != 0) != deck) return 0;

  if (spot_mover && spot_for_mover(occ, u.cell % width, u.cell / width, deck, self)) return 0;

  if (j == mover->boarding) return 0;
  if ((u.flags & UnitPriceCard::kMoving) != 0)
    return strict ? kStrictMovingCost
                  : moving_chain_cost(units, occ, width, height, chain_cells_, j, u, self, cards);
  if (friendly(u.house)) return kFriendCost;
  if (mover->crusher && mover->vehicle && cards.crushable(jj, mover->w6.type_w6.omni_crusher))
    return 0;
  return kEnemyCost;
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
  const OccCostMover mover(units, occupancy, width, height, self, strict, world);
  if (mover.mover == nullptr) return;
  for (std::size_t j = 0; j < units.size(); ++j) {
    const std::uint16_t e = mover.cost_of(j);
    if (e == 0) continue;
    const Unit& u = units[j];
    const std::size_t c = static_cast<std::size_t>(u.cell_y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(u.cell_x);
    if (e > grid[c]) {
      if (grid[c] == 1) st.raised.push_back(static_cast<std::uint32_t>(c));
      grid[c] = e;
    }
  }
}

namespace {

// The thread's grid of priced cells: 0 where not priced yet, and the cells priced so far.
struct OccCostPriced {
  CostGrid values;
  std::vector<std::int32_t> cells;
};

OccCostPriced& occ_cost_priced_scratch(int width, int height) {
  thread_local OccCostPriced p;
  const std::size_t n = width > 0 && height > 0
                            ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
                            : 0;
  if (p.values.size() != n) {
    p.values.assign(n, 0);
    p.cells.clear();
  }
  return p;
}

}  // namespace

namespace {
struct PriceCardChecking {
  bool on = false;
  PriceCardCheck counts;
};
PriceCardChecking& price_card_checking() {
  thread_local PriceCardChecking c;
  return c;
}
}  // namespace

void set_price_cards_checked(bool checked) {
  price_card_checking().on = checked;
  price_card_checking().counts = {};
}
PriceCardCheck price_card_check() { return price_card_checking().counts; }

OccupancyCostView::OccupancyCostView(const std::vector<Unit>& units, const Occupancy& occupancy,
                                     int width, int height, int self, bool strict,
                                     const World* world, const UnitCellIndex& cells,
                                     UnitPriceCards* cards)
    : mover_(units, occupancy, width, height, self, strict, world),
      cells_(cells),
      cards_(cards != nullptr && cards->lists(units, width, height) ? cards : nullptr),
      values_(&occ_cost_priced_scratch(width, height).values),
      priced_(occ_cost_priced_scratch(width, height).cells),
      lazy_{values_, &OccupancyCostView::price_of, this} {
  if (cells.width() == width && cells.height() == height && !values_->empty()) {
    lazy_.vacant = cells.vacant();
    const Unit* m = mover_.mover;
    if (cards_ != nullptr && m != nullptr && !mover_.spot_mover) {
      CellPriceKind kind;
      kind.world = world;
      kind.house = m->house;
      kind.decks = mover_.decks;
      kind.on_deck = m->on_deck != 0;
      kind.crusher = m->crusher && m->vehicle ? (m->w6.type_w6.omni_crusher ? 2 : 1) : 0;
      CostGrid* kept = cell_price_memo().grid_for(cells, *cards_, kind);
      if (kept != nullptr && kept->size() == values_->size()) {
        kept_ = kept->data();
        own_cell_ = cells.cell_of(self);
        boarding_cell_ = cells.cell_of(m->boarding);
        // The search reads the kept prices in place, as prices it asked for already, but for
        // those of the mover's own cells; while prices are checked each is asked for.
        if (!price_card_checking().on) {
          direct_ = true;
          values_ = kept;
          lazy_.values = kept;
          // The kept grid holds the vacant cells' plain price already.
          lazy_.vacant = nullptr;
          hide(0, own_cell_);
          if (boarding_cell_ != own_cell_) hide(1, boarding_cell_);
        }
      }
    }
  }
}

void OccupancyCostView::hide(int k, std::int32_t cell) {
  if (cell < 0 || static_cast<std::size_t>(cell) >= values_->size()) return;
  std::uint16_t& v = (*values_)[static_cast<std::size_t>(cell)];
  hidden_[k] = cell;
  hidden_price_[k] = v;
  v = 0;
}

OccupancyCostView::~OccupancyCostView() {
  for (const std::int32_t c : priced_) (*values_)[static_cast<std::size_t>(c)] = 0;
  priced_.clear();
  for (int k = 1; k >= 0; --k)
    if (hidden_[k] >= 0) (*values_)[static_cast<std::size_t>(hidden_[k])] = hidden_price_[k];
}

std::uint16_t OccupancyCostView::price_from_records(std::int32_t cell) const {
  std::uint16_t cost = 1;
  const std::int32_t w = mover_.width;
  cells_.for_each_at(static_cast<std::size_t>(cell), [&](std::int32_t j) {
    const Unit& u = mover_.units[static_cast<std::size_t>(j)];
    // Only the units that stand in the cell now; the index lists them there.
    if (static_cast<std::int64_t>(u.cell_y) * w + u.cell_x != cell) return;
    const std::uint16_t e = mover_.cost_of(static_cast<std::size_t>(j));
    if (e > cost) cost = e;
  });
  return cost;
}

std::uint16_t OccupancyCostView::price(std::int32_t cell) {
  const auto c = static_cast<std::size_t>(cell);
  CostGrid& values = *values_;
  if (c >= values.size()) return 1;
  if (values[c] != 0) return values[c];
  std::uint16_t cost = 1;
  bool kept = false;
  if (mover_.mover != nullptr && cards_ != nullptr) {
    UnitPriceCards& cards = *cards_;
    const int self = mover_.self;
    const bool shared = kept_ != nullptr && cell != own_cell_ && cell != boarding_cell_;
    if (shared && kept_[c] != 0) {
      cost = kept_[c];
    } else {
      // Kept for the searches after when every unit read stands in the cell its card names
      // and none is moving: then the cell's list and those cards are all the price read.
      bool keep = shared;
      cells_.for_each_at(c, [&](std::int32_t j) {
        // The mover adds nothing to any cell.
        if (j == self) return;
        const UnitPriceCard card = cards.card(static_cast<std::size_t>(j));
        if (card.cell != cell) {
          keep = false;
          return;
        }
        if ((card.flags & UnitPriceCard::kMoving) != 0) keep = false;
        const std::uint16_t e = mover_.cost_of(static_cast<std::size_t>(j), card, cards);
        if (e > cost) cost = e;
      });
      if (keep) cell_price_memo().keep(cell, cost);
      kept = keep;
    }
    PriceCardChecking& check = price_card_checking();
    if (check.on) {
      ++check.counts.prices;
      if (price_from_records(cell) != cost) ++check.counts.differences;
    }
  } else if (mover_.mover != nullptr) {
    cost = price_from_records(cell);
  }
  values[c] = cost;
  // A price kept in place stays for the searches after; every other is cleared with the view.
  if (!(direct_ && kept)) priced_.push_back(cell);
  return cost;
}

std::uint16_t OccupancyCostView::price_of(void* view, std::int32_t cell) {
  return static_cast<OccupancyCostView*>(view)->price(cell);
}

}  // namespace qv7engine
