// Ore search, refinery choice, dock cells, parking and the chrono jump.
#include "engine/world/ore_search.h"

#include <algorithm>
#include <cstdlib>

#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"
#include "engine/world/unit.h"

namespace qv7engine {
namespace {

// Both parking_cell and teleport_unit stop at this ring, so a crowded map costs at most a 17 by 17
// box of tests around the target.
constexpr int kMaxRing = 8;

bool is_refinery(const std::vector<std::int32_t>& refinery_types, int type) {
  return std::find(refinery_types.begin(), refinery_types.end(), type) != refinery_types.end();
}

// Visits the ring of radius r row by row from the top, each row left to right, until `fn`
// accepts a cell.
template <typename Fn>
bool scan_ring(int x, int y, int r, Fn&& fn) {
  for (int cy = y - r; cy <= y + r; ++cy) {
    const bool edge_row = cy == y - r || cy == y + r;
    // Rows between the top and bottom edge jump straight from the left column to the right one.
    // With r = 2 the edge rows give five cells each and the three middle rows two each, 16 in
    // total.
    for (int cx = x - r; cx <= x + r; cx += edge_row ? 1 : 2 * r)
      if (fn(cx, cy)) return true;
  }
  return false;
}

}  // namespace

bool grid_allows(const std::vector<std::uint8_t>& allowed, int w, int h, int x, int y) {
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x);
  // A grid shorter than w * h reads as blocked past its end instead of being read out of bounds.
  return i < allowed.size() && allowed[i] != 0;
}

bool cell_empty(const Occupancy& occ, int x, int y) { return occ.inside(x, y) && occ.at(x, y) == -1; }

RefineryView refinery_view(const Building& b) {
  return RefineryView{b.type, b.cell_x, b.cell_y, b.width, b.height, b.house, b.state, b.alive};
}

// The division rounds down: left 10 with width 3 gives column 11, with width 4 column 12. The row
// is the first one past the foundation.
Cellxy below_middle(const RefineryView& r) { return {r.left + r.width / 2, r.top + r.height}; }

int chebyshev(int ax, int ay, int bx, int by) { return std::max(std::abs(ax - bx), std::abs(ay - by)); }

int distance_to_foundation(const RefineryView& r, int x, int y) {
  // Measured to the nearest covered column: left 10 and width 3 cover 10 to 12, so x = 8 and x =
  // 14 both give 2.
  const int dx = x < r.left ? r.left - x : (x >= r.left + r.width ? x - (r.left + r.width - 1) : 0);
  const int dy = y < r.top ? r.top - y : (y >= r.top + r.height ? y - (r.top + r.height - 1) : 0);
  return std::max(dx, dy);
}

