/*
 * Buckets living units into squares of 8 by 8 cells, so an area hit gathers candidates from a few
 * lists instead of the whole table. rebuild fills the lists, near merges those its window touches,
 * and the scope publishes one listing per thread through a thread-local pointer. The lists hold
 * indices taken at rebuild time, so they go stale once a unit moves or the table grows.
 */
#include "engine/world/area_unit_squares.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/fetch_line.h"

namespace qv7engine {
namespace {

// Beyond this a lepton position is not windowed: the area hit's own axis test lets such a
// unit through, so it is listed to be visited always.
constexpr double kAreaSquaresSafe = 4.0e18;

thread_local const AreaUnitSquares* t_area_squares = nullptr;

// NaN fails both comparisons, so it counts as unusable too.
bool area_usable(double v) { return v > -kAreaSquaresSafe && v < kAreaSquaresSafe; }

}  // namespace

void AreaUnitSquares::rebuild(const std::vector<Unit>& units, int grid_w, int grid_h,
                              const LiveUnits* live) {
  units_ = &units;
  count_ = units.size();
  // Rounded up so a partial square at the edge counts: 100 cells give 13 squares.
  w_ = std::max(1, (grid_w + 7) / 8);
  h_ = std::max(1, (grid_h + 7) / 8);
  const std::size_t n = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
  if (squares_.size() != n) squares_.assign(n, {});
  // Clearing rather than reassigning keeps each list's capacity for the next rebuild.
  for (auto& list : squares_) list.clear();
  anywhere_.clear();
  auto list = [&](std::size_t k) {
    const Unit& u = units[k];
    if (!u.alive) return;
    const double x = 256.0 * u.pos_x + u.offset_x, y = 256.0 * u.pos_y + u.offset_y;
    const auto i = static_cast<std::int32_t>(k);
    if (!area_usable(x) || !area_usable(y)) {
      anywhere_.push_back(i);
      return;
    }
    squares_[static_cast<std::size_t>(area_square_of(y, h_)) * static_cast<std::size_t>(w_) +
             static_cast<std::size_t>(area_square_of(x, w_))]
        .push_back(i);
  };
  if (live != nullptr) {
    live->for_each(units, [](const Unit* u) { qv7assets::fetch_line(&u->offset_x); }, list);
  } else {
    for (std::size_t k = 0; k < units.size(); ++k) list(k);
  }
}

bool AreaUnitSquares::near(double x, double y, double reach,
                           std::vector<std::int32_t>& out) const {
  out.clear();
  // A margin of a quarter cell: no rounding of the window can leave out a unit within reach.
  const double r = reach + 64.0;
  // Written as a negation so that a NaN reach is refused as well. On false the caller has no
  // candidates and must not take the empty list for "nobody near".
  if (!(r < 1.0e9) || !area_usable(x) || !area_usable(y)) return false;
  // With x 5000 and reach 300 the window is 4636 to 5364, which lies wholly in square 2.
  const int c0 = area_square_of(x - r, w_), c1 = area_square_of(x + r, w_);
  const int r0 = area_square_of(y - r, h_), r1 = area_square_of(y + r, h_);
  for (int row = r0; row <= r1; ++row)
    for (int c = c0; c <= c1; ++c) {
      const auto& list = squares_[static_cast<std::size_t>(row) * static_cast<std::size_t>(w_) +
                                  static_cast<std::size_t>(c)];
      out.insert(out.end(), list.begin(), list.end());
    }
  out.insert(out.end(), anywhere_.begin(), anywhere_.end());
  // The lists were appended square by square; sorting restores table order, so hits do not depend
  // on the bucketing.
  std::sort(out.begin(), out.end());
  return true;
}

const AreaUnitSquares* area_unit_squares() { return t_area_squares; }

// Saves the previous listing so that scopes nest; `squares` must outlive the scope.
AreaUnitSquaresScope::AreaUnitSquaresScope(const AreaUnitSquares& squares)
    : was_(t_area_squares) {
  t_area_squares = &squares;
}

AreaUnitSquaresScope::~AreaUnitSquaresScope() { t_area_squares = was_; }

}  // namespace qv7engine
