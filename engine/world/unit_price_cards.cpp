/*
 * Builds the cards lazily: `begin` only changes the listing number, which leaves every earlier
 * card stale, and a card is filled from its record when first asked for. Crush bits are added to a
 * finished card by a second, later read. The unit table is held by pointer, so it must outlive the
 * listing.
 */
#include "engine/world/unit_price_cards.h"

#include <atomic>

namespace qv7engine {
namespace {

std::atomic<std::uint64_t> g_card_listings{0};

}  // namespace

UnitPriceCard price_card_of(const Unit& u, int width, int height) {
  UnitPriceCard card;
  const bool inside = u.cell_x >= 0 && u.cell_y >= 0 && u.cell_x < width && u.cell_y < height;
  card.cell = inside ? u.cell_y * width + u.cell_x : -1;
  card.house = u.house;
  std::uint8_t f = 0;
  if (u.alive && u.death_clock < 0 && u.carrier < 0 && !(u.flier && u.flight_state != 0))
    f |= UnitPriceCard::kPresent;
  if (u.on_deck != 0) f |= UnitPriceCard::kOnDeck;
  // The test for a negative step also protects the loop below, where the step becomes an unsigned
  // index.
  const bool steps_left =
      u.path_step >= 0 && u.path_step < static_cast<std::int64_t>(u.path.size());
  if (steps_left && u.blocked_time <= 0) f |= UnitPriceCard::kMoving;
  if (steps_left && u.blocked_time <= 0) {
    // Entries equal to the current cell are skipped: at (5, 5) on a grid 100 wide, the path (5,
    // 5), (6, 5) from step 0 gives 506. If nothing else remains, `next` stays kNoNext although
    // kMoving is set.
    for (std::size_t p = static_cast<std::size_t>(u.path_step); p < u.path.size(); ++p) {
      const Cellxy c = u.path[p];
      if (c.x == u.cell_x && c.y == u.cell_y) continue;
      card.next = c.x < 0 || c.y < 0 || c.x >= width || c.y >= height ? UnitPriceCard::kNextOffGrid
                                                                      : c.y * width + c.x;
      break;
    }
  }
  card.flags = f;
  return card;
}

void UnitPriceCards::begin(const std::vector<Unit>& units, int width, int height) {
  units_ = &units;
  w_ = width;
  h_ = height;
  dropped_.clear();
  name_ = ++g_card_listings;
  // 0 marks a card as not made, so when the counter wraps every card is cleared and numbering
  // restarts at 1; otherwise dropped or very old cards would pass as current.
  if (++listing_ == 0) {
    for (UnitPriceCard& c : cards_) c.listing = 0;
    listing_ = 1;
  }
  cards_.resize(units.size());
}

void UnitPriceCards::read_crush(std::size_t unit) {
  // The tests of can_crush that read the victim, for either kind of crusher.
  const Unit& u = (*units_)[unit];
  // Set even when neither crush bit follows, so a unit that cannot be crushed is not read again.
  std::uint8_t f = UnitPriceCard::kCrushKnown;
  if (!u.flier && !u.naval && u.air_naval.curtain_frames <= 0) {
    if (!u.w6.type_w6.omni_crush_resistant) f |= UnitPriceCard::kOmniCrushable;
    if (!(u.deployed && !u.w6.type_w6.deployed_crushable) && u.crushable && !u.vehicle)
      f |= UnitPriceCard::kCrushable;
  }
  cards_[unit].flags |= f;
}

void UnitPriceCards::make(std::size_t unit) {
  // Replaces the whole card, crush bits included, so this must run before `read_crush`.
  cards_[unit] = price_card_of((*units_)[unit], w_, h_);
  cards_[unit].listing = listing_;
}

}  // namespace qv7engine
