#include "tests/gamedata/campaign_late_mission.h"

#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/campaign_teams_map.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

std::string late_mission_cell(int x, int y) { return std::to_string(y * 1000 + x); }

// The enemy's money, brains, colour and base plan, and the player's money; the map raises every
// computer house's bonus above the rules' own.
std::string late_mission_houses(int side, const std::string& player, const std::string& enemy) {
  // The houses are named after their countries, so their sections are the countries' as well,
  // and carry each country's side.
  const std::string sides[2] = {std::string(qv7gamedata::sides()[0].key), std::string(qv7gamedata::sides()[1].key)};
  std::string t = "[Houses]\n0=" + player + "\n1=" + enemy + "\n";
  t += "[" + player + "]\nCountry=" + player + "\nSide=" + sides[side] + "\nAllies=" + player +
       "\nCredits=" + std::to_string(kLatePlayerCredits) + "\n";
  t += "[" + enemy + "]\nCountry=" + enemy + "\nSide=" + sides[1 - side] + "\nAllies=" + enemy +
       "\nCredits=" + std::to_string(kLateEnemyCredits) +
       "\nIQ=" + std::to_string(kLateEnemyIq) + "\nColor=" + kLateColour +
       "\nNodeCount=" + std::to_string(kLateEnemyNodes) + "\n";
  for (int n = 0; n < kLateEnemyNodes; ++n)
    t += "00" + std::to_string(n) + "=GAPOWR," + std::to_string(kLateEnemyNodeCells[n][0]) + "," +
         std::to_string(kLateEnemyNodeCells[n][1]) + "\n";
  const std::string bonus = std::to_string(kLateEnemyBonus);
  t += "[General]\nMultiplayerAICM=" + bonus + "," + bonus + "," + bonus + "\n";
  t += "[Colors]\n" + std::string(kLateColour) + "=" + std::to_string(kLateColourH) + "," +
       std::to_string(kLateColourS) + "," + std::to_string(kLateColourV) + "\n";
  return t;
}

// The enemy's base and reserve beyond the river, the player's construction yard at its start,
// and the mind controller beside the player's sleeping tank on the near bank.
std::string late_mission_objects(int side, const std::string& player, const std::string& enemy) {
  std::string t = "[Structures]\n0=" + enemy + ",GAPOWR,256,86,82,0,None,0,0,1,0,0,None,None,None,0,0\n"
                  "1=" + enemy + ",GAPOWR,256,90,84,0,None,0,0,1,0,0,None,None,None,0,0\n";
  t += std::string("2=") + player + ",GACNST,256," + std::to_string(kLateYardX) + "," + std::to_string(kLateYardY) +
       ",0,None,0,0,1,0,0,None,None,None,0,0\n";
  t += "[Units]\n0=" + player + ",MTNK,256," + std::to_string(kLateCaptiveX) + "," + std::to_string(kLateCaptiveY) +
       ",64,Sleep,None,0,-1,0,-1,0,0\n";
  t += "[Infantry]\n0=" + enemy + "," + kCampaignMindControllers[side] + ",256," + std::to_string(kLateControllerX) +
       "," + std::to_string(kLateControllerY) + ",2,Guard,192,None,0,-1,0,0,0\n";
  for (int i = 0; i < 3; ++i)
    t += std::to_string(i + 1) + "=" + enemy + ",E1,256," + std::to_string(78 + i) + ",86,2,Guard,64,None,0,-1,0,0,0\n";
  // The convoy's landing, the home the camera starts over, the raft's river and the bridge; the
  // starts are waypoints 0 to 3.
  t += "[Waypoints]\n4=" + late_mission_cell(84, 78) + "\n" + std::to_string(kLateHomeWaypoint) + "=" +
       late_mission_cell(kLateHomeX, kLateHomeY) + "\n" + std::to_string(kLateRaftWaypoint) + "=" +
       late_mission_cell(60, 68) + "\n" + std::to_string(kLateBridgeWaypoint) + "=" +
       late_mission_cell(kLateBridgeX, kLateBridgeY) + "\n";
  return t;
}

// The map's own AI trigger, for its reserve team: with the merged global data it is what the
// enemy's AI triggers start from.
std::string late_mission_ai_triggers() {
  return "[AITriggerTypes]\nAT-LATE=Late raid,Reserve,<all>,1,0,<none>," + std::string(64, '0') +
         ",50,10,100,0,0,0,0,<none>,1,1,1\n";
}

std::string late_mission_script(const std::string& player, const std::string& enemy) {
  const std::string e = std::to_string(campaign_country_index(enemy));
  const std::string p = std::to_string(campaign_country_index(player));
  const auto second = [&](int n) { return std::to_string(n); };
  std::string t = "[Triggers]\n"
                  "L1=" + player + ",<none>,Reinforcements,0,1,1,1,0\n"
                  "L2=" + enemy + ",<none>,Enemy production,0,1,1,1,0\n"
                  "L3=" + player + ",<none>,Bridge and view,0,1,1,1,0\n"
                  "L4=" + enemy + ",<none>,Fire sale,0,1,1,1,0\n"
                  "L5=" + player + ",<none>,Enemy destroyed,0,1,1,1,0\n"
                  "L6=" + player + ",<none>,Yard lost,0,1,1,1,0\n";
  t += "[Events]\nL1=1,13,0," + second(kLateReinforceSecond) + "\nL2=1,13,0," + second(kLateProductionSecond) +
       "\nL3=1,13,0," + second(kLateBridgeSecond) + "\nL4=1,13,0," + second(kLateFireSaleSecond) +
       "\nL5=1,11,0," + e + "\nL6=1,10,0," + p + "\n";
  t += "[Actions]\n"
       "L1=4,7,1,Airdrop,0,0,0,0,A,7,1,Convoy,0,0,0,0,A,80,1,Flotilla,0,0,0,0,F,4,1,Reserve,0,0,0,0,A\n"
       "L2=2,3,0," + e + ",0,0,0,0,A,74,0," + e + ",0,0,0,0,A\n"
       "L3=2,63,0," + std::to_string(kLateBridgeWaypoint) + ",0,0,0,0,A,40,0,0," + std::to_string(kLateView[0]) + "," +
       std::to_string(kLateView[1]) + "," + std::to_string(kLateView[2]) + "," + std::to_string(kLateView[3]) + ",A\n"
       "L4=1,9,0," + e + ",0,0,0,0,A\n"
       "L5=1,1,0," + p + ",0,0,0,0,A\n"
       "L6=1,2,0," + p + ",0,0,0,0,A\n";
  t += "[Tags]\nLG1=0,Reinforcements,L1\nLG2=0,Production,L2\nLG3=0,Bridge,L3\nLG4=0,Fire sale,L4\n"
       "LG5=0,Victory,L5\nLG6=0,Defeat,L6\n";
  return t;
}

}  // namespace

std::string late_mission_sections(int side) {
  const std::string player = side == 0 ? "Americans" : "Russians";
  const std::string enemy = side == 0 ? "Russians" : "Americans";
  return late_mission_houses(side, player, enemy) + late_mission_objects(side, player, enemy) +
         campaign_team_sections(side) + late_mission_ai_triggers() + late_mission_script(player, enemy);
}

}  // namespace qv7gamedata
