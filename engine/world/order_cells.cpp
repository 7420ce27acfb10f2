// One listing per thread, shared by the orders of a batch.
#include "engine/world/order_cells.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/world/world.h"

namespace qv7engine {
namespace {

struct OrderCells {
  UnitCellIndex index;
  // Begun with each listing of a batch.
  UnitPriceCards cards;
  // Table address and size the listing was made from; null forces a new listing at the next
  // search.
  const std::vector<Unit>* units = nullptr;
  std::size_t count = 0;
  bool batch = false;
  bool cards_sound = false;
  bool cards_on = true;
};

OrderCells& order_cells() {
  thread_local OrderCells cells;
  return cells;
}

}  // namespace

// Outside a batch every call rebuilds the listing. Inside one, only another unit table or a
// changed size does, so a unit that moved within the table goes unnoticed until relist is called.
// The reference is to the thread's one listing, which a later call may rebuild.
const UnitCellIndex& cells_for_order(const World& w) {
  OrderCells& c = order_cells();
  if (!c.batch || c.units != &w.units_ || c.count != w.units_.size()) {
    c.index.rebuild(w.units_, w.grid_w_, w.grid_h_, &w.live_units_);
    c.units = &w.units_;
    c.count = w.units_.size();
    if (c.batch) {
      c.cards.begin(w.units_, w.grid_w_, w.grid_h_);
      c.cards_sound = true;
    }
  }
  return c.index;
}

bool order_cells_batched() { return order_cells().batch; }

UnitPriceCards* cards_for_order(const World& w) {
  OrderCells& c = order_cells();
  if (!c.batch || !c.cards_on || !c.cards_sound || c.units != &w.units_ ||
      c.count != w.units_.size() || !c.cards.lists(w.units_, w.grid_w_, w.grid_h_))
    return nullptr;
  return &c.cards;
}

// Holds until the table is listed again or another batch begins.
void spoil_order_cards() { order_cells().cards_sound = false; }

void set_order_cards(bool on) { order_cells().cards_on = on; }

// Remembers whether a batch was already open, so that an inner batch does not close the outer one
// when it ends.
OrderCellsBatch::OrderCellsBatch() : was_(order_cells().batch) {
  order_cells().batch = true;
  order_cells().units = nullptr;
  order_cells().cards_sound = false;
}

OrderCellsBatch::OrderCellsBatch(const World& w, UnitCellIndex& made) : OrderCellsBatch() {
  OrderCells& c = order_cells();
  // The caller's object receives the thread's former listing in exchange.
  std::swap(c.index, made);
  c.units = &w.units_;
  // Takes the size from the listing itself, so if it differs from the unit table the next search
  // lists anew.
  c.count = c.index.unit_count();
  c.cards.begin(w.units_, w.grid_w_, w.grid_h_);
  c.cards_sound = true;
}

// After an inner batch the outer one stays open but must list its units again.
OrderCellsBatch::~OrderCellsBatch() {
  order_cells().batch = was_;
  order_cells().units = nullptr;
  order_cells().cards_sound = false;
}

void OrderCellsBatch::relist(const World& w, int unit) const {
  OrderCells& c = order_cells();
  // With no listing of this world there is nothing to correct: the next search reads the records
  // afresh.
  if (c.units != &w.units_ || !w.valid_unit(unit)) return;
  const Unit& u = w.units_[static_cast<std::size_t>(unit)];
  c.index.move(unit, u.cell_x, u.cell_y);
  c.cards.drop(static_cast<std::size_t>(unit));
}

}  // namespace qv7engine
