#include "tests/gamedata/campaign_files.h"

#include <span>

#include "tests/gamedata/campaign_teams_map.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

int campaign_country_index(std::string_view id) {
  const std::span<const CountryDef> all = countries();
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// The mission's houses. The player's is named after its country, as the triggers name it; the
// enemy's base stands for a house of a name of its own whose country the triggers name, so that
// the enemy's objects stand for a house whose base the player can destroy. Each carries its
// country's side, which makes the two houses enemies at war. The second side's mission has a
// civilian house too, which the player lists as its ally: a hamlet of water towers far from the
// fighting that takes no part in it.
std::string campaign_first_mission_houses(int side, const std::string& player, const std::string& enemy) {
  const std::string sides[2] = {std::string(qv7gamedata::sides()[0].key), std::string(qv7gamedata::sides()[1].key)};
  const std::string enemy_house = kFirstMissionEnemyHouse[side];
  std::string t = "[Houses]\n0=" + player + "\n1=" + enemy_house + "\n";
  if (side == 1) t += std::string("2=") + kFirstMissionCivilianHouse + "\n";
  t += "[" + player + "]\nCountry=" + player + "\nSide=" + sides[side] + "\nAllies=" + player +
       (side == 1 ? std::string(",") + kFirstMissionCivilianHouse : std::string()) + "\nCredits=50\n";
  if (enemy_house != enemy)
    t += "[" + enemy_house + "]\nCountry=" + enemy + "\nSide=" + sides[1 - side] + "\nAllies=" + enemy_house +
         "\nCredits=20\nIQ=0\n";
  // The country's own section: its side, and the house the objects and teams of the country name.
  t += "[" + enemy + "]\nCountry=" + enemy + "\nSide=" + sides[1 - side] + "\nAllies=" + enemy +
       "\nCredits=20\nIQ=0\n";
  if (side == 1)
    t += std::string("[") + kFirstMissionCivilianHouse + "]\nCountry=Civilian\nAllies=" + kFirstMissionCivilianHouse +
         "\nCredits=0\nIQ=0\n";
  return t;
}

}  // namespace

std::string battle_ini() {
  return "[Battles]\n1=ALL1\n2=SOV1\n3=GONE ; named, but without a section\n4=TUT1\n"
         "[ALL1]\nScenario=ALL01T.MAP\nDescription=Name:DIZ01\nFinalMovie=<none>\nCD=1\n"
         "[SOV1]\nScenario=SOV01T.MAP\nDescription=Name:VUV01\nDebugOnly=no\n"
         "[TUT1]\nScenario=" + std::string(kTrainingMapName) + "\nDescription=Name:TRN01\nFinalMovie=<none>\nCD=1\n";
}

std::string mapsel_ini() {
  // The training stage comes last on the first side's list; its mission leads nowhere.
  return "[DIZ]\n1=ALL1A\n2=ALL1B\n3=ALL1C\n4=TRN1A\n"
         "[Vuv]\n1=SOV1A\n2=SOV1B\n3=SOV1C\n"
         "[ALL1A]\nScenario=ALL01T.MAP\n1=ALL1B\n"
         "[ALL1B]\nScenario=DIZ01MD.MAP\n1=ALL1C\n"
         "[ALL1C]\nScenario=DIZ02MD.MAP\n"
         "[SOV1A]\nScenario=SOV01T.MAP\n1=SOV1X\n2=SOV1B\n"
         "[SOV1B]\nScenario=VUV01MD.MAP\n1=SOV1C\n"
         "[SOV1C]\nScenario=VUV02MD.MAP\n"
         "[TRN1A]\nScenario=" + std::string(kTrainingMapName) + "\n";
}

