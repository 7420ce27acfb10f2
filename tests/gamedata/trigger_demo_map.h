#pragma once
// The demos' map (sov07tmd.map) as a trigger map: the default map with a lake, three houses of
// their own, a handful of objects of the two fighting houses and triggers of every loop.
#include <string>

namespace qv7gamedata {

// Where the trigger map's pieces stand; the tests of the trigger demos read them.
struct TriggerMapCell {
  int x, y;
};
inline constexpr const char* kTriggerMapHouses[3] = {"Diz Force", "Vuv Force", "Town Folk"};
inline constexpr TriggerMapCell kTriggerMapPlant = {58, 22};       // Diz Force's plant at half health
inline constexpr TriggerMapCell kTriggerMapTank = {62, 28};        // Diz Force's tank
inline constexpr TriggerMapCell kTriggerMapSoldier = {70, 36};     // Vuv Force's soldier
inline constexpr TriggerMapCell kTriggerMapReinforce = {60, 31};   // waypoint 8 ("I")
inline constexpr TriggerMapCell kTriggerMapReveal = {66, 24};      // waypoint 9
inline constexpr TriggerMapCell kTriggerMapDizBuild = {52, 26};    // waypoint 10
inline constexpr TriggerMapCell kTriggerMapVuvBuild = {68, 30};    // waypoint 11
// The late trigger's elapsed time: past frame 900, before frame 1900.
inline constexpr int kTriggerMapLateSeconds = 65;

// The map text.
std::string trigger_demo_map();

}  // namespace qv7gamedata
