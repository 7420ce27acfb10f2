/*
 * Turns the header's start, derrick and lake constants into the text of a map. Each cell first
 * gets a tile chosen from its coordinates alone, then ore goes on top. Waypoints, the start list
 * and the neutral derricks are written from the same two tables, so they agree.
 */
#include "tests/gamedata/ai_four_map.h"

#include <cstdlib>

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

constexpr int kAiFourCentreDown = 128;  // x + y at the middle of the map
constexpr int kAiFourOreOffset = 8;     // cells from a start towards the lake
constexpr int kAiFourOreRadius = 3;

int ai_four_sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

bool ai_four_near_start(int x, int y) {
  for (const StartCell& s : kAiFourStarts)
    if (std::abs(x - s.x) <= kAiFourStartRoom && std::abs(y - s.y) <= kAiFourStartRoom) return true;
  return false;
}

uint32_t ai_four_tile(int x, int y) {
  // This sum is twice the larger of |x - 64| and |y - 64|, so the lake is a square along the cell
  // axes: (70, 64) gives 6 + 6 = 12, still water.
  const int from_lake = std::abs(x - y) + std::abs(x + y - kAiFourCentreDown);
  if (from_lake <= kAiFourLakeRadius) return kTileWater;
  if (from_lake <= kAiFourLakeRadius + 2) return kTileShore;
  // Scatters rough ground by a fixed pattern instead of a random one, and keeps it out of the
  // start areas.
  if (!ai_four_near_start(x, y) && (x * 7 + y * 13) % 29 == 0) return kTileRough;
  return kTileClear;
}

}  // namespace

std::string ai_four_map() {
  qv7fixtures::MapContent m = temperate_map(kAiFourMapSize);
  qv7assets::for_each_diamond_cell(kAiFourMapSize, kAiFourMapSize, [&](int32_t x, int32_t y) {
    m.cells.push_back({x, y, ai_four_tile(x, y), 0, 0});
  });

  // An ore field between each start and the lake, denser towards its middle.
  const int middle = kAiFourMapSize;
  for (int s = 0; s < 4; ++s) {
    // Start 2 at (42, 86) has signs +1 and -1, so its field centres on (50, 78).
    const int fx = kAiFourStarts[s].x + ai_four_sign(middle - kAiFourStarts[s].x) * kAiFourOreOffset;
    const int fy = kAiFourStarts[s].y + ai_four_sign(middle - kAiFourStarts[s].y) * kAiFourOreOffset;
    for (int dy = -kAiFourOreRadius; dy <= kAiFourOreRadius; ++dy)
      for (int dx = -kAiFourOreRadius; dx <= kAiFourOreRadius; ++dx) {
        const int d = std::abs(dx) + std::abs(dy);
        // The last argument falls 11, 9, 7, 5 from the centre outwards, and the ore kind shifts by
        // one per ring. With offset 8 and radius 3 no ore enters a start's clear area.
        if (d <= kAiFourOreRadius) put_overlay(m, fx + dx, fy + dy, kOreFirst + (s + d) % kOreKinds, 11 - d * 2);
      }
  }

  // A waypoint packs its cell as y * 1000 + x: start 1 at (84, 84) becomes 84084.
  for (int s = 0; s < 4; ++s)
    m.waypoints.emplace_back(std::to_string(s), std::to_string(kAiFourStarts[s].y * 1000 + kAiFourStarts[s].x));
  for (int d = 0; d < 4; ++d)
    m.waypoints.emplace_back(std::to_string(4 + d),
                             std::to_string(kAiFourDerricks[d].y * 1000 + kAiFourDerricks[d].x));
  // Assigned, not appended, so it has to come before the sections added below.
  m.extra = "\n[Header]\nNumberStartingPoints=4\n";
  // These keys count from 1, while the waypoints above count from 0.
  for (int s = 0; s < 4; ++s)
    m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(kAiFourStarts[s].x) + "," +
               std::to_string(kAiFourStarts[s].y) + "\n";
  m.extra += "\n[Structures]\n";
  for (int d = 0; d < 4; ++d)
    m.extra += std::to_string(d) + "=Neutral,CAOILD,256," + std::to_string(kAiFourDerricks[d].x) + "," +
               std::to_string(kAiFourDerricks[d].y) + ",0,None,0,0,1,0,0,None,None,None,0,0\n";
  m.extra += "\n[Description]\nTitle=Four Derricks\n";
  return qv7fixtures::write_map(m);
}

}  // namespace qv7gamedata
