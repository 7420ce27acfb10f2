/*
 * Writes the eight-player map as text: ground tiles first, then ore, waypoints and header. Tiles
 * follow from coordinates alone, so every call lays the same ground. Clear squares, ore fields and
 * waypoints all come from kEightStarts, so they move together with a start.
 */
#include "tests/gamedata/eight_map.h"

#include <cstdlib>

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

constexpr int kCentreDown = 128;  // x + y at the middle of the map
// Less the radius of 2, the field begins 5 cells out, just past the 4-cell clear square.
constexpr int kOreOffset = 7;     // cells from a start towards the lake
constexpr int kOreRadius = 2;

int sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool near_start(int x, int y) {
  for (const StartCell& s : kEightStarts)
    if (std::abs(x - s.x) <= kEightStartRoom && std::abs(y - s.y) <= kEightStartRoom) return true;
  return false;
}

uint32_t eight_tile(int x, int y) {
  // The sum is twice the larger of |x - 64| and |y - 64|, so water fills the square 60..68 and the
  // limit of 10 adds the ring at distance 5 as shore.
  const int from_lake = std::abs(x - y) + std::abs(x + y - kCentreDown);
  if (from_lake <= kEightLakeRadius) return kTileWater;
  if (from_lake <= kEightLakeRadius + 2) return kTileShore;
  if (!near_start(x, y) && (x * 5 + y * 11) % 19 == 0) return kTileRough;
  return kTileClear;
}

}  // namespace

std::string eight_map() {
  qv7fixtures::MapContent m = temperate_map(kEightMapSize);
  qv7assets::for_each_diamond_cell(kEightMapSize, kEightMapSize, [&](int32_t x, int32_t y) {
    m.cells.push_back({x, y, eight_tile(x, y), 0, 0});
  });

  // An ore field between each start and the lake, denser towards its middle.
  const int middle = kEightMapSize;
  for (int s = 0; s < 8; ++s) {
    // An axis already level with the middle stays put: start 4 at (34, 64) gets its field at (41,
    // 64).
    const int fx = kEightStarts[s].x + sign(middle - kEightStarts[s].x) * kOreOffset;
    const int fy = kEightStarts[s].y + sign(middle - kEightStarts[s].y) * kOreOffset;
    for (int dy = -kOreRadius; dy <= kOreRadius; ++dy)
      for (int dx = -kOreRadius; dx <= kOreRadius; ++dx) {
        const int d = std::abs(dx) + std::abs(dy);
        if (d <= kOreRadius) put_overlay(m, fx + dx, fy + dy, kOreFirst + (s + d) % kOreKinds, 11 - d * 3);
      }
  }

  // A waypoint packs y * 1000 + x, so start 2 at (42, 86) becomes 86042; the header counts from 1
  // and has it as Waypoint3=42,86.
  for (int s = 0; s < 8; ++s)
    m.waypoints.emplace_back(std::to_string(s), std::to_string(kEightStarts[s].y * 1000 + kEightStarts[s].x));
  m.extra = "\n[Header]\nNumberStartingPoints=8\n";
  for (int s = 0; s < 8; ++s)
    m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(kEightStarts[s].x) + "," +
               std::to_string(kEightStarts[s].y) + "\n";
  m.extra += "\n[Description]\nTitle=Eight Fields\n";
  return qv7fixtures::write_map(m);
}

}  // namespace qv7gamedata
