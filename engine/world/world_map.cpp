// Everything the World reads from its map: the land grid and size, cell levels, the ore
// field's extent and the start cell.
#include <algorithm>

#include "assets/map.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"

namespace qv7engine {

std::vector<std::uint8_t> build_passability(const std::vector<qv7assets::MapCell>& cells,
                                            int& width, int& height) {
  // Coordinates past the map's index grid are dropped: no map reaches them, and a damaged
  // cell list must not size the grids.
  constexpr int kMax = qv7assets::MapFile::kGridSize;
  int w = 0;
  int h = 0;
  for (const qv7assets::MapCell& c : cells) {
    if (c.x >= kMax || c.y >= kMax) continue;
    w = std::max(w, std::max(c.x, 0) + 1);
    h = std::max(h, std::max(c.y, 0) + 1);
  }
  if (cells.empty()) w = h = 0;
  std::vector<std::uint8_t> grid(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (const qv7assets::MapCell& c : cells) {
    if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) continue;
    grid[static_cast<std::size_t>(c.y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c.x)] = 1;
  }
  width = w;
  height = h;
  return grid;
}

const qv7assets::MapCell* pick_start_cell(const qv7assets::MapFile& map) {
  const auto& cells = map.cells;
  if (cells.empty()) return nullptr;
  std::int64_t sx = 0;
  std::int64_t sy = 0;
  std::int64_t count = 0;
  for (const auto& c : cells) {
    if (c.tile != 0) continue;
    sx += c.x;
    sy += c.y;
    ++count;
  }
  if (count == 0) return &cells[cells.size() / 2];
  const double cx = static_cast<double>(sx) / static_cast<double>(count);
  const double cy = static_cast<double>(sy) / static_cast<double>(count);
  const qv7assets::MapCell* best = nullptr;
  double best_d = 0;
  for (const auto& c : cells) {
    if (c.tile != 0) continue;
    const double dx = c.x - cx;
    const double dy = c.y - cy;
    const double d = dx * dx + dy * dy;
    if (best == nullptr || d < best_d) {
      best = &c;
      best_d = d;
    }
  }
  return best;
}

World::World(const qv7assets::MapFile& map) {
  passable_ = build_passability(map.cells, grid_w_, grid_h_);
  occ_.reset(std::max(grid_w_, 0), std::max(grid_h_, 0));
  ore_ = OreField::from_map(map, grid_w_, grid_h_);
  map_ = &map;
  if (houses_.empty()) ensure_houses_default();
}

int World::cell_level(int x, int y) const {
  if (map_ == nullptr || !on_map(x, y)) return 0;
  const qv7assets::MapCell* c = map_->at(x, y);
  return c != nullptr ? c->level : 0;
}

}  // namespace qv7engine
