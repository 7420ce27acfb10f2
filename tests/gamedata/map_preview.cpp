/*
 * Turns a map's text into preview sections by parsing it, painting an RGB buffer and packing that
 * buffer as text. Painting runs from ground to ore to start marks, and a later colour overwrites
 * an earlier one, so the order decides what stays visible.
 */
#include "tests/gamedata/map_preview.h"

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "assets/mappack.h"
#include "tests/fixtures/mappack_writer.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

struct PreviewRgb {
  uint8_t r, g, b;
};

PreviewRgb preview_ground(uint32_t tile) {
  switch (tile) {
    case kTileRough:
      return {150, 112, 72};
    case kTileWater:
    case kTileFountain:
      return {56, 104, 184};
    case kTileCliff:
      return {104, 100, 96};
    case kTileRoad:
    case kTileRoadCross:
      return {128, 128, 124};
    case kTileShore:
      return {220, 200, 140};
    default:
      return {76, 156, 60};
  }
}

bool preview_is_ore(int overlay) {
  return (overlay >= kOreFirst && overlay < kOreFirst + kOreKinds) ||
         (overlay >= kGemFirst && overlay < kGemFirst + kGemKinds);
}

}  // namespace

std::string terrain_preview_sections(std::string_view map_text) {
  const qv7assets::MapFile map = qv7assets::MapFile::parse(map_text);
  const int w = 2 * map.width - 1, h = map.height;
  // Three bytes per pixel, row by row from the top; pixels that no cell paints stay black.
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
  auto paint = [&](int px, int py, PreviewRgb c) {
    if (px < 0 || py < 0 || px >= w || py >= h) return;
    const size_t i = (static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 3;
    rgb[i] = c.r;
    rgb[i + 1] = c.g;
    rgb[i + 2] = c.b;
  };
  // The cell (x, y) sits in screen column x - y + width - 1 and row (x + y - width - 1) / 2,
  // as the diamond of the map's cells is laid out.
  auto column_of = [&](int x, int y) { return x - y + map.width - 1; };
  // The halving puts two neighbouring diagonals on one row, in alternating columns. With width 64,
  // cells (1,64) and (2,64) both land on row 0, in columns 0 and 1, and (64,1) ends that row in
  // column 126.
  auto row_of = [&](int x, int y) { return (x + y - map.width - 1) / 2; };
  qv7assets::for_each_diamond_cell(map.width, map.height, [&](int32_t x, int32_t y) {
    const qv7assets::MapCell* cell = map.at(x, y);
    // A cell without a record is drawn as clear ground.
    PreviewRgb c = preview_ground(cell ? cell->tile : kTileClear);
    if (preview_is_ore(map.overlay_at(x, y))) c = {236, 196, 48};
    paint(column_of(x, y), row_of(x, y), c);
  });
  // Each mark is five pixels wide and three high; paint clips it at the picture's edge.
  for (const qv7assets::MapWaypoint& s : map.start_waypoints()) {
    const int px = column_of(s.x, s.y), py = row_of(s.x, s.y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -2; dx <= 2; ++dx) paint(px + dx, py + dy, {255, 255, 255});
  }
  return "[Preview]\nSize=0,0," + std::to_string(w) + "," + std::to_string(h) + "\n" +
         qv7fixtures::packed_section("PreviewPack", qv7fixtures::pack_chunks(rgb, qv7assets::MapPackCodec::Lzo1x)) +
         "\n";
}

}  // namespace qv7gamedata
