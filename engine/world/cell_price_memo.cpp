#include "engine/world/cell_price_memo.h"

#include "engine/world/unit_cell_index.h"
#include "engine/world/unit_price_cards.h"

namespace qv7engine {
namespace {

// Widens the listing's vacant bytes into prices. Every new listing fills each slot it is
// asked for in full, and cell by cell that copy was the greater part of handing out a grid:
// in blocks of sixteen cells of grids that share no byte the compiler widens a whole block
// at once.
void widen_vacant(const std::uint8_t* __restrict vacant, std::size_t n,
                  std::uint16_t* __restrict prices) {
  constexpr std::size_t kBlock = 16;
  std::size_t c = 0;
  for (; c + kBlock <= n; c += kBlock)
    for (std::size_t k = 0; k < kBlock; ++k) prices[c + k] = vacant[c + k];
  for (; c < n; ++c) prices[c] = vacant[c];
}

bool& memo_switch() {
  thread_local bool on = true;
  return on;
}

}  // namespace

CellPriceMemo& cell_price_memo() {
  thread_local CellPriceMemo memo;
  return memo;
}

void set_cell_price_memo(bool on) { memo_switch() = on; }
bool cell_price_memo_on() { return memo_switch(); }

// Puts the slot's kept cells back to what the listing says of them: 1 when vacant, else 0.
void CellPriceMemo::clear(Slot& s, const std::uint8_t* vacant) {
  for (const std::int32_t c : s.kept) s.prices[static_cast<std::size_t>(c)] = vacant[c];
  s.kept.clear();
}

void CellPriceMemo::forget(std::int32_t cell, const std::uint8_t* vacant) {
  if (cell < 0 || static_cast<std::size_t>(cell) >= size_) return;
  for (Slot& s : slots_)
    if (s.filled) s.prices[static_cast<std::size_t>(cell)] = vacant[cell];
}

std::vector<std::uint16_t>* CellPriceMemo::grid_for(const UnitCellIndex& cells,
                                                    const UnitPriceCards& cards,
                                                    const CellPriceKind& kind) {
  current_ = nullptr;
  if (!memo_switch() || cells.listing() == 0 || cards.name() == 0) return nullptr;
  const std::size_t n = static_cast<std::size_t>(cells.width()) *
                        static_cast<std::size_t>(cells.height());
  const std::uint8_t* const vacant = cells.vacant();
  const std::vector<std::int32_t>& moved = cells.changed_cells();
  const std::vector<std::int32_t>& dropped = cards.dropped_cells();
  if (cells.listing() != cells_listing_ || cards.name() != cards_listing_ || n != size_ ||
      moved.size() < cells_seen_ || dropped.size() < cards_seen_) {
    // Another listing: nothing kept holds, and the vacant cells are others.
    for (Slot& s : slots_) {
      if (n != size_) s.prices.assign(n, 0);
      s.kept.clear();
      s.used = false;
      s.filled = false;
    }
    cells_listing_ = cells.listing();
    cards_listing_ = cards.name();
    size_ = n;
    cells_seen_ = 0;
    cards_seen_ = 0;
    next_ = 0;
  }
  for (; cells_seen_ < moved.size(); ++cells_seen_) forget(moved[cells_seen_], vacant);
  for (; cards_seen_ < dropped.size(); ++cards_seen_) forget(dropped[cards_seen_], vacant);
  for (Slot& s : slots_) {
    if (s.used && s.kind == kind) {
      current_ = &s;
      return &s.prices;
    }
  }
  Slot& s = slots_[next_];
  next_ = (next_ + 1) % kSlots;
  if (s.filled) {
    clear(s, vacant);
  } else {
    widen_vacant(vacant, n, s.prices.data());
    s.kept.clear();
    s.filled = true;
  }
  s.used = true;
  s.kind = kind;
  current_ = &s;
  return &s.prices;
}

void CellPriceMemo::keep(std::int32_t cell, std::uint16_t price) {
  if (current_ == nullptr) return;
  current_->prices[static_cast<std::size_t>(cell)] = price;
  current_->kept.push_back(cell);
}

}  // namespace qv7engine
