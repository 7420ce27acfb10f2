#pragma once
// The four-player map of the computer players' match: four starts on a ring around a lake wide
// enough for a naval yard, an ore field between each start and the lake, an oil derrick of the
// neutral house between every two neighbouring starts for engineers to take, and waypoints at
// the derricks for scripts to move to.

#include <string>

#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

inline constexpr const char* kAiFourMapName = "aifour.map";
inline constexpr int kAiFourMapSize = 64;
// Waypoints 0 to 3: top, bottom, left and right of the lake, each 28 cells from the centre.
inline constexpr StartCell kAiFourStarts[4] = {{44, 44}, {84, 84}, {42, 86}, {86, 42}};
// The neutral derricks' top-left cells, waypoints 4 to 7.
inline constexpr StartCell kAiFourDerricks[4] = {{64, 42}, {42, 64}, {85, 63}, {63, 85}};
// Every cell within this many cells of a start (in both axes) is clear level land.
inline constexpr int kAiFourStartRoom = 6;
// The lake around the map's centre: water where |x - y| + |x + y - 128| is at most this, then
// two rings of shore.
inline constexpr int kAiFourLakeRadius = 12;

std::string ai_four_map();

}  // namespace qv7gamedata
