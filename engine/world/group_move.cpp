// Free cells around a goal and their assignment to the members of a group move.
#include "engine/world/group_move.h"

#include <algorithm>

namespace qv7engine {
namespace {

bool enterable(const std::vector<std::uint8_t>& grid, int width, int height, Cellxy c) {
  if (c.x < 0 || c.y < 0 || c.x >= width || c.y >= height) return false;
  const std::size_t i = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(c.x);
  return i < grid.size() && grid[i] != 0;
}

bool cell_free(const Occupancy& o, Cellxy c) {
  if (!o.inside(c.x, c.y)) return false;
  const std::size_t i = o.cell_index(c.x, c.y);
  if (o.holder[i] != Occupancy::kEmpty) return false;
  if (!o.deck_holder.empty() && o.deck_holder[i] != Occupancy::kEmpty) return false;
  for (std::size_t k = 0; k < 3; ++k) {
    if (!o.spots.empty() && o.spots[3 * i + k] != Occupancy::kEmpty) return false;
    if (!o.deck_spots.empty() && o.deck_spots[3 * i + k] != Occupancy::kEmpty) return false;
  }
  return true;
}

// Visits the cells of ring r around the centre in the planners' fixed order: top and bottom
// rows column by column, then left and right columns row by row. Stops when visit says so.
template <typename Visit>
bool visit_ring(Cellxy c, int r, Visit&& visit) {
  for (int x = c.x - r; x <= c.x + r; ++x) {
    if (visit(Cellxy{x, c.y - r})) return true;
    if (visit(Cellxy{x, c.y + r})) return true;
  }
  for (int y = c.y - r + 1; y <= c.y + r - 1; ++y) {
    if (visit(Cellxy{c.x - r, y})) return true;
    if (visit(Cellxy{c.x + r, y})) return true;
  }
  return false;
}

// The grids of the occupancy without its claim lists, which the planners never read.
Occupancy grid_copy(const Occupancy& o) {
  Occupancy c;
  c.w = o.w;
  c.h = o.h;
  c.holder = o.holder;
  c.spots = o.spots;
  c.spot_user = o.spot_user;
  c.deck_holder = o.deck_holder;
  c.deck_spots = o.deck_spots;
  c.unit_layer = o.unit_layer;
  return c;
}

double dist2(Cellxy a, Cellxy b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

// Each target in order goes to the nearest member not yet served; ties to the earlier member.
void assign_nearest(const std::vector<Cellxy>& targets, const std::vector<Cellxy>& cells,
                    std::vector<Cellxy>& out) {
  std::vector<char> served(cells.size(), 0);
  std::size_t left = cells.size();
  for (const Cellxy& t : targets) {
    if (left == 0) break;
    std::size_t best = cells.size();
    double best_d = 0;
    for (std::size_t m = 0; m < cells.size(); ++m) {
      if (served[m]) continue;
      const double d = dist2(cells[m], t);
      if (best == cells.size() || d < best_d) {
        best = m;
        best_d = d;
      }
    }
    served[best] = 1;
    out[best] = t;
    --left;
  }
}

}  // namespace

std::vector<Cellxy> nearest_free_cells(Cellxy centre, int n, const std::vector<std::uint8_t>& grid,
                                       int width, int height, const Occupancy& occupancy) {
  std::vector<Cellxy> out;
  if (n <= 0 || width <= 0 || height <= 0) return out;
  const auto want = static_cast<std::size_t>(n);
  auto take = [&](Cellxy c) {
    if (enterable(grid, width, height, c) && cell_free(occupancy, c)) out.push_back(c);
    return out.size() >= want;
  };
  if (take(centre)) return out;
  for (int r = 1; r <= width + height; ++r)
    if (visit_ring(centre, r, take)) break;
  return out;
}

std::vector<Cellxy> assign_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                     const std::vector<std::uint8_t>& grid, int width, int height,
                                     const Occupancy& occupancy) {
  std::vector<Cellxy> out = cells;
  if (cells.empty()) return out;
  Occupancy copy = grid_copy(occupancy);
  for (const Cellxy& c : cells) {
    if (!copy.inside(c.x, c.y)) continue;
    const std::size_t i = copy.cell_index(c.x, c.y);
    copy.holder[i] = Occupancy::kEmpty;
    if (!copy.deck_holder.empty()) copy.deck_holder[i] = Occupancy::kEmpty;
    for (std::size_t k = 0; k < 3; ++k) {
      if (!copy.spots.empty()) copy.spots[3 * i + k] = Occupancy::kEmpty;
      if (!copy.deck_spots.empty()) copy.deck_spots[3 * i + k] = Occupancy::kEmpty;
    }
  }
  const auto targets =
      nearest_free_cells(goal, static_cast<int>(cells.size()), grid, width, height, copy);
  assign_nearest(targets, cells, out);
  return out;
}

std::vector<Cellxy> assign_infantry_formation(Cellxy goal, const std::vector<Cellxy>& cells,
                                              const std::vector<std::int32_t>& units,
                                              const std::vector<std::uint8_t>& grid, int width,
                                              int height, const Occupancy& occupancy,
                                              const std::vector<Cellxy>& excluded) {
  std::vector<Cellxy> out = cells;
  if (cells.empty() || width < 1 || height < 1) return out;
  Occupancy copy = grid_copy(occupancy);
  for (std::size_t m = 0; m < cells.size() && m < units.size(); ++m) {
    const Cellxy c = cells[m];
    if (!copy.inside(c.x, c.y)) continue;
    copy.remove_from_cell(units[m], c.x, c.y);
  }
  const std::size_t n = cells.size();
  std::vector<Cellxy> slots;
  auto capacity = [&](Cellxy c) -> int {
    if (!copy.inside(c.x, c.y)) return copy.spots.empty() ? 1 : 0;
    const std::size_t i = copy.cell_index(c.x, c.y);
    if (copy.holder[i] != Occupancy::kEmpty) return 0;
    if (!copy.deck_holder.empty() && copy.deck_holder[i] != Occupancy::kEmpty) return 0;
    if (copy.spots.empty()) return 1;
    int cap = 3;
    bool both_free = false;
    for (std::size_t k = 0; k < 3; ++k) {
      const bool ground = copy.spots[3 * i + k] == Occupancy::kEmpty;
      const bool deck = copy.deck_spots.empty() || copy.deck_spots[3 * i + k] == Occupancy::kEmpty;
      cap -= ground ? 0 : 1;
      if (!copy.deck_spots.empty()) cap -= deck ? 0 : 1;
      if (ground && deck) both_free = true;
    }
    if (!copy.deck_spots.empty() && !both_free) return 0;
    return std::max(cap, 0);
  };
  auto consider = [&](Cellxy c) {
    if (!enterable(grid, width, height, c)) return false;
    if (std::find(excluded.begin(), excluded.end(), c) != excluded.end()) return false;
    for (int k = capacity(c); k > 0 && slots.size() < n; --k) slots.push_back(c);
    return slots.size() >= n;
  };
  if (!consider(goal))
    for (int r = 1; r <= width + height; ++r)
      if (visit_ring(goal, r, consider)) break;
  assign_nearest(slots, cells, out);
  return out;
}

}  // namespace qv7engine
