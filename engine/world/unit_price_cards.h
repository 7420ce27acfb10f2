// What pricing a cell for a route search reads of a unit standing there, in 20 bytes a unit.
// Those fields lie spread over the first cache lines of a record of kilobytes, and the route
// searches of a frame through a crowd price the same held cells again and again, each time a
// miss on another record; the cards of every unit fit a core's cache. A card is made from its
// record when first read in a listing; whoever changes a unit while the listing is in use
// drops its card, and the unit whose step is under way is always read from its record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/unit.h"

namespace qv7engine {

struct UnitPriceCard {
  static constexpr std::uint8_t kPresent = 1;  // alive, not dying, not carried, not in flight
  static constexpr std::uint8_t kOnDeck = 2;
  static constexpr std::uint8_t kMoving = 4;  // steps left and not waiting
  // Whether crushers can run it over, read from the far end of the record only when a crusher
  // asks: kCrushKnown once read, then kCrushable (by a plain crusher) and kOmniCrushable (by a
  // crusher of everything).
  static constexpr std::uint8_t kCrushKnown = 8;
  static constexpr std::uint8_t kCrushable = 16;
  static constexpr std::uint8_t kOmniCrushable = 32;
  static constexpr std::int32_t kNoNext = -1;
  static constexpr std::int32_t kNextOffGrid = -2;

  std::int32_t cell = -1;  // row-major cell it stands in; -1 off the grid
  // Moving: the first cell of its path from its place on that is not the cell it stands in,
  // kNoNext when there is none, kNextOffGrid when that cell lies off the grid.
  std::int32_t next = kNoNext;
  std::int32_t house = 0;
  std::uint32_t listing = 0;  // the listing the card was made in; 0 none
  std::uint8_t flags = 0;
};

// The card of a unit on a width by height grid, its crush flags not yet read.
UnitPriceCard price_card_of(const Unit& u, int width, int height);

class UnitPriceCards {
 public:
  // A new listing of the table on a width by height grid: every card made before is dropped.
  void begin(const std::vector<Unit>& units, int width, int height);
  // The unit's card of this listing, made from its record if there is none yet.
  const UnitPriceCard& card(std::size_t unit) {
    UnitPriceCard& c = cards_[unit];
    if (c.listing != listing_) make(unit);
    return c;
  }
  // Whether a crusher (of everything, or plain) can run the unit over, as can_crush tests the
  // victim; the unit is not the crusher.
  bool crushable(std::size_t unit, bool omni_crusher) {
    UnitPriceCard& c = cards_[unit];
    if (c.listing != listing_) make(unit);
    if ((c.flags & UnitPriceCard::kCrushKnown) == 0) read_crush(unit);
    return (c.flags & (omni_crusher ? UnitPriceCard::kOmniCrushable : UnitPriceCard::kCrushable)) !=
           0;
  }
  // The unit changed: its card is made again when next read.
  void drop(std::size_t unit) {
    if (unit >= cards_.size()) return;
    UnitPriceCard& c = cards_[unit];
    if (c.listing == listing_ && c.cell >= 0) dropped_.push_back(c.cell);
    c.listing = 0;
  }
  // Names this listing among every listing of cards made in the process; 0 before the first.
  std::uint64_t name() const { return name_; }
  // The cells of the cards of this listing dropped since its begin, in the order dropped:
  // whoever keeps what it read of the cards forgets what it read in those cells.
  const std::vector<std::int32_t>& dropped_cells() const { return dropped_; }
  // Whether the cards list the table on a grid of that size.
  bool lists(const std::vector<Unit>& units, int width, int height) const {
    return units_ == &units && cards_.size() == units.size() && w_ == width && h_ == height;
  }

 private:
  void make(std::size_t unit);
  void read_crush(std::size_t unit);

  const std::vector<Unit>* units_ = nullptr;
  int w_ = 0;
  int h_ = 0;
  std::uint32_t listing_ = 0;
  std::vector<UnitPriceCard> cards_;
  std::vector<std::int32_t> dropped_;
  std::uint64_t name_ = 0;
};

}  // namespace qv7engine
