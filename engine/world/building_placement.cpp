/*
 * Judges a building footprint cell by cell and by its distance to a base. placement_check first
 * opens or closes each cell through cell_open, then closes those under standing structures, and
 * finally looks for an own or allied structure near enough by footprint_gap. No state lasts
 * between calls: the grids come in as arguments and the verdict goes out in the returned
 * PlacementCheck.
 */
#include "engine/world/building_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/world/building_lookup.h"
#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"

namespace qv7engine {
namespace {


// Ground and deck layers must both be empty, so a unit on the deck blocks the cell as much as one
// below.
bool unit_free(const Occupancy& occ, int x, int y) {
  if (!occ.inside(x, y)) return false;
  const std::size_t i = occ.cell_index(x, y);
  // An index past a grid's end reads as not held, so a layer without storage blocks nothing.
  auto held = [](const std::vector<std::int32_t>& grid, std::size_t at) {
    return at < grid.size() && grid[at] != Occupancy::kEmpty;
  };
  if (held(occ.holder, i)) return false;
  // Each cell owns three neighbouring entries: cell 10 has 30, 31 and 32.
  if (!occ.spots.empty())
    for (std::size_t s = 0; s < 3; ++s)
      if (held(occ.spots, i * 3 + s)) return false;
  if (held(occ.deck_holder, i)) return false;
  if (!occ.deck_spots.empty())
    for (std::size_t s = 0; s < 3; ++s)
      if (held(occ.deck_spots, i * 3 + s)) return false;
  return true;
}

bool cell_open(std::int64_t x, std::int64_t y, const PlacementArea& area, const Occupancy& occ,
               const BuildMask* mask) {
  // The bounds are tested in 64 bits, before x and y are narrowed to int.
  if (x < 0 || y < 0 || x >= area.grid_w || y >= area.grid_h || area.grid == nullptr)
    return false;
  const std::size_t i =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(area.grid_w) +
      static_cast<std::size_t>(x);
  if (i >= area.grid->size() || (*area.grid)[i] == 0) return false;
  const int cx = static_cast<int>(x), cy = static_cast<int>(y);
  if (!unit_free(occ, cx, cy)) return false;
  if (mask != nullptr && mask->static_grid != nullptr) {
    const std::vector<std::uint8_t>& sg = *mask->static_grid;
    if (i >= sg.size() || sg[i] == 0) return false;
    if (!mask->wall && mask->ore != nullptr && mask->ore->has_ore(cx, cy)) return false;
  }
  return true;
}

// A missing mask or entry counts as a base here, whereas flag_at reads missing data as a refusal.
bool counts_as_base(const Building& b, const std::vector<std::uint8_t>* base_mask) {
  if (base_mask == nullptr || b.type < 0) return true;
  const auto t = static_cast<std::size_t>(b.type);
  return t >= base_mask->size() || (*base_mask)[t] != 0;
}

bool flag_at(const std::vector<std::uint8_t>* list, int i) {
  return list != nullptr && i >= 0 && static_cast<std::size_t>(i) < list->size() &&
         (*list)[static_cast<std::size_t>(i)] != 0;
}

}  // namespace

int footprint_gap(int ax, int ay, int aw, int ah, const Building& b) {
  // In 64 bits: positions and sizes may each lie anywhere in the int range.
  auto gap = [](std::int64_t a0, std::int64_t a1, std::int64_t b0,
                std::int64_t b1) -> std::int64_t {  // half-open spans
    // Spans 10 to 12 and 15 to 17 leave cells 12, 13 and 14 between: 15 - 12 = 3. Touching or
    // overlapping spans give 0.
    if (b0 >= a1) return b0 - a1;
    if (a0 >= b1) return a0 - b1;
    return 0;
  };
  const std::int64_t g =
      std::max(gap(ax, std::int64_t{ax} + aw, b.cell_x, std::int64_t{b.cell_x} + b.width),
               gap(ay, std::int64_t{ay} + ah, b.cell_y, std::int64_t{b.cell_y} + b.height));
  return static_cast<int>(std::min<std::int64_t>(g, std::numeric_limits<int>::max()));
}

PlacementCheck placement_check(int x, int y, int width, int height, int house,
                               int adjacent, const PlacementArea& area, const Occupancy& occ,
                               const std::vector<Building>& buildings, bool waive_adjacency,
                               const std::vector<std::uint8_t>* base_mask,
                               const BuildMask* mask, const AllyBuild* ally) {
  PlacementCheck out;
  // Clamping comes before the conversion to size_t, where a negative size would become huge.
  const int w = std::max(width, 0);
  const int h = std::max(height, 0);
  const auto uw = static_cast<std::size_t>(w);
  out.cells.assign(uw * static_cast<std::size_t>(h), false);
  bool all_legal = true;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const bool open = cell_open(std::int64_t{x} + col, std::int64_t{y} + row, area, occ, mask);
      out.cells[static_cast<std::size_t>(row) * uw + static_cast<std::size_t>(col)] = open;
      all_legal = all_legal && open;
    }
  // One pass over the table clears every footprint cell a standing structure covers.
  for (const Building& b : buildings) {
    if (!building_standing(b)) continue;
    // The overlap of both rectangles: a footprint at x 4 of width 3 and a structure at 6 of width
    // 2 give c0 = 6 and c1 = 7, one column. Without overlap a range is empty and nothing is
    // cleared.
    const std::int64_t c0 = std::max<std::int64_t>(x, b.cell_x);
    const std::int64_t c1 = std::min(std::int64_t{x} + w, std::int64_t{b.cell_x} + b.width);
    const std::int64_t r0 = std::max<std::int64_t>(y, b.cell_y);
    const std::int64_t r1 = std::min(std::int64_t{y} + h, std::int64_t{b.cell_y} + b.height);
    for (std::int64_t row = r0; row < r1; ++row)
      for (std::int64_t col = c0; col < c1; ++col) {
        out.cells[static_cast<std::size_t>(row - y) * uw + static_cast<std::size_t>(col - x)] =
            false;
        all_legal = false;
      }
  }
  if (waive_adjacency) {
    out.near_base = true;
    out.ok = all_legal;
    return out;
  }
  for (const Building& b : buildings) {
    if (b.house != house || !building_standing(b) || !counts_as_base(b, base_mask)) continue;
    // An adjacent of 0 still accepts touching, corners included; 1 allows one empty cell between.
    if (footprint_gap(x, y, w, h, b) <= adjacent) {
      out.near_base = true;
      break;
    }
  }
  // Allies are searched only when no own structure is near; eligible_types then takes the place of
  // base_mask, and a null list refuses them all.
  if (!out.near_base && ally != nullptr) {
    for (const Building& b : buildings) {
      if (b.house == house || !building_standing(b)) continue;
      if (!flag_at(ally->allied, b.house) || !flag_at(ally->eligible_types, b.type)) continue;
      if (footprint_gap(x, y, w, h, b) <= adjacent) {
        out.near_base = true;
        break;
      }
    }
  }
  out.ok = all_legal && out.near_base;
  return out;
}

}  // namespace qv7engine
