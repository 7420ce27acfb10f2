#pragma once
// The eight-player map of the multiplayer archive: open level ground with eight start positions
// on a ring around a small lake, an ore field between each start and the lake, and scattered
// rough ground. Around every start lies a clear square of level land, wide enough for a
// construction yard with room to spare and for the start force around it.

#include <string>

#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

inline constexpr const char* kEightMapName = "eightfld.map";
inline constexpr const char* kEightMapListName = "EIGHTFLD";
inline constexpr int kEightMapSize = 64;
// Waypoints 0 to 7, in that order: around the ring, every neighbour at least 20 cells away.
inline constexpr StartCell kEightStarts[8] = {{44, 44}, {84, 84}, {42, 86}, {86, 42},
                                              {34, 64}, {94, 64}, {64, 34}, {64, 94}};
// Every cell within this many cells of a start (in both axes) is clear level land.
inline constexpr int kEightStartRoom = 4;
// The lake around the map's centre: water where |x - y| + |x + y - 128| is at most this, then
// two rings of shore.
inline constexpr int kEightLakeRadius = 8;

std::string eight_map();

}  // namespace qv7gamedata
