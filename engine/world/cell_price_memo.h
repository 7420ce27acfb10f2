// The prices of held cells that route searches read from price cards, kept from one search to
// the next for movers of the same kind. The searches of a group order, or of the blocked units
// of a movement step, read the same crowd again and again: a cell held only by standing units
// costs the same for every mover of a kind (its house, its deck layer, the crusher it is) that
// neither is nor boards one of them, and it stays so while neither the cell's list in the
// listing nor the card of a unit in it changes. Cells with a moving unit, whose price follows
// the chain of units ahead, are priced afresh by every search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7engine {

class World;
class UnitCellIndex;
class UnitPriceCards;

// What a standing unit's price depends on beyond the unit itself, for one mover.
struct CellPriceKind {
  const World* world = nullptr;
  int house = 0;
  const std::vector<std::uint8_t>* decks = nullptr;
  bool on_deck = false;
  std::uint8_t crusher = 0;  // 0 none, 1 a plain crusher, 2 a crusher of everything
  friend bool operator==(const CellPriceKind&, const CellPriceKind&) = default;
};

// One memo per thread. A grid it hands out holds 1 in every cell the listing has no unit in
// (a vacant cell costs a plain step for every mover), the kept price in a held cell whose
// price is kept, and 0 in every other; it is valid until the next call of grid_for on the
// thread. A search reads it as its grid of prices asked for already, with no vacant grid
// beside it.
class CellPriceMemo {
 public:
  // The kept prices for movers of `kind` over the listing of `cells` and `cards`, with what
  // changed in either since the last call forgotten; none while switched off.
  std::vector<std::uint16_t>* grid_for(const UnitCellIndex& cells, const UnitPriceCards& cards,
                                      const CellPriceKind& kind);
  // Keeps the price of a cell in the grid last handed out.
  void keep(std::int32_t cell, std::uint16_t price);

 private:
  struct Slot {
    bool used = false;
    // The prices hold the listing's vacant cells (every other cell 0 or kept): filled from
    // the vacant grid once a listing, and kept so through the cells it changes.
    bool filled = false;
    CellPriceKind kind;
    std::vector<std::uint16_t> prices;
    std::vector<std::int32_t> kept;  // the cells kept in prices, to clear them cheaply
  };
  static constexpr std::size_t kSlots = 4;

  void clear(Slot& s, const std::uint8_t* vacant);
  void forget(std::int32_t cell, const std::uint8_t* vacant);

  std::uint64_t cells_listing_ = 0;
  std::uint64_t cards_listing_ = 0;
  std::size_t cells_seen_ = 0;
  std::size_t cards_seen_ = 0;
  std::size_t size_ = 0;
  Slot slots_[kSlots];
  std::size_t next_ = 0;
  Slot* current_ = nullptr;
};

CellPriceMemo& cell_price_memo();

// Whether the searches of this thread keep prices from one to the next (on by default); the
// tests play matches both ways.
void set_cell_price_memo(bool on);
bool cell_price_memo_on();

}  // namespace qv7engine
