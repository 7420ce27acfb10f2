// What each side's last mission plays out on top of its chain entry: reinforcements by drop
// plane, aboard a carrier and aboard a landing raft, a reserve that refills from the map, an
// enemy mind controller beside a sleeping tank of the player, a computer house that starts
// production and its AI triggers from the map's own sections, a bridge that breaks, a shrinking
// view and a fire sale that ends the enemy's base. The mission is won when nothing of the enemy
// is left, and lost with the player's construction yard.
#pragma once

#include <string>

namespace qv7gamedata {

// The cells the mission's objects and waypoints stand on.
inline constexpr int kLateCaptiveX = 44, kLateCaptiveY = 50;     // the player's sleeping tank
inline constexpr int kLateYardX = 40, kLateYardY = 48;           // the player's construction yard
inline constexpr int kLateControllerX = 46, kLateControllerY = 50;  // the enemy's mind controller
inline constexpr int kLateHomeWaypoint = 98;                     // the home, between yard and tank
inline constexpr int kLateHomeX = 42, kLateHomeY = 49;
inline constexpr int kLateBridgeWaypoint = 6;                    // on the bridge over the river
inline constexpr int kLateBridgeX = 64, kLateBridgeY = 64;
inline constexpr int kLateRaftWaypoint = 5;                      // on the river, off the bridge
// The enemy's money on the map (hundreds), its bonus percentage, its IQ and its base plan.
inline constexpr int kLatePlayerCredits = 50;
inline constexpr int kLateEnemyCredits = 100;
inline constexpr int kLateEnemyBonus = 150;
inline constexpr int kLateEnemyIq = 7;
inline constexpr int kLateEnemyNodes = 2;
inline constexpr int kLateEnemyNodeCells[kLateEnemyNodes][2] = {{88, 90}, {92, 88}};  // power plants
// The colour the map adds for the enemy, after the rules' own.
inline constexpr const char* kLateColour = "MissionTeal";
inline constexpr int kLateColourH = 120, kLateColourS = 200, kLateColourV = 220;
// The playable area the view shrinks to.
inline constexpr int kLateView[4] = {4, 6, 50, 44};
// Seconds into the mission of the scripted moments, in order.
inline constexpr int kLateReinforceSecond = 1;
inline constexpr int kLateProductionSecond = 2;
inline constexpr int kLateBridgeSecond = 3;
inline constexpr int kLateFireSaleSecond = 5;

// The sections that follow the last mission's [Basic]; side 0 or 1.
std::string late_mission_sections(int side);

}  // namespace qv7gamedata
