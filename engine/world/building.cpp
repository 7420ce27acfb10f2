/*
 * Works out structure footprints, the static build grid and sprite frames, and starts a
 * structure's death. kill_building alone changes a record; the others compute their result from
 * their arguments.
 */
#include "engine/world/building.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/world/om.h"

namespace qv7engine {

std::vector<Cellxy> foundation_cells(int x, int y, int width, int height) {
  std::vector<Cellxy> out;
  if (width <= 0 || height <= 0) return out;
  // Counted in 64 bits: a row or column past the largest coordinate is left out, not wrapped.
  constexpr std::int64_t kLast = std::numeric_limits<int>::max();
  // With y two below the end of the range, at 2147483646, and a height of 3, only 2 rows are kept.
  const std::int64_t rows = std::min<std::int64_t>(height, kLast - y + 1);
  const std::int64_t cols = std::min<std::int64_t>(width, kLast - x + 1);
  out.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (std::int64_t r = 0; r < rows; ++r)
    for (std::int64_t c = 0; c < cols; ++c)
      out.push_back({static_cast<int>(x + c), static_cast<int>(y + r)});
  return out;
}

std::vector<std::uint8_t> buildable_static(const std::vector<std::uint8_t>& land,
                                           const std::vector<std::uint8_t>& blocked,
                                           const std::vector<std::uint8_t>& ramps,
                                           const std::vector<std::uint8_t>& extra,
                                           const bool* land_ok) {
  constexpr std::uint8_t kLastLandType = 11;
  auto set = [](const std::vector<std::uint8_t>& grid, std::size_t i) {
    return i < grid.size() && grid[i] != 0;
  };
  std::vector<std::uint8_t> out(land.size(), 0);
  if (land_ok == nullptr) return out;
  for (std::size_t i = 0; i < land.size(); ++i) {
    const std::uint8_t t = land[i];
    // The range test must come first: `land_ok` has no entry past type 11.
    if (t > kLastLandType || !land_ok[t]) continue;
    if (set(blocked, i) || set(ramps, i) || set(extra, i)) continue;
    out[i] = 1;
  }
  return out;
}

int building_frame(const Building& b, int frame_count, double damaged_ratio) {
  if (frame_count < 4) return 0;
  // A maximum strength of 0 gives ratio 0 instead of a division by zero.
  const double ratio =
      b.max_strength > 0 ? static_cast<double>(b.strength) / b.max_strength : 0.0;
  return ratio <= damaged_ratio ? 1 : 0;
}

int buildup_frame(const Building& b, int frame_count) {
  if (frame_count < 2) return 0;
  const int half = frame_count / 2;
  const int last = half - 1;
  // Without a build time there is nothing to divide by, so the finished frame shows.
  if (b.buildup_duration <= 0) return last;
  // With 16 frames and a 2 second build, half is 8 and each frame lasts 0.25 seconds: 1 second in
  // gives frame 4. At 2 seconds the quotient is 8, which the clamp holds at 7.
  const std::int64_t frame = om::ftol(b.buildup_elapsed / (b.buildup_duration / half));
  return static_cast<int>(std::clamp<std::int64_t>(frame, 0, last));
}

void kill_building(Building& b) {
  // A dying building still has `alive` set, so the state is tested too; otherwise a second kill
  // would restart its death clock.
  if (!b.alive || b.state == kBuildingDestroyed) return;
  b.strength = 0;
  b.state = kBuildingDestroyed;
  b.death_timer = 0;
}

}  // namespace qv7engine