// The mission script: two seconds in, the opening sets a mission timer and a global, shows the
// mission's first text and forces a trigger whose line comes later; the global makes the first
// trigger of a looping chain set a local and clear it again; when the enemy's base is gone its
// production begins and the chain's second trigger brings the victory. The mission is lost when
// the timer runs out first, or when the player has nothing left. A unit entering the zone cell
// creates the strike team; the first tagged building destroyed forms the enemy's reserve; on the
// second side the loss of the civilian hamlet readies the victory as the enemy's base does; a
// trigger of the hardest level only never fires.
std::string first_mission_map(int side) {
  const std::string player = side == 0 ? "Americans" : "Russians";
  const std::string enemy = side == 0 ? "Russians" : "Americans";
  const int player_index = campaign_country_index(player);
  const int enemy_index = campaign_country_index(enemy);
  const std::string tag = side == 0 ? "DIZ" : "VUV";
  std::string t = default_map(tag + " First Mission");
  // The map's own size and playable area stand; the camera starts over the home between the
  // player's force and the enemy's outpost.
  t += "\n[Basic]\nName=" + tag + " First Mission\nPlayer=" + player + "\nBriefing=Brief:" + tag +
       "01\nHomeCell=" + std::to_string(kFirstMissionHome) + "\n" + chain_movie_lines(tag);
  t += "[Waypoints]\n" + std::to_string(kFirstMissionHome) + "=" +
       std::to_string(kFirstMissionHomeCell.y * 1000 + kFirstMissionHomeCell.x) + "\n";
  t += campaign_first_mission_houses(side, player, enemy);
  // A country of the map's own, with a parent, a rule section and list additions.
  t += "[Countries]\n50=" + tag + "Rebels\n[" + tag + "Rebels]\nParentCountry=" + enemy + "\n";
  t += "[E1]\nStrength=140\n[InfantryTypes]\n0=E1\n1=" + tag + "SPY\n[" + tag + "SPY]\nStrength=80\n";
  // Objects: the long form and the short one (an old map's lines stop after the tag). The
  // enemy's outpost is two worn power plants and a wrecked tank a short drive from the player's
  // tank and soldier; its aircraft stands guard far off.
  const auto cell = [](const FirstMissionCell& c) { return std::to_string(c.x) + "," + std::to_string(c.y); };
  // The outpost's and the hamlet's buildings carry a tag: the first of them destroyed forms the
  // enemy's reserve.
  t += "[Structures]\n0=" + enemy + ",GAPOWR,16," + cell(kFirstMissionEnemyBase[0]) +
       ",0,G12,0,0,1,0,0,None,None,None,0,0\n"
       "1=" + enemy + ",GAPOWR,12," + cell(kFirstMissionEnemyBase[1]) + ",0,G12\n";
  if (side == 1)
    for (int k = 0; k < 2; ++k)
      t += std::to_string(2 + k) + "=" + kFirstMissionCivilianHouse + ",CAWA2,256," + cell(kFirstMissionHamlet[k]) +
           ",0,G12,0,0,1,0,0,None,None,None,0,0\n";
  t += "[Units]\n0=" + player + ",MTNK,256," + cell(kFirstMissionPlayerTank) + ",64,Guard,None,0,-1,0,-1,0,0\n"
       "1=" + enemy + ",HTNK,16," + cell(kFirstMissionEnemyTank) + ",0,Area Guard,G06\n";
  t += "[Infantry]\n0=" + player + ",E1,256," + cell(kFirstMissionPlayerSoldier) + ",2,Guard,64,None,0,-1,0,0,0\n";
  t += "[Aircraft]\n0=" + enemy + ",ORCA,256,70,60,96,Guard,None,0,-1,0,0\n";
  // Teams, their script and task force.
  t += "[ScriptTypes]\n0=S1\n[S1]\nName=Strike path\n0=3,0\n1=0,2\n";
  t += "[TaskForces]\n0=TF1\n[TF1]\nName=Tanks\n0=2,MTNK\nGroup=-1\n";
  t += "[TeamTypes]\n0=StrikeA\n[StrikeA]\nName=Strike\nHouse=" + player +
       "\nScript=S1\nTaskForce=TF1\nTag=TeamTag\nMax=1\nPriority=5\nWaypoint=B\n";
  // T04 is forced by the opening before its own line; T02 and T03 link to each other.
  t += "[Triggers]\n"
       "T01=" + player + ",<none>,Opening,0,1,1,1,0\n"
       "T02=" + player + ",T03,Loop One,0,1,1,1,0\n"
       "T03=" + player + ",T02,Loop Two,0,1,1,1,0\n"
       "T05=" + player + ",<none>,Victory,0,1,1,1,0\n"
       "T06=" + enemy + ",<none>,Enemy base gone,0,1,1,1,0\n"
       "T07=" + player + ",<none>,Zone,0,1,1,1,0\n"
       "T04=" + player + ",<none>,Later,0,1,1,1,0\n"
       "T08=" + player + ",<none>,Hard only,0,0,0,1,0\n"
       "T09=" + player + ",<none>,Out of time,0,1,1,1,0\n"
       "T10=" + player + ",<none>,Force lost,0,1,1,1,0\n";
  if (side == 1) t += "T11=" + player + ",<none>,Hamlet gone,0,1,1,1,0\n";
  t += "T12=" + enemy + ",<none>,Outpost struck,0,1,1,1,0\n";
  t += "[Events]\n"
       "T01=1,13,0,2\n"
       "T02=1,27,0,1\n"
       "T03=1,36,0,4\n"
       "T04=1,13,0,9999\n"
       "T05=1,36,0,3\n"
       "T06=1,10,0," + std::to_string(enemy_index) + "\n"
       "T07=1,1,0,-1\n"
       "T08=1,13,0,1\n"
       "T09=1,14,0,0\n"
       "T10=1,11,0," + std::to_string(player_index) + "\n";
  if (side == 1) t += "T11=1,10,0," + std::to_string(campaign_country_index("Civilian")) + "\n";
  t += "T12=1,7,0,0\n";
  t += "[Actions]\n"
       "T01=4,27,0," + std::to_string(kFirstMissionSeconds) +
       ",0,0,0,0,A,28,0,1,0,0,0,0,A,11,4,Txt:Intro,0,0,0,0,A,22,2,T04,0,0,0,0,A\n"
       "T04=2,56,0,5,0,0,0,0,A,21,4,Speech01,0,0,0,0,A\n"
       "T02=2,56,0,2,0,0,0,0,A,29,0,1,0,0,0,0,A\n"
       "T03=2,56,0,3,0,0,0,0,A,57,0,4,0,0,0,0,A\n"
       "T05=2,1,0," + std::to_string(player_index) + ",0,0,0,0,A,19,4,WinSound,0,0,0,0,A\n"
       "T06=2,3,0," + std::to_string(enemy_index) + ",0,0,0,0,A,56,0,4,0,0,0,0,A\n"
       "T07=1,4,1,StrikeA,0,0,0,0,B\n"
       "T08=1,2,0," + std::to_string(player_index) + ",0,0,0,0,A\n"
       "T09=1,2,0," + std::to_string(player_index) + ",0,0,0,0,A\n"
       "T10=1,2,0," + std::to_string(player_index) + ",0,0,0,0,A\n";
  // With the hamlet gone the victory is ready as with the enemy's base.
  if (side == 1) t += "T11=1,56,0,4,0,0,0,0,A\n";
  t += "T12=1,4,1,Reserve,0,0,0,0,A\n";
  t += "[Tags]\nG01=0,Opening,T01\nG02=2,Loop,T02\nG04=2,Later,T04\nG05=0,Victory,T05\nG06=0,Enemy,T06\n"
       "G07=0,Zone,T07\nG08=0,Hard,T08\nG09=0,Out of time,T09\nG10=0,Force lost,T10\n";
  if (side == 1) t += "G11=0,Hamlet,T11\n";
  t += "G12=0,Outpost,T12\n";
  t += "[CellTags]\n" + std::to_string(kZoneCellY * 1000 + kZoneCellX) + "=G07\n";
  t += "[VariableNames]\n0=Intro seen,1\n3=Victory ready,0\n";
  t += campaign_team_sections(side);
  return t;
}

