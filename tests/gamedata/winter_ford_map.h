#pragma once
// The multiplayer archive's two-player snow map "xmp31s2.map", listed in the standard mode's
// catalog: 70 by 83 cells of the snow theater with exactly two start waypoints, a lake beside
// each start wide enough for a shipyard's foundation, a river with a low bridge and a
// bridge hut by its west end, a civilian bunker infantry may occupy, and an ore field by each
// start. The middle of the map stays open flat ground for the matches the probes build there.
#include <string>

namespace qv7gamedata {

inline constexpr const char* kWinterFordMapName = "xmp31s2.map";
inline constexpr int kWinterFordWidth = 70, kWinterFordHeight = 83;
// The first start lies south-east of the middle, the second north-west.
inline constexpr int kWinterFordStarts[2][2] = {{94, 94}, {62, 60}};
// The lakes: water from (x0, y0) to (x1, y1), a ring of shore around each; one on the far side
// of each start from its ore.
struct WinterFordLake {
  int x0, y0, x1, y1;
};
inline constexpr WinterFordLake kWinterFordLakes[2] = {{46, 56, 55, 63}, {99, 91, 108, 98}};
// The river: three columns of water (x 101 to 103) on rows 50 to 80, beaches beside them; the
// low bridge crosses it on rows 64 to 66.
inline constexpr int kWinterFordRiverX = 101, kWinterFordRiverY0 = 50, kWinterFordRiverY1 = 80;
inline constexpr int kWinterFordBridgeY = 64;
inline constexpr int kWinterFordHutX = 98, kWinterFordHutY = 62;
inline constexpr int kWinterFordBunkerX = 82, kWinterFordBunkerY = 68;

std::string winter_ford_map();

}  // namespace qv7gamedata
