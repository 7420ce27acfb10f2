// Switching crates on for a match and laying crates at random free places.
#include <cstddef>
#include <cstdint>

#include "engine/world/crate.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// The slots are fixed for the match and an empty one has cell_x of -1. When all are taken, no
// further crate can be placed.
constexpr std::size_t kCrateSlots = 256;
constexpr int kPlacementTries = 1000;

bool crate_cell_marked(const std::vector<std::uint8_t>& grid, std::size_t i) {
  return i < grid.size() && grid[i] != 0;
}

}  // namespace

// Refuses without changing anything when vet_any_ is off. Rules, generator and slots are set
// before the first placement, since place_random_crate reads all three.
bool World::enable_crates(const CrateConfig& config) {
  if (!vet_any_) return false;
  crates_any_ = true;
  crate_rules_ = config.rules;
  crate_rng_ = GameRandom(config.seed);
  crate_pool_ = config.units;
  crates_.assign(kCrateSlots, Crate{});
  if (config.initial_crates) {
    const int n = initial_crate_count(config.players, crate_rules_);
    for (int i = 0; i < n; ++i) place_random_crate();
  }
  return true;
}

bool World::cell_is_water(int x, int y) const {
  if (!on_map(x, y)) return false;
  return crate_cell_marked(water_passable_, static_cast<std::size_t>(y) * static_cast<std::size_t>(grid_w_) +
                                     static_cast<std::size_t>(x));
}

// Does not test terrain or units; crate_nearby_cell does that, and place_random_crate needs both
// to agree.
bool World::crate_cell_valid(int x, int y) const {
  if (!on_map(x, y) || ore_.has_ore(x, y) || building_at_cell(x, y) >= 0) return false;
  for (const Crate& c : crates_)
    if (c.cell_x == x && c.cell_y == y) return false;
  return true;
}

bool World::crate_nearby_cell(int x, int y, bool water, int& ox, int& oy) const {
  // A search that starts on water stays on water, and one on land stays on land.
  const std::vector<std::uint8_t>& grid = water ? water_passable_ : passable_;
  if (grid_w_ <= 0 || grid_h_ <= 0 || grid.empty()) return false;
  auto fits = [&](int cx, int cy) {
    if (!on_map(cx, cy) || !occ_.inside(cx, cy)) return false;
    const std::size_t i = static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid_w_) +
                          static_cast<std::size_t>(cx);
    return crate_cell_marked(grid, i) && occ_.at(cx, cy) == Occupancy::kEmpty;
  };
  // The longer side is enough for the rings to cover the whole map from any cell on it: on a 10 by
  // 6 map, r runs to 10. The first fit in ring order wins, top row first.
  const int last = grid_w_ > grid_h_ ? grid_w_ : grid_h_;
  for (int r = 0; r <= last; ++r)
    for (int dy = -r; dy <= r; ++dy) {
      // Inner rows of the ring hold only its two side cells.
      const int step = (dy == -r || dy == r || r == 0) ? 1 : 2 * r;
      for (int dx = -r; dx <= r; dx += step)
        if (fits(x + dx, y + dy)) {
          ox = x + dx;
          oy = y + dy;
          return true;
        }
    }
  return false;
}

bool World::place_random_crate() {
  if (!crates_any_ || grid_w_ <= 0 || grid_h_ <= 0) return false;
  Crate* slot = nullptr;
  for (Crate& c : crates_)
    if (c.cell_x == -1) {
      slot = &c;
      break;
    }
  if (slot == nullptr) return false;
  // A try fails when the nearest fitting cell holds ore, a building or another crate, and a new
  // point is drawn. The limit keeps a crowded map from looping forever; the slot then stays empty.
  for (int t = 0; t < kPlacementTries; ++t) {
    const int x = crate_rng_.ranged(0, grid_w_ - 1);
    const int y = crate_rng_.ranged(0, grid_h_ - 1);
    int cx = 0;
    int cy = 0;
    if (!crate_nearby_cell(x, y, cell_is_water(x, y), cx, cy) || !crate_cell_valid(cx, cy))
      continue;
    slot->cell_x = cx;
    slot->cell_y = cy;
    // Left undrawn, so collect_crate picks the powerup when a unit arrives.
    slot->powerup = -1;
    slot->placed_frame = vet_frame_;
    slot->lifetime_frames = crate_lifetime_frames(crate_rng_, crate_rules_.regen);
    return true;
  }
  return false;
}

}  // namespace qv7engine
