// A parsed map file: the map INI with its packed cell and overlay sections unpacked, the cell
// records, the 512 by 512 cell index and overlay grids, the waypoints, the theater and the size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/fetch_line.h"
#include "assets/ini.h"

namespace qv7assets {

// One cell record of the map.
struct MapCell {
  int32_t x = 0;         // column
  int32_t y = 0;         // row
  uint32_t tile = 0;     // tile number in the theater's tileset
  uint8_t sub_tile = 0;  // image within the tile's template
  uint8_t level = 0;     // ground height in levels
};

// One [Waypoints] entry: its number and its cell.
struct MapWaypoint {
  int32_t number = 0;
  int32_t x = 0;
  int32_t y = 0;
};

struct MapFile {
  // Side of the cell index and overlay grids; a cell (x, y) sits at y * kGridSize + x.
  static constexpr int kGridSize = 512;
  // Whether (x, y) lies on those grids, and its slot in them.
  static constexpr bool on_grid(int x, int y) { return x >= 0 && y >= 0 && x < kGridSize && y < kGridSize; }
  static constexpr size_t grid_slot(int x, int y) { return size_t(y) * kGridSize + size_t(x); }
  static constexpr uint8_t kNoOverlay = 255;

  // Parses map text. Throws std::runtime_error "MapFile::parse: input has no [Map] section",
  // "MapFile::parse: ..." for a missing or out-of-range size, and the unpacking errors
  // ("base64_decode: ...", "format5: ...", "lzo1x: ...", "lcw: ...") of a damaged pack.
  static MapFile parse(std::string_view text);

  // The cell record at (x, y), or null. Uses the index grid when there is one, else searches
  // the cell list (the first record of that cell wins either way).
  const MapCell* at(int x, int y) const;
  // The overlay id of a cell; -1 without an overlay grid, outside the grid, or for "none".
  int overlay_at(int x, int y) const;
  // The overlay data byte of a cell (ore density, wall or bridge frame); -1 where overlay_at
  // gives -1 or the map has no overlay data grid.
  int overlay_data_at(int x, int y) const;
  // The waypoints numbered 0 to 7 (player start positions), in file order.
  std::vector<MapWaypoint> start_waypoints() const;
  // Rebuilds `cell_index` from `cells`; for maps assembled in code.
  void build_index();
  // For a caller that reads the records of many scattered cells: starts fetching the index
  // entry of (x, y), and, once that entry has arrived, the record it names. Neither reads
  // more than an entry; what `at` answers stays the same.
  void fetch_index(int x, int y) const {
    if (indexed(x, y)) fetch_line(&cell_index[grid_slot(x, y)]);
  }
  void fetch_cell(int x, int y) const {
    if (!indexed(x, y)) return;
    const int32_t i = cell_index[grid_slot(x, y)];
    if (i >= 0 && size_t(i) < cells.size()) fetch_line(&cells[size_t(i)]);
  }

  int32_t width = 0;   // [Map] Size, third number
  int32_t height = 0;  // [Map] Size, fourth number
  std::string theater;  // [Map] Theater, as written
  // Records from the cell pack in file order, then one clear cell for every cell of the map's
  // diamond that the pack leaves out.
  std::vector<MapCell> cells;
  // kGridSize squared indexes into `cells` (-1 for none), or empty.
  std::vector<int32_t> cell_index;
  // kGridSize squared overlay ids (kNoOverlay for none), or empty when the map has no overlays.
  std::vector<uint8_t> overlay;
  // kGridSize squared overlay data bytes, or empty.
  std::vector<uint8_t> overlay_data;
  // [Waypoints] entries whose number and value are non-negative integers, in file order; the
  // value is y * 1000 + x.
  std::vector<MapWaypoint> waypoints;
  // The whole map INI, for the readers of its other sections.
  Ini ini;

 private:
  // (x, y) has an entry in a whole cell index.
  bool indexed(int x, int y) const { return cell_index.size() == size_t(kGridSize) * kGridSize && on_grid(x, y); }
};

// Calls fn(x, y) for every cell of the diamond of a map `width` by `height` cells, in rows
// from the top of the screen. The diamond is every cell with |x - y| <= width - 1 and
// width + 1 <= x + y <= width + 2 * height: (2 * width - 1) * height cells, with coordinates
// from 1 to width + height - 1.
template <typename Fn>
void for_each_diamond_cell(int32_t width, int32_t height, Fn&& fn) {
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < 2 * width - 1; ++column) {
      // Screen column and half-row; odd columns sit half a row lower.
      const int32_t dx = column;
      const int32_t dy = 2 * row + (column & 1);
      const int32_t x = (dx + dy) / 2 + 1;
      const int32_t y = dy - x + width + 1;
      fn(x, y);
    }
  }
}

}  // namespace qv7assets
