// Step costs of cells held by other units, and the terrain speed factor of a cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/occupancy.h"
#include "engine/world/pathfind.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;
class UnitCellIndex;
class UnitPriceCards;
struct UnitPriceCard;
struct MoveSpeedCtx;

CostGrid& occupancy_cost_scratch();
// The whole grid at once, walking every unit record.
void build_occupancy_cost(const std::vector<Unit>& units, const Occupancy& occupancy, int width,
                          int height, int self, bool strict, const World* world, CostGrid& grid);
double land_speed_mult(const MoveSpeedCtx& ctx, const Unit& unit, int width, int height, int x,
                       int y);

// What the cost another unit adds to its cell depends on, for one mover.
struct OccCostMover {
  OccCostMover(const std::vector<Unit>& units, const Occupancy& occupancy, int width, int height,
               int self, bool strict, const World* world);
  // The cost unit j adds to its cell (1 and above), or 0 when it adds nothing.
  std::uint16_t cost_of(std::size_t j) const;
  // The same from the units' price cards, for any unit j but the mover; the cards list the
  // mover's table on its grid.
  std::uint16_t cost_of(std::size_t j, UnitPriceCards& cards) const;
  // The same, given unit j's card of those cards as read already.
  std::uint16_t cost_of(std::size_t j, const UnitPriceCard& card, UnitPriceCards& cards) const;

  const std::vector<Unit>& units;
  const Occupancy& occ;
  int width;
  int height;
  int self;
  bool strict;
  const World* world;
  const Unit* mover = nullptr;  // none when self is not a unit: every cell costs 1
  bool spot_mover = false;
  const std::vector<std::uint8_t>* decks = nullptr;

 private:
  // Read for every held cell a search prices: an answer already tabled is read in place.
  bool friendly(int owner) const {
    if (world != nullptr && owner >= 0 && owner < kTabledHouses) {
      const std::int8_t known = allied_[static_cast<std::size_t>(owner)];
      if (known >= 0) return known != 0;
    }
    return ask_friendly(owner);
  }
  bool ask_friendly(int owner) const;
  // The occupancy's cell count when its grid is this width by height, else 0: a moving unit's
  // next cell is then read from the occupancy by its number.
  std::uint64_t chain_cells_ = 0;
  // Alliance answers of the mover's house, asked once per house.
  static constexpr int kTabledHouses = 32;
  mutable std::array<std::int8_t, kTabledHouses> allied_{};
};

// While set, every price a view reads from price cards is also read from the records, the
// plain way, and each difference is counted: the tests play matches so to hold the cards to
// the records.
void set_price_cards_checked(bool checked);
struct PriceCardCheck {
  std::uint64_t prices = 0;
  std::uint64_t differences = 0;
};
PriceCardCheck price_card_check();

// Whether the path searches of this thread build their cost grid whole for every search, the
// plain way, instead of pricing it through an OccupancyCostView. Both give the same grids; the
// tests play matches both ways to hold them to it.
void set_occupancy_cost_whole(bool whole);
bool occupancy_cost_whole();

// The same grid as build_occupancy_cost gives, priced cell by cell while a path search reads
// it: a cell's cost is the largest that the units listed in it add. The units' cells must be
// those of the index. One view at a time per thread; its grid is the thread's own.
class OccupancyCostView {
 public:
  // With cards that list the units on this grid, the prices read the cards; the mover itself
  // is never read from them.
  OccupancyCostView(const std::vector<Unit>& units, const Occupancy& occupancy, int width,
                    int height, int self, bool strict, const World* world,
                    const UnitCellIndex& cells, UnitPriceCards* cards = nullptr);
  ~OccupancyCostView();
  OccupancyCostView(const OccupancyCostView&) = delete;
  OccupancyCostView& operator=(const OccupancyCostView&) = delete;

  const LazyCostGrid& grid() const { return lazy_; }
  std::uint16_t price(std::int32_t cell);

 private:
  static std::uint16_t price_of(void* view, std::int32_t cell);
  // Clears the cell's kept price for this view's search, to be put back as hidden k.
  void hide(int k, std::int32_t cell);
  // The cell's price from the records of the units standing in it, without cards.
  std::uint16_t price_from_records(std::int32_t cell) const;

  OccCostMover mover_;
  const UnitCellIndex& cells_;
  UnitPriceCards* cards_;
  CostGrid* values_;
  std::vector<std::int32_t>& priced_;
  LazyCostGrid lazy_;
  // The prices kept by the searches before, for movers of this one's kind; none when the
  // prices do not come from cards or the mover is one whose spot in a cell changes them.
  std::uint16_t* kept_ = nullptr;
  // The cells where the mover and the unit it boards are listed: their prices are the
  // mover's own.
  std::int32_t own_cell_ = -1;
  std::int32_t boarding_cell_ = -1;
  // Whether the search reads the kept prices as its grid, the mover's own cells hidden from
  // it (their kept prices put back when the view ends).
  bool direct_ = false;
  std::int32_t hidden_[2] = {-1, -1};
  std::uint16_t hidden_price_[2] = {0, 0};
};

}  // namespace qv7engine