bool find_reachable_ore(const OreField& ore, const std::vector<std::uint8_t>& allowed, int grid_w,
                        int grid_h, const Occupancy& occ, int unit, int x, int y, int radius,
                        int skip_x, int skip_y, int& ox, int& oy) {
  // A negative radius leaves the box empty; wide arithmetic keeps a huge one from wrapping.
  if (radius < 0) return false;
  const long long r = radius;
  const int x0 = static_cast<int>(std::max<long long>(0, x - r));
  const int y0 = static_cast<int>(std::max<long long>(0, y - r));
  // The far edges are clipped to the smaller of the passed grid and the ore field, so that a cell
  // in the box is valid in both.
  const int x1 = static_cast<int>(std::min<long long>(x + r, std::min(grid_w, ore.w()) - 1));
  const int y1 = static_cast<int>(std::min<long long>(y + r, std::min(grid_h, ore.h()) - 1));
  if (x0 > x1 || y0 > y1) return false;
  const int bw = x1 - x0 + 1;
  const int bh = y1 - y0 + 1;
  auto box_index = [&](int cx, int cy) {
    return static_cast<std::size_t>(cy - y0) * static_cast<std::size_t>(bw) +
           static_cast<std::size_t>(cx - x0);
  };
  std::vector<std::uint8_t> marked(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh), 0);
  std::vector<Cellxy> stack;
  // The start cell is marked without asking grid_allows, so a unit standing on a blocked cell can
  // still search outwards. A start outside the box leaves the stack empty, and nothing is found.
  if (x >= x0 && x <= x1 && y >= y0 && y <= y1) {
    marked[box_index(x, y)] = 1;
    stack.push_back({x, y});
  }
  constexpr Cellxy kSides[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // The flood settles reachability alone, so its depth-first order does not matter. It never
  // leaves the box: ore that can be reached only by a detour outside the radius is not found.
  while (!stack.empty()) {
    const Cellxy c = stack.back();
    stack.pop_back();
    for (const Cellxy s : kSides) {
      const int nx = c.x + s.x;
      const int ny = c.y + s.y;
      if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
      if (!grid_allows(allowed, grid_w, grid_h, nx, ny) || marked[box_index(nx, ny)] != 0) continue;
      // Marking at the push, not at the pop, lets a cell enter the stack only once.
      marked[box_index(nx, ny)] = 1;
      stack.push_back({nx, ny});
    }
  }
  int best = -1;
  for (int cy = y0; cy <= y1; ++cy) {
    for (int cx = x0; cx <= x1; ++cx) {
      if (marked[box_index(cx, cy)] == 0 || !ore.has_ore(cx, cy)) continue;
      if (cx == skip_x && cy == skip_y) continue;
      // A cell off the occupancy grid counts as free here, unlike in cell_empty. The unit's own
      // cell passes too, so ore under it wins at distance 0.
      if (occ.inside(cx, cy)) {
        const int who = occ.at(cx, cy);
        if (who != -1 && who != unit) continue;
      }
      const int d = chebyshev(cx, cy, x, y);
      // An equal distance does not replace the best, so ties go to the topmost row, then the
      // leftmost cell. The distance is Chebyshev, not the length of the walk.
      if (best >= 0 && d >= best) continue;
      best = d;
      ox = cx;
      oy = cy;
    }
  }
  return best >= 0;
}

int nearest_refinery(const std::vector<Building>& buildings, const std::vector<BuildingTypeDef>&,
                     const std::vector<std::int32_t>& refinery_types, int house, int x, int y) {
  int best = -1;
  int best_d = 0;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const RefineryView r = refinery_view(buildings[i]);
    if (!r.alive || r.state != kBuildingComplete || r.owner != house) continue;
    if (!is_refinery(refinery_types, r.type)) continue;
    const Cellxy m = below_middle(r);
    // The distance runs to the cell below the middle, even where dock_approach_cell would pick
    // another one. On a tie the lower index stays.
    const int d = chebyshev(m.x, m.y, x, y);
    if (best >= 0 && d >= best_d) continue;
    best = static_cast<int>(i);
    best_d = d;
  }
  return best;
}

Cellxy dock_approach_cell(const Building& b, const std::vector<std::uint8_t>& allowed, int grid_w,
                          int grid_h) {
  const RefineryView r = refinery_view(b);
  const Cellxy first = below_middle(r);
  if (grid_allows(allowed, grid_w, grid_h, first.x, first.y)) return first;
  // The second choice is just right of the foundation, one row below its top; after that the
  // border is walked row by row from the top left corner, corners included.
  const Cellxy side{r.left + r.width, r.top + 1};
  if (grid_allows(allowed, grid_w, grid_h, side.x, side.y)) return side;
  for (int cy = r.top - 1; cy <= r.top + r.height; ++cy) {
    for (int cx = r.left - 1; cx <= r.left + r.width; ++cx) {
      const bool border = cx == r.left - 1 || cx == r.left + r.width || cy == r.top - 1 ||
                          cy == r.top + r.height;
      if (border && grid_allows(allowed, grid_w, grid_h, cx, cy)) return {cx, cy};
    }
  }
  // With no allowed cell around the foundation the blocked first choice comes back, so a caller
  // cannot take the result as passable.
  return first;
}