// The training ground: the player's tank and soldier by the home the camera starts over, and two
// worn target buildings of the enemy a short drive away. Destroying both wins; losing the force
// loses. It is played once: no mission follows it.
std::string training_mission_map() {
  const std::string player = "Americans", enemy = "Russians";
  const std::string p = std::to_string(campaign_country_index(player));
  const std::string e = std::to_string(campaign_country_index(enemy));
  const auto cell = [](const FirstMissionCell& c) { return std::to_string(c.x) + "," + std::to_string(c.y); };
  std::string t = default_map("Training Grounds");
  t += "\n[Basic]\nName=Training Grounds\nPlayer=" + player + "\nBriefing=Brief:TRN01\nOneTimeOnly=yes\nHomeCell=" +
       std::to_string(kTrainingHome) + "\n";
  t += "[Waypoints]\n" + std::to_string(kTrainingHome) + "=" +
       std::to_string(kTrainingHomeCell.y * 1000 + kTrainingHomeCell.x) + "\n";
  t += campaign_first_mission_houses(0, player, enemy);
  t += "[Structures]\n";
  for (int k = 0; k < 2; ++k)
    t += std::to_string(k) + "=" + enemy + ",GAPOWR,12," + cell(kTrainingTargets[k]) + ",0,None,0,0,1,0,0,None,None,None,0,0\n";
  t += "[Units]\n0=" + player + ",MTNK,256," + cell(kFirstMissionPlayerTank) + ",64,Guard,None,0,-1,0,-1,0,0\n";
  t += "[Infantry]\n0=" + player + ",E1,256," + cell(kFirstMissionPlayerSoldier) + ",2,Guard,64,None,0,-1,0,0,0\n";
  t += "[Triggers]\nT01=" + player + ",<none>,Welcome,0,1,1,1,0\nT02=" + player + ",<none>,Targets gone,0,1,1,1,0\n"
       "T03=" + player + ",<none>,Force lost,0,1,1,1,0\n";
  t += "[Events]\nT01=1,13,0,1\nT02=1,10,0," + e + "\nT03=1,11,0," + p + "\n";
  t += "[Actions]\nT01=1,11,4,Txt:Training,0,0,0,0,A\nT02=1,1,0," + p + ",0,0,0,0,A\nT03=1,2,0," + p + ",0,0,0,0,A\n";
  t += "[Tags]\nG01=0,Welcome,T01\nG02=0,Targets gone,T02\nG03=0,Force lost,T03\n";
  return t;
}

}  // namespace qv7gamedata
