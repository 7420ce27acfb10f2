/*
 * Sorts a map's cell records into drawing order and cuts that order into diagonals of equal x + y,
 * so that a walk can jump to the stretch a view needs. map_index keeps one index and rebuilds it
 * when asked about another map; visible_diagonals turns camera and view height into a range of
 * diagonals, and for_each_visible_cell tests the cells of that range against the view. The kept
 * index is shared without a lock, so calls must not overlap on several threads.
 */
#include "render/terrain_index.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qv7engine {
namespace {

MapIndex g_index;

int64_t diagonal(const qv7assets::MapCell& c) { return int64_t{c.x} + c.y; }

void rebuild(MapIndex& idx, const qv7assets::MapFile& map) {
  const auto& cells = map.cells;
  idx.map = &map;
  idx.count = cells.size();
  idx.base = cells.empty() ? nullptr : cells.data();
  idx.order.resize(cells.size());
  std::iota(idx.order.begin(), idx.order.end(), 0u);
  // Stable, so that two records of one cell keep their file order.
  std::stable_sort(idx.order.begin(), idx.order.end(), [&](uint32_t a, uint32_t b) {
    const qv7assets::MapCell& p = cells[a];
    const qv7assets::MapCell& q = cells[b];
    if (diagonal(p) != diagonal(q)) return diagonal(p) < diagonal(q);
    if (p.level != q.level) return p.level < q.level;
    return p.x < q.x;
  });
  idx.start.clear();
  idx.min_diagonal = 0;
  idx.max_level = 0;
  if (cells.empty()) return;
  idx.min_diagonal = static_cast<int32_t>(diagonal(cells[idx.order.front()]));
  const int64_t last = diagonal(cells[idx.order.back()]);
  idx.start.reserve(static_cast<std::size_t>(last - idx.min_diagonal + 2));
  std::size_t pos = 0;
  // Empty diagonals get an entry too, equal to the next one's: records on diagonals 3, 3 and 5
  // give start = 0, 2, 2, 3. The extra turn at last + 1 stores the record count, which closes the
  // last range.
  for (int64_t d = idx.min_diagonal; d <= last + 1; ++d) {
    while (pos < idx.order.size() && diagonal(cells[idx.order[pos]]) < d) ++pos;
    idx.start.push_back(static_cast<int32_t>(pos));
  }
  for (const qv7assets::MapCell& c : cells) idx.max_level = std::max<int32_t>(idx.max_level, c.level);
}

}  // namespace

const MapIndex& map_index(const qv7assets::MapFile& map) {
  const qv7assets::MapCell* base = map.cells.empty() ? nullptr : map.cells.data();
  // Cells edited in place leave all three values as they were, so such an edit needs
  // reset_map_index before the next call.
  if (g_index.map != &map || g_index.count != map.cells.size() || g_index.base != base) rebuild(g_index, map);
  return g_index;
}

void reset_map_index() { g_index = MapIndex{}; }

bool visible_diagonals(const MapIndex& idx, Camera camera, int32_t view_h, int64_t reach_up,
                       int64_t reach_down, int64_t& first, int64_t& last) {
  if (idx.start.size() < 2) return false;
  const double lo =
      std::floor((-static_cast<double>(camera.y) - static_cast<double>(reach_down)) / kLevelScreenH);
  // Height lifts a cell up the screen, so max_level is added here to keep high cells whose
  // diagonal lies below the view.
  const double hi = std::ceil((static_cast<double>(view_h) + static_cast<double>(reach_up) +
                               static_cast<double>(idx.max_level) * kLevelScreenH - camera.y) /
                              kLevelScreenH);
  // Both are whole numbers of a size the camera and view allow, far inside 64 bits.
  first = std::max<int64_t>(0, static_cast<int64_t>(lo) - idx.min_diagonal);
  // The last entry of start is an end mark and no diagonal, hence size - 2; callers can then read
  // start at last + 1.
  last = std::min<int64_t>(static_cast<int64_t>(idx.start.size()) - 2,
                          static_cast<int64_t>(hi) - idx.min_diagonal);
  return first <= last;
}

void for_each_visible_cell(const qv7assets::MapFile& map, Camera camera, int32_t view_w, int32_t view_h,
                           int32_t margin, const VisibleCellFn& fn) {
  const MapIndex& idx = map_index(map);
  int64_t first = 0, last = 0;
  // reach_down is measured from the box top, so the cell's own height is added to the margin.
  if (!visible_diagonals(idx, camera, view_h, margin, int64_t{margin} + kCellScreenH, first, last)) return;
  const int64_t m = margin;
  for (int64_t i = first; i <= last; ++i) {
    const auto from = static_cast<std::size_t>(idx.start[static_cast<std::size_t>(i)]);
    const auto to = static_cast<std::size_t>(idx.start[static_cast<std::size_t>(i) + 1]);
    for (std::size_t p = from; p < to; ++p) {
      const qv7assets::MapCell& c = map.cells[idx.order[p]];
      const ScreenPos at = cell_to_screen(c.x, c.y, c.level, kCellScreenW, kCellScreenH, kLevelScreenH);
      const int64_t sx = int64_t{at.first} + camera.x;
      const int64_t sy = int64_t{at.second} + camera.y;
      if (sx + m + kCellScreenW > 0 && sy + m + kCellScreenH > 0 && sx - m < view_w && sy - m < view_h)
        fn(c, static_cast<int32_t>(sx), static_cast<int32_t>(sy));
    }
  }
}

}  // namespace qv7engine
