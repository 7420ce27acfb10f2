/*
 * Fills a map description cell by cell from the layout constants, then has the fixture writer turn
 * it into the map's text. The ground of a cell is settled first, lakes before river, and bridge
 * and ore are laid over it as overlays. The text sections are appended to one string, so a line
 * belongs to the heading added last before it.
 */
#include "tests/gamedata/winter_ford_map.h"

#include <cstdlib>

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

// `n` is the line's key, so it must differ for each structure.
std::string winter_ford_structure(int n, const char* owner, const char* type, int x, int y) {
  return std::to_string(n) + "=" + owner + "," + type + ",256," + std::to_string(x) + "," + std::to_string(y) +
         ",0,None,0,0,1,0,0,None,None,None,0,0\n";
}

bool winter_ford_lake(int x, int y) {
  for (const WinterFordLake& l : kWinterFordLakes)
    if (x >= l.x0 && x <= l.x1 && y >= l.y0 && y <= l.y1) return true;
  return false;
}

bool winter_ford_lake_shore(int x, int y) {
  // Water is ruled out first; the ring then includes the corners, (45, 55) to (56, 64) for the
  // first lake.
  if (winter_ford_lake(x, y)) return false;
  for (const WinterFordLake& l : kWinterFordLakes)
    if (x >= l.x0 - 1 && x <= l.x1 + 1 && y >= l.y0 - 1 && y <= l.y1 + 1) return true;
  return false;
}

bool winter_ford_river_row(int y) { return y >= kWinterFordRiverY0 && y <= kWinterFordRiverY1; }

}  // namespace

std::string winter_ford_map() {
  qv7fixtures::MapContent m = temperate_map(kWinterFordWidth);
  m.width = kWinterFordWidth;
  m.height = kWinterFordHeight;
  m.theater = "SNOW";
  // Columns 100 and 104, leaving 101 to 103 as water.
  const int west_beach = kWinterFordRiverX - 1, east_beach = kWinterFordRiverX + 3;
  qv7assets::for_each_diamond_cell(kWinterFordWidth, kWinterFordHeight, [&](int32_t x, int32_t y) {
    std::uint32_t tile = kTileClear;
    if (winter_ford_lake(x, y)) {
      tile = kTileWater;
    } else if (winter_ford_lake_shore(x, y)) {
      tile = kTileShore;
    } else if (winter_ford_river_row(y) && x > west_beach && x < east_beach) {
      tile = kTileWater;
    } else if (winter_ford_river_row(y) && (x == west_beach || x == east_beach)) {
      tile = kTileShore;
    }
    m.cells.push_back({x, y, tile, 0, 0});
    // The low bridge: spans over the water, its ends on the beaches.
    if (y >= kWinterFordBridgeY && y < kWinterFordBridgeY + 3 && x >= west_beach && x <= east_beach) {
      // Fixed pieces close the two ends; the spans between vary over 0 to 5, such as (101 + 64) %
      // 6 = 3.
      const int piece = x == west_beach ? 18 : x == east_beach ? 20 : (x + y) % 6;
      put_overlay(m, x, y, kLowBridgeFirst + piece);
    }
  });
  // An ore field by each start towards the map's middle, away from its lake, denser towards its
  // own middle.
  for (int s = 0; s < 2; ++s) {
    const int toward_middle = kWinterFordStarts[s][0] < kWinterFordWidth ? 1 : -1;
    // The fields centre on (87, 91) and (69, 63).
    const int fx = kWinterFordStarts[s][0] + 7 * toward_middle, fy = kWinterFordStarts[s][1] + 3 * toward_middle;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const int d = std::abs(dx) + std::abs(dy);
        // A diamond of 25 cells, from 11 at its centre down to 5 at its rim. Adding 3 keeps the
        // kind's index from going negative.
        if (d <= 3) put_overlay(m, fx + dx, fy + dy, kOreFirst + (s + dx + 3) % kOreKinds, 11 - d * 2);
      }
  }
  // Row times 1000 plus column: (94, 94) becomes 94094.
  for (int s = 0; s < 2; ++s)
    m.waypoints.emplace_back(std::to_string(s),
                             std::to_string(kWinterFordStarts[s][1] * 1000 + kWinterFordStarts[s][0]));
  m.extra = "\n[Header]\nNumberStartingPoints=2\n";
  // The header counts its waypoints from 1, the list above from 0.
  for (int s = 0; s < 2; ++s)
    m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(kWinterFordStarts[s][0]) + "," +
               std::to_string(kWinterFordStarts[s][1]) + "\n";
  m.extra += "\n[Structures]\n";
  m.extra += winter_ford_structure(0, "Civilian", "CABHUT", kWinterFordHutX, kWinterFordHutY);
  m.extra += winter_ford_structure(1, "Civilian", "NABNKR", kWinterFordBunkerX, kWinterFordBunkerY);
  m.extra += "\n[Description]\nTitle=Winterford\n";
  return qv7fixtures::write_map(m);
}

}  // namespace qv7gamedata