bool on_dock_area(const std::vector<Building>& buildings,
                  const std::vector<std::int32_t>& refinery_types,
                  const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h, int x, int y) {
  for (const Building& b : buildings) {
    const RefineryView r = refinery_view(b);
    // Refineries of any house count, and unfinished ones too, unlike in nearest_refinery.
    if (!r.alive || r.state == kBuildingDestroyed || !is_refinery(refinery_types, r.type)) continue;
    const Cellxy dock = dock_approach_cell(b, allowed, grid_w, grid_h);
    const Cellxy mid = below_middle(r);
    // The two centres differ when the cell below the middle is blocked; the 3 by 3 block around
    // each is kept clear.
    if (chebyshev(dock.x, dock.y, x, y) <= 1 || chebyshev(mid.x, mid.y, x, y) <= 1) return true;
  }
  return false;
}

bool parking_cell(const std::vector<Building>& buildings,
                  const std::vector<std::int32_t>& refinery_types,
                  const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h,
                  const Occupancy& occ, int x, int y, int& ox, int& oy) {
  for (int r = 2; r <= kMaxRing; ++r) {
    const bool found = scan_ring(x, y, r, [&](int cx, int cy) {
      if (!grid_allows(allowed, grid_w, grid_h, cx, cy) || !cell_empty(occ, cx, cy)) return false;
      // This walks all the buildings, so it comes after the cheap grid tests.
      if (on_dock_area(buildings, refinery_types, allowed, grid_w, grid_h, cx, cy)) return false;
      ox = cx;
      oy = cy;
      return true;
    });
    if (found) return true;
  }
  return false;
}

void teleport_unit(Unit& unit, int unit_index, int x, int y,
                   const std::vector<std::uint8_t>& allowed, int grid_w, int grid_h,
                   Occupancy& occ) {
  // The unit's own claims must go before fits runs, or the cells it holds would count as taken.
  occ.release_all_of(unit_index, -1, -1);
  auto fits = [&](int cx, int cy) {
    return grid_allows(allowed, grid_w, grid_h, cx, cy) && cell_empty(occ, cx, cy);
  };
  // The fallback when nothing fits: the unit keeps its cell, yet still loses its path below.
  Cellxy dest{unit.cell_x, unit.cell_y};
  constexpr Cellxy kClockwise[8] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                    {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  bool found = fits(x, y);
  if (found) dest = {x, y};
  // Ring 1 is tried clockwise from north, the wider rings row by row. If the target and its north
  // neighbour are taken, the north-east one is next.
  for (int k = 0; k < 8 && !found; ++k) {
    if (!fits(x + kClockwise[k].x, y + kClockwise[k].y)) continue;
    dest = {x + kClockwise[k].x, y + kClockwise[k].y};
    found = true;
  }
  for (int r = 2; r <= kMaxRing && !found; ++r) {
    found = scan_ring(x, y, r, [&](int cx, int cy) {
      if (!fits(cx, cy)) return false;
      dest = {cx, cy};
      return true;
    });
  }
  unit.cell_x = dest.x;
  unit.cell_y = dest.y;
  unit.pos_x = dest.x;
  unit.pos_y = dest.y;
  // The old path started from the cell the unit has left.
  unit.path.clear();
  unit.path_step = 0;
  // Needed even when the unit has not moved, since its claims were released at the top.
  occ.set(dest.x, dest.y, unit_index, -1);
}

std::vector<std::int64_t> free_unit_grand_openings(const std::vector<Building>& buildings,
                                                   const std::vector<bool>& type_flags,
                                                   std::vector<std::int32_t>& last_states) {
  // States are remembered by index, so a building has to keep its position between calls. New
  // slots start at -1.
  last_states.resize(buildings.size(), -1);
  std::vector<std::int64_t> opened;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const RefineryView r = refinery_view(buildings[i]);
    const std::int32_t prev = last_states[i];
    // Stored before the tests below, so that one change from build-up to complete is reported
    // once. A build-up that starts and ends between two calls goes unseen.
    last_states[i] = r.state;
    if (prev != kBuildingUp || r.state != kBuildingComplete) continue;
    if (r.type < 0 || static_cast<std::size_t>(r.type) >= type_flags.size()) continue;
    if (type_flags[static_cast<std::size_t>(r.type)]) opened.push_back(static_cast<std::int64_t>(i));
  }
  return opened;
}

}  // namespace qv7engine
