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
  const std::vector<Unit>* units = nullptr;
  std::size_t count = 0;
  bool batch = false;
};

OrderCells& order_cells() {
  thread_local OrderCells cells;
  return cells;
}

}  // namespace

const UnitCellIndex& cells_for_order(const World& w) {
  OrderCells& c = order_cells();
  if (!c.batch || c.units != &w.units_ || c.count != w.units_.size()) {
    c.index.rebuild(w.units_, w.grid_w_, w.grid_h_, &w.live_units_);
    c.units = &w.units_;
    c.count = w.units_.size();
  }
  return c.index;
}

bool order_cells_batched() { return order_cells().batch; }

OrderCellsBatch::OrderCellsBatch() : was_(order_cells().batch) {
  order_cells().batch = true;
  order_cells().units = nullptr;
}

OrderCellsBatch::OrderCellsBatch(const World& w, UnitCellIndex& made) : OrderCellsBatch() {
  OrderCells& c = order_cells();
  std::swap(c.index, made);
  c.units = &w.units_;
  c.count = c.index.unit_count();
}

OrderCellsBatch::~OrderCellsBatch() {
  order_cells().batch = was_;
  order_cells().units = nullptr;
}

void OrderCellsBatch::relist(const World& w, int unit) const {
  OrderCells& c = order_cells();
  if (c.units != &w.units_ || !w.valid_unit(unit)) return;
  const Unit& u = w.units_[static_cast<std::size_t>(unit)];
  c.index.move(unit, u.cell_x, u.cell_y);
}

}  // namespace qv7engine
