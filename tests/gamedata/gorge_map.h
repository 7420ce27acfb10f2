#pragma once
// The second map of the campaign archive: a small map for the movement and bridge tests. A
// river runs down a gorge four levels deep along y; a high bridge carries the upland across
// it, a low bridge crosses the river on the gorge floor, stairs of ramps lead down both walls,
// a bridge hut stands by the high bridge, a ridge with a gate and a one-cell pass splits the
// east upland, and a bunker that infantry may occupy stands on the west upland. Every feature
// lies at the cells named here, well inside the map.

#include <string>
#include <utility>

#include "tests/fixtures/map_writer.h"

namespace qv7gamedata {

inline constexpr const char* kGorgeMapName = "gorgemd.map";
inline constexpr int kGorgeMapSize = 40;
inline constexpr int kGorgeUplandLevel = 4;

// Columns across the gorge (every row): west upland up to kGorgeWestTop, three columns of
// cliffs (or stairs), a strip of firm floor, the beach, water, beach, floor, cliffs (or
// stairs) and the east upland from kGorgeEastTop. Under the high bridge the beaches are firm
// floor too, so that the deck's ends stand on ground units may use.
inline constexpr int kGorgeWestTop = 33;
inline constexpr int kGorgeWestFloor = 37;
inline constexpr int kGorgeEastFloor = 43;
inline constexpr int kGorgeWestBeach = 38;
inline constexpr int kGorgeWaterFirst = 39;
inline constexpr int kGorgeWaterLast = 41;
inline constexpr int kGorgeEastBeach = 42;
inline constexpr int kGorgeEastTop = 47;
// Rows of the stairs on both walls: ramp cells at levels 3, 2, 1 and the floor's ramp at 0.
inline constexpr int kGorgeStairFirstRow = 46;
inline constexpr int kGorgeStairRows = 2;
// The high bridge: rows 36 to 38, every cell between the uplands (cliffs, beaches, water).
inline constexpr int kGorgeHighBridgeFirstRow = 36;
inline constexpr int kGorgeHighBridgeRows = 3;
inline constexpr int kGorgeHighBridgeOverlay = 24;
// The low bridge: rows 26 to 28 from beach to beach.
inline constexpr int kGorgeLowBridgeFirstRow = 26;
// The bridge hut (1 by 1), within four cells of the high bridge's west end.
inline constexpr int kGorgeHutX = 31, kGorgeHutY = 33;
// The east ridge: row 52 from the east upland outwards, with a gate gap (3 by 1, the gate
// stands in it) and a one-cell pass.
inline constexpr int kGorgeRidgeRow = 52;
inline constexpr int kGorgeGateX = 50;
inline constexpr int kGorgePassX = 56;
// The bunker (2 by 2) that infantry may occupy.
inline constexpr int kGorgeBunkerX = 26, kGorgeBunkerY = 40;
// Two starts: the west upland and the east upland south of the ridge.
inline constexpr int kGorgeStarts[2][2] = {{28, 44}, {52, 58}};

std::string gorge_map();

// The gorge as a skirmish map of the multiplayer archive, outside the map list: the same ground,
// bridges and structures, an ore field on each upland, and a usable area (LocalSize) that leaves
// a margin along the map's edges and holds every feature above.
inline constexpr const char* kGorgeFieldMapName = "gorgefld.map";
inline constexpr const char* kGorgeFieldLocalSize = "2,3,36,34";
// The middles of the two ore fields (radius 2): west upland, east upland south of the ridge.
inline constexpr std::pair<int, int> kGorgeFieldOre[2] = {{22, 50}, {56, 60}};

std::string gorge_field_map();
// Its content without the title, for maps built on the same ground.
qv7fixtures::MapContent gorge_field_content();

}  // namespace qv7gamedata
