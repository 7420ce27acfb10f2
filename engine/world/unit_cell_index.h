// Units by the cell they stand in, so that what stands in one cell is found without walking
// every unit record. Lists the living units by `cell_x` and `cell_y`; whoever moves a unit
// while the index is in use tells it. Order within a cell is not kept: readers take maxima.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/live_units.h"
#include "engine/world/unit.h"

namespace qv7engine {

class UnitCellIndex {
 public:
  // Lists every alive unit whose cell lies inside width by height; visits the units through
  // `live` when given.
  void rebuild(const std::vector<Unit>& units, int width, int height,
               const LiveUnits* live = nullptr);
  // The unit now stands in (x, y): it leaves the list of the cell it was listed in.
  void move(int unit, int x, int y);
  // Calls visit(unit index) for every unit listed in the cell (row-major index).
  template <typename Visit>
  void for_each_at(std::size_t cell, Visit&& visit) const {
    if (cell >= head_.size()) return;
    for (std::int32_t j = head_[cell]; j >= 0; j = next_[static_cast<std::size_t>(j)]) visit(j);
  }
  // Per cell 1 when no unit is listed there, 0 otherwise; width() * height() entries.
  const std::uint8_t* vacant() const { return vacant_.data(); }
  int width() const { return w_; }
  int height() const { return h_; }
  // The size of the unit table the index was last listed for.
  std::size_t unit_count() const { return cell_.size(); }
  // The cell the unit is listed in, -1 none.
  std::int32_t cell_of(int unit) const {
    return unit >= 0 && static_cast<std::size_t>(unit) < cell_.size()
               ? cell_[static_cast<std::size_t>(unit)]
               : -1;
  }
  // Names this listing among every listing made in the process: a rebuild takes a new name,
  // which goes along with the contents when indexes are swapped. 0 before the first rebuild.
  std::uint64_t listing() const { return listing_; }
  // The cells whose lists changed since the rebuild, in the order they changed (each move
  // names the cell left and the cell entered); whoever keeps what it read of the lists
  // forgets those cells.
  const std::vector<std::int32_t>& changed_cells() const { return changed_; }

 private:
  void unlink(std::size_t unit);
  void link(std::size_t unit, std::int32_t cell);

  int w_ = 0;
  int h_ = 0;
  std::vector<std::int32_t> head_;  // per cell: the first unit listed there, -1 none
  std::vector<std::uint8_t> vacant_;  // per cell: 1 when head_ is -1, read by route searches
  std::vector<std::int32_t> next_;  // per unit: the next unit of its cell's list
  std::vector<std::int32_t> prev_;  // per unit: the one before it, -1 at the head
  std::vector<std::int32_t> cell_;  // per unit: the cell it is listed in, -1 none
  std::vector<std::int32_t> listed_;  // the units listed, to clear the heads cheaply
  std::vector<std::int32_t> changed_;
  std::uint64_t listing_ = 0;
};

}  // namespace qv7engine
