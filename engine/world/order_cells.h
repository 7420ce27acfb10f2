// The units by cell for the route searches of move orders around other units. A single order
// lists them for its search; a batch of orders lists them once for all, since an order moves
// no other unit: the ordered unit is relisted after its order, and a unit table that grew is
// listed again.
#pragma once

#include "engine/world/unit_cell_index.h"
#include "engine/world/unit_price_cards.h"

namespace qv7engine {

class World;

// The listing an order's search reads: made now, or the batch's.
const UnitCellIndex& cells_for_order(const World& w);
// Whether a batch is open on this thread: then cells_for_order lists the units once for all.
bool order_cells_batched();
// The price cards of the batch's listing, for the route searches of its orders; none outside a
// batch, once an order of the batch may have changed other units, or while switched off.
UnitPriceCards* cards_for_order(const World& w);
// An order that may change units other than its own (a deploy, a teleport, a strike) was
// given: the cards made so far may no longer match the records, so the rest of the batch
// prices from the records.
void spoil_order_cards();
// Whether the batches of this thread read price cards at all (on by default); the tests give
// the same orders both ways.
void set_order_cards(bool on);

// A batch of orders (a group order, the moves a combat step asks for): the listing is made at
// the first search and kept to the end. Whoever gives the orders relists each ordered unit.
class OrderCellsBatch {
 public:
  OrderCellsBatch();
  // The batch reads `made` as its listing, taken over in place of a listing of its own: the
  // caller vouches that `made` lists w's units where they stand now.
  OrderCellsBatch(const World& w, UnitCellIndex& made);
  ~OrderCellsBatch();
  OrderCellsBatch(const OrderCellsBatch&) = delete;
  OrderCellsBatch& operator=(const OrderCellsBatch&) = delete;
  // The ordered unit is listed where it stands now and its price card is dropped.
  void relist(const World& w, int unit) const;

 private:
  bool was_;
};

}  // namespace qv7engine
