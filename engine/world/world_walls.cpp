// Wall overlays of map cells: their kinds, their stages, and the cells they open when they
// fall (at the start of the next frame, so a frame's moves see one map).
#include <algorithm>
#include <array>

#include "engine/world/walls.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Ids are stored in a byte and 0 means no wall, which leaves 1 to 255 for kinds.
constexpr std::size_t kMaxWallKinds = 255;
// The value in crush_wall_ for a fallen wall; step_wall_crush writes the same 2 when a crusher
// flattens one.
constexpr std::uint8_t kWallGone = 2;
constexpr std::array<std::array<int, 2>, 4> kOverlayDirs = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

bool covers(const std::vector<std::uint8_t>& grid, std::size_t cell) { return cell < grid.size(); }

}  // namespace

// Equal kinds share one entry in wall_ov_types_, and the cell stores its index plus 1: the first
// kind marked gets id 1. When the table is full, a new kind is dropped and the cell keeps its
// previous id.
void World::mark_wall_overlay(int x, int y, int strength, int stages, bool wood) {
  if (!on_map(x, y) || passable_.empty()) return;
  const std::size_t n = static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_);
  if (wall_ov_type_.size() < n) wall_ov_type_.assign(n, 0);
  if (wall_ov_stage_.size() < n) wall_ov_stage_.assign(n, 0);
  const WallOvType kind{std::max(strength, 1), std::max(stages, 1), wood};
  const auto found = std::find(wall_ov_types_.begin(), wall_ov_types_.end(), kind);
  std::size_t id = 0;
  if (found != wall_ov_types_.end()) {
    id = static_cast<std::size_t>(found - wall_ov_types_.begin()) + 1;
  } else {
    if (wall_ov_types_.size() >= kMaxWallKinds) return;
    wall_ov_types_.push_back(kind);
    id = wall_ov_types_.size();
  }
  wall_ov_type_[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(id);
}

int World::wall_overlay_stage(int x, int y) const {
  if (!on_map(x, y)) return 0;
  const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                        static_cast<std::size_t>(x);
  return covers(wall_ov_stage_, c) ? wall_ov_stage_[c] : 0;
}

// Turns a hit into wall damage, which depends on whether the kind is wood, and passes it to
// w6_overlay_reduce. Cells without a wall or with a fallen one are skipped.
void World::w6_overlay_wall_hit(int x, int y, int flags, int damage) {
  if (!on_map(x, y)) return;
  const std::size_t n = static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_);
  if (wall_ov_type_.size() < n) return;
  const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                        static_cast<std::size_t>(x);
  const int id = wall_ov_type_[c];
  if (id == 0 || static_cast<std::size_t>(id) > wall_ov_types_.size()) return;
  if (crush_wall_.size() >= n && crush_wall_[c] == kWallGone) return;
  const bool wood = wall_ov_types_[static_cast<std::size_t>(id) - 1].wood;
  w6_overlay_reduce(x, y, wall_hit_damage(flags, wood, damage));
}

// Damages one wall cell and may call itself on its neighbours. A destroyed cell is only queued
// here; the grids that movement reads change in w6_apply_wall_kills.
void World::w6_overlay_reduce(int x, int y, int w) {
  if (!on_map(x, y) || w == 0) return;
  auto cell = [this](int cx, int cy) {
    return static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid_w_) +
           static_cast<std::size_t>(cx);
  };
  // A queued wall is not yet kWallGone in crush_wall_, so the queue must be searched too, or one
  // wall could be destroyed twice in a frame.
  auto killed = [this](std::size_t c) {
    return std::find(w6_wall_kills_.begin(), w6_wall_kills_.end(), static_cast<std::int32_t>(c)) !=
           w6_wall_kills_.end();
  };
  auto gone = [this](std::size_t c) {
    return covers(crush_wall_, c) && crush_wall_[c] == kWallGone;
  };
  const std::size_t c = cell(x, y);
  if (!covers(wall_ov_type_, c) || !covers(wall_ov_stage_, c)) return;
  const int id = wall_ov_type_[c];
  if (id == 0 || static_cast<std::size_t>(id) > wall_ov_types_.size() || gone(c) || killed(c))
    return;
  // A neighbour of the same kind still standing this frame.
  auto same_kind = [&](int nx, int ny) {
    if (!on_map(nx, ny)) return false;
    const std::size_t nc = cell(nx, ny);
    return covers(wall_ov_type_, nc) && wall_ov_type_[nc] == id && !gone(nc) && !killed(nc);
  };
  bool connected = false;
  for (const auto& d : kOverlayDirs) connected = connected || same_kind(x + d[0], y + d[1]);
  const WallOvType& kind = wall_ov_types_[static_cast<std::size_t>(id) - 1];
  // The shared combat_rng_ is handed over here, so changing the order of hits or neighbours can
  // change later random results.
  const std::uint64_t r =
      reduce_wall(wall_ov_stage_[c], kind.damage_levels, kind.strength, w, connected, &combat_rng_);
  if ((r & kWallChanged) == 0) return;
  // Stored before the spread because nested calls read it: a neighbour spreading back skips this
  // cell once its stage is above 0.
  wall_ov_stage_[c] = static_cast<std::uint8_t>(wall_result_stage(r));
  if ((r & kWallSpread) != 0) {
    for (const auto& d : kOverlayDirs) {
      const int nx = x + d[0];
      const int ny = y + d[1];
      // Only neighbours still at stage 0 take spread damage, so walls already damaged are not worn
      // down further by it.
      if (same_kind(nx, ny) && covers(wall_ov_stage_, cell(nx, ny)) &&
          wall_ov_stage_[cell(nx, ny)] == 0)
        w6_overlay_reduce(nx, ny, kWallSpreadDamage);
    }
  }
  // Queued after the spread, so during the nested calls this cell still counts as a standing
  // neighbour.
  if ((r & kWallDestroyed) != 0) w6_wall_kills_.push_back(static_cast<std::int32_t>(c));
}

// Opens the queued cells in every grid at once, then empties the queue.
void World::w6_apply_wall_kills() {
  if (w6_wall_kills_.empty()) return;
  const std::size_t n = static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_);
  if (crush_wall_.size() < n) crush_wall_.assign(n, 0);
  for (const std::int32_t k : w6_wall_kills_) {
    if (k < 0 || static_cast<std::size_t>(k) >= n) continue;
    const std::size_t c = static_cast<std::size_t>(k);
    crush_wall_[c] = kWallGone;
    if (covers(passable_, c)) passable_[c] = 1;
    if (covers(wall_leak_, c)) wall_leak_[c] = 0;
    // The type id stays in wall_ov_type_, so kWallGone alone keeps later hits off this cell.
    if (covers(wall_ov_stage_, c)) wall_ov_stage_[c] = 0;
  }
  w6_wall_kills_.clear();
}

}  // namespace qv7engine
