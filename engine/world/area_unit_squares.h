// The living units by squares of their lepton position, for the area hits of a pass in which
// no unit moves: a hit reads the units of the squares around it instead of every record.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/live_units.h"
#include "engine/world/unit.h"

namespace qv7engine {

class AreaUnitSquares {
 public:
  static constexpr double kSquareLeptons = 8 * 256.0;

  // Lists every alive unit of the table by where it stands, 256 * pos + sub on each axis.
  // Visits the units through `live` when given.
  void rebuild(const std::vector<Unit>& units, int grid_w, int grid_h,
               const LiveUnits* live = nullptr);
  // Whether the listing still answers for this table: the same one, no unit added since.
  bool covers(const std::vector<Unit>& units) const {
    return units_ == &units && count_ == units.size();
  }
  // In ascending index order, every listed unit that may stand within `reach` leptons of
  // (x, y) on both axes; more may come. False, with nothing listed, for a reach too large to
  // window.
  bool near(double x, double y, double reach, std::vector<std::int32_t>& out) const;

 private:
  const std::vector<Unit>* units_ = nullptr;
  std::size_t count_ = 0;
  int w_ = 0;
  int h_ = 0;
  std::vector<std::vector<std::int32_t>> squares_;  // row-major, each list ascending
  std::vector<std::int32_t> anywhere_;  // units whose position is no usable number
};

// The square of a lepton position along one axis of n squares of AreaUnitSquares::kSquareLeptons,
// those beyond either end in the end squares: floor(v / 2048) clamped. Near the map the square
// is a truncation and a shift, the same number as the division.
inline int area_square_of(double v, int n) {
  static_assert(AreaUnitSquares::kSquareLeptons == 2048.0, "a square is a shift of 11 bits");
  if (v >= 0 && v < 1e15)
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(v) >> 11, n - 1));
  const double q = std::floor(v / AreaUnitSquares::kSquareLeptons);
  if (!(q > 0)) return 0;
  if (q >= n - 1) return n - 1;
  return static_cast<int>(q);
}

// The listing the area hits of this thread read while a scope holds it; none outside one.
const AreaUnitSquares* area_unit_squares();
class AreaUnitSquaresScope {
 public:
  explicit AreaUnitSquaresScope(const AreaUnitSquares& squares);
  ~AreaUnitSquaresScope();
  AreaUnitSquaresScope(const AreaUnitSquaresScope&) = delete;
  AreaUnitSquaresScope& operator=(const AreaUnitSquaresScope&) = delete;

 private:
  const AreaUnitSquares* was_;
};

}  // namespace qv7engine
