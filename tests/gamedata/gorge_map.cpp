/*
 * Generates the gorge map as text, in a campaign and a skirmish form, from the constants in the
 * header. Both forms share one base that walks the map's diamond of cells, works out tile and
 * level from the column and row alone, and lays the bridges on top as overlays. Starts and
 * structures follow as plain text sections; the skirmish form then adds its ore and usable area,
 * and the title goes in just before writing.
 */
#include "tests/gamedata/gorge_map.h"

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

constexpr int kWestStairTile = kTileRampFirst + 1;
constexpr int kEastStairTile = kTileRampFirst + 3;

bool stair_row(int y) { return y >= kGorgeStairFirstRow && y < kGorgeStairFirstRow + kGorgeStairRows; }
bool high_bridge_row(int y) {
  return y >= kGorgeHighBridgeFirstRow && y < kGorgeHighBridgeFirstRow + kGorgeHighBridgeRows;
}

// Tile and level of one cell.
qv7assets::MapCell gorge_cell(int x, int y) {
  const uint8_t up = kGorgeUplandLevel;
  // The rough patches follow a fixed pattern, so the map is the same on every run: (30, 34) gives
  // 210 + 102 = 312, a multiple of 13, and is rough.
  if (x <= kGorgeWestTop) return {x, y, (x * 7 + y * 3) % 13 == 0 ? kTileRough : kTileClear, 0, up};
  if (x >= kGorgeEastTop) {
    // Row 52 is cliff from column 47 on, except for the gate's columns 50 to 52 and the pass at
    // 56.
    const bool ridge = y == kGorgeRidgeRow && !(x >= kGorgeGateX && x < kGorgeGateX + 3) && x != kGorgePassX;
    return {x, y, ridge ? kTileCliff : kTileClear, 0, up};
  }
  if (x >= kGorgeWaterFirst && x <= kGorgeWaterLast) return {x, y, kTileWater, 0, 0};
  if (x == kGorgeWestBeach || x == kGorgeEastBeach) return {x, y, high_bridge_row(y) ? kTileClear : kTileShore, 0, 0};
  // The walls: a stair of ramps on the stair rows, whose lowest step is the floor strip's cell,
  // and cliffs standing on the gorge floor elsewhere.
  const bool floor = x == kGorgeWestFloor || x == kGorgeEastFloor;
  if (!stair_row(y)) return {x, y, floor ? kTileClear : kTileCliff, 0, 0};
  // Columns 34 to 37 get levels 3, 2, 1 and 0, one step below the upland's 4 at column 33; the
  // east wall mirrors this.
  if (x < kGorgeWestBeach) return {x, y, kWestStairTile, 0, uint8_t(kGorgeWestFloor - x)};
  return {x, y, kEastStairTile, 0, uint8_t(x - kGorgeEastFloor)};
}

std::string structure(int n, const char* owner, const char* type, int x, int y) {
  return std::to_string(n) + "=" + owner + "," + type + ",256," + std::to_string(x) + "," + std::to_string(y) +
         ",0,None,0,0,1,0,0,None,None,None,0,0\n";
}

// Everything but the title: the ground, both bridges, the starts and the structures.
qv7fixtures::MapContent gorge_content() {
  qv7fixtures::MapContent m = temperate_map(kGorgeMapSize);

  qv7assets::for_each_diamond_cell(kGorgeMapSize, kGorgeMapSize, [&](int32_t x, int32_t y) {
    m.cells.push_back(gorge_cell(x, y));
    if (high_bridge_row(y) && x > kGorgeWestTop && x < kGorgeEastTop) put_overlay(m, x, y, kGorgeHighBridgeOverlay);
    if (y >= kGorgeLowBridgeFirstRow && y < kGorgeLowBridgeFirstRow + 3 && x >= kGorgeWestBeach &&
        x <= kGorgeEastBeach) {
      // Spans of the first axis over the water, intact ends on the beaches.
      const int piece = x == kGorgeWestBeach ? 18 : x == kGorgeEastBeach ? 20 : (x + y) % 6;
      // Over the water the piece runs through 0 to 5 with x + y, so (39, 26) takes 65 % 6 = 5.
      put_overlay(m, x, y, kLowBridgeFirst + piece);
    }
  });

  // A waypoint packs its cell as y × 1000 + x, so the start at (28, 44) is written 44028.
  for (int s = 0; s < 2; ++s)
    m.waypoints.emplace_back(std::to_string(s), std::to_string(kGorgeStarts[s][1] * 1000 + kGorgeStarts[s][0]));
  m.extra = "\n[Header]\nNumberStartingPoints=2\n";
  // The header counts its waypoints from 1, the list above from 0: Waypoint1 is start 0.
  for (int s = 0; s < 2; ++s)
    m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(kGorgeStarts[s][0]) + "," +
               std::to_string(kGorgeStarts[s][1]) + "\n";
  m.extra += "\n[Structures]\n";
  m.extra += structure(0, "Civilian", "CABHUT", kGorgeHutX, kGorgeHutY);
  m.extra += structure(1, "Americans", "GAGATE_A", kGorgeGateX, kGorgeRidgeRow);
  m.extra += structure(2, "Civilian", "NABNKR", kGorgeBunkerX, kGorgeBunkerY);
  return m;
}

}  // namespace

std::string gorge_map() {
  qv7fixtures::MapContent m = gorge_content();
  m.extra += "\n[Description]\nTitle=Gorge\n";
  return qv7fixtures::write_map(m);
}

qv7fixtures::MapContent gorge_field_content() {
  qv7fixtures::MapContent m = gorge_content();
  for (const auto& [fx, fy] : kGorgeFieldOre)
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        // Keeps a diamond of 13 cells out of the 5 by 5 square, thinning from 11 in the middle to
        // 8 and then 5 at the rim.
        if (d <= 2) put_overlay(m, fx + dx, fy + dy, kOreFirst + d % kOreKinds, 11 - d * 3);
      }
  m.extra += "\n[Map]\nLocalSize=" + std::string(kGorgeFieldLocalSize) + "\n";
  return m;
}

std::string gorge_field_map() {
  qv7fixtures::MapContent m = gorge_field_content();
  m.extra += "\n[Description]\nTitle=Gorge Fields\n";
  return qv7fixtures::write_map(m);
}

}  // namespace qv7gamedata
