// Wall build times, connection frames and gap fills.
#include "engine/world/wall_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/world/om.h"
#include "engine/world/unit.h"

namespace qv7engine {
namespace {

constexpr double kWallCostFactor = 0.9;

bool fits_int(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// Truncation that fits an int; `bad` when the value is not a number or too large.
bool trunc_int(double v, int& out) {
  // A NaN fails both comparisons, so the negated form turns it away. The open bounds lie one step
  // beyond the int limits because 2147483647.9 still truncates to a value that fits.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
  const std::int64_t t = om::ftol(v);
  if (!fits_int(t)) return false;
  out = static_cast<int>(t);
  return true;
}

}  // namespace

int wall_mask(int x, int y, const WallCellTest& is_wall) {
  int mask = 0;
  for (std::size_t d = 0; d < kWallDx.size(); ++d)
    if (is_wall(x + kWallDx[d], y + kWallDy[d])) mask |= 1 << d;
  return mask;
}

// Each stage owns a block of 16 frames and the mask picks one inside it: mask 5 at stage 1 gives
// 16 + 5 = 21. Higher mask bits are dropped and a negative stage counts as 0.
int wall_frame(int mask, int stage) {
  return std::max(stage, 0) * kWallFramesPerStage + (mask & (kWallFramesPerStage - 1));
}

int wall_stage(int strength, int max_strength, double threshold) {
  if (max_strength <= 0) return 0;
  return static_cast<double>(strength) / static_cast<double>(max_strength) <= threshold ? 1 : 0;
}

int wall_fill_range(double range_cells) {
  int leptons = 0;
  if (!trunc_int(range_cells * kLeptonsPerCell, leptons)) return 0;
  return leptons >> 8;  // an arithmetic shift: -128 leptons is cell -1
}

int wall_build_frames(int cost, double build_speed, double coefficient) {
  int base = 0;
  int frames = 0;
  // The product is truncated before the coefficient applies: cost 51 at speed 1 gives 45.9, kept
  // as 45, and a coefficient of 2 then makes 90 frames, not 91.
  if (!trunc_int(static_cast<double>(cost) * build_speed * kWallCostFactor, base)) return 0;
  if (!trunc_int(static_cast<double>(base) * coefficient, frames)) return 0;
  return frames;
}

int wall_queue_frames(int cost, double build_speed, double coefficient) {
  return std::max(1, wall_build_frames(cost, build_speed, coefficient));
}

std::vector<Cellxy> wall_line_fill(int x, int y, int range, const WallCellTest& is_own_wall,
                                   const WallCellTest& can_place) {
  std::vector<Cellxy> cells;
  if (range <= 0) return cells;
  for (std::size_t d = 0; d < kWallDx.size(); ++d) {
    for (int i = 1; i <= range; ++i) {
      // Summed in 64 bits so that a cell near the int limits ends the direction instead of
      // overflowing.
      const std::int64_t cx = static_cast<std::int64_t>(x) + std::int64_t{i} * kWallDx[d];
      const std::int64_t cy = static_cast<std::int64_t>(y) + std::int64_t{i} * kWallDy[d];
      if (!fits_int(cx) || !fits_int(cy)) break;
      if (is_own_wall(static_cast<int>(cx), static_cast<int>(cy))) {
        // Nothing is added until an own wall is found, and by then can_place has accepted each
        // nearer cell. A wall at distance 3 yields cells 1 and 2; one at distance 1 yields none.
        for (int k = 1; k < i; ++k) cells.push_back({x + k * kWallDx[d], y + k * kWallDy[d]});
        break;
      }
      if (!can_place(static_cast<int>(cx), static_cast<int>(cy))) break;
    }
  }
  return cells;
}

}  // namespace qv7engine
