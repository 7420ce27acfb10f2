#pragma once
// The temperate theater of the synthetic game and its default map.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

// Tile numbers of the theater: each tileset holds one-cell templates.
enum Tile : uint32_t {
  kTileClear = 0,
  kTileRough = 1,
  kTileWater = 2,
  kTileCliff = 3,
  kTileRampFirst = 4,  // four slopes, ramp types 1 to 4
  kTileRoad = 8,
  kTileRoadCross = 9,
  kTileShore = 10,
  kTileFountain = 11,  // its water plays the animation FOUNTAIN
};

// "temperat.ini": the tilesets and the [General] keys that give them their kind of ground.
std::string theater_ini();
// The templates of "isotemp.mix": "clear01.tem", "rough01.tem", ...
std::vector<NamedFile> theater_tiles();

// A temperate map of `size` by `size` cells with no cells listed yet and empty overlay grids,
// and the laying of one overlay (with its data byte) on it.
qv7fixtures::MapContent temperate_map(int size);
void put_overlay(qv7fixtures::MapContent& m, int x, int y, int id, int data = 0);

// The default map: 64 by 64 cells, four start positions, ore fields with a few gems, a river
// with a bridge, a plateau behind cliffs with a stair of ramps (one level a step) up to it,
// and a road.
inline constexpr int kMapSize = 64;
struct StartCell {
  int x, y;
};
inline constexpr StartCell kStarts[4] = {{40, 48}, {80, 88}, {37, 73}, {91, 55}};
// `starts` keeps the first start positions of kStarts only.
std::string default_map(const std::string& title, int starts = 4);
// The default map whose river is crossed at two fords, west and east of the road, with no bridge.
std::string twin_ford_map(const std::string& title);
// The default map with a lake of (2 x kDemoLakeHalf + 1) cells square around kDemoLake, inside
// a ring of shore: the demos' map, whose shipyard needs water apart from the river.
inline constexpr StartCell kDemoLake = {67, 97};
inline constexpr int kDemoLakeHalf = 3;
std::string demo_map(const std::string& title);
// The default map as the four-player map "Fordlands" of the multiplayer archive.
inline constexpr const char* kFordlandsMapName = "fordland.map";

// The campaign missions: one map per side (0 and 1) with its [Basic] section (home waypoint,
// briefing label), a playable area, map objects of every kind, the player's force at the home
// and a hold-out script.
inline constexpr int kCampaignHomeWaypoint = 98;
inline constexpr const char* kCampaignLocalSize = "2,2,60,60";  // both sides' homes lie inside
inline constexpr const char* kCampaignMapNames[2] = {"diz01md.map", "vuv01md.map"};
// How long the player holds out in these missions, in seconds of the mission timer.
inline constexpr int kCampaignHoldSeconds = 20;
// The first side's mission is played in silence ("No theme"); the second side's starts its own
// theme and is fought by night beside the player's power plant, whose lamps light the ground.
inline constexpr const char* kCampaignThemes[2] = {"No theme", "Outpost"};
inline constexpr StartCell kNightPlant{79, 84};
std::string campaign_map(int side);

}  // namespace qv7gamedata
