#include "tests/gamedata/trigger_demo_map.h"

#include <span>
#include <string>

#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

// The map's objects go to the two fighting houses only: a skirmish on this map leaves the units
// of player houses to the players. Everything stands in the quiet north, far from the starts.
std::string trigger_map_cell(TriggerMapCell c) { return std::to_string(c.x) + "," + std::to_string(c.y); }

std::string trigger_map_waypoint(int n, TriggerMapCell c) {
  return std::to_string(n) + "=" + std::to_string(c.y * 1000 + c.x) + "\n";
}

// The rules' building type index of a type: its place in [BuildingTypes].
int trigger_map_building_index(std::string_view id) {
  int n = 0;
  for (const TypeDef& t : types()) {
    if (t.kind != Kind::Building) continue;
    if (t.id == id) return n;
    ++n;
  }
  return -1;
}

}  // namespace

std::string trigger_demo_map() {
  const std::string diz = kTriggerMapHouses[0], vuv = kTriggerMapHouses[1], town = kTriggerMapHouses[2];
  std::string t = demo_map("Four Corners");
  // Waypoints from 8 on: the starts keep 0 to 7.
  t += "\n[Waypoints]\n" + trigger_map_waypoint(8, kTriggerMapReinforce) + trigger_map_waypoint(9, kTriggerMapReveal) +
       trigger_map_waypoint(10, kTriggerMapDizBuild) + trigger_map_waypoint(11, kTriggerMapVuvBuild);
  // Three houses of their own names; the first one's allies name the third.
  t += "\n[Houses]\n0=" + diz + "\n1=" + vuv + "\n2=" + town + "\n";
  t += "[" + diz + "]\nCountry=Americans\nAllies=" + diz + "," + town + "\nCredits=0\n";
  t += "[" + vuv + "]\nCountry=Russians\nAllies=" + vuv + "\nCredits=0\n";
  t += "[" + town + "]\nCountry=Civilian\nAllies=" + town + "\n";
  t += "[Americans]\nSide=" + std::string(sides()[0].key) + "\n[Russians]\nSide=" + std::string(sides()[1].key) +
       "\n[Civilian]\nSide=Civilian\n";
  // A plant at half health; the same plant on its cells (blocked); a type no rules know; a line
  // cut after its x.
  t += "\n[Structures]\n0=" + diz + ",GAPOWR,128," + trigger_map_cell(kTriggerMapPlant) +
       ",0,None,0,0,1,0,0,None,None,None,0,0\n"
       "1=" + vuv + ",GAPOWR,256," + std::to_string(kTriggerMapPlant.x + 1) + "," +
       std::to_string(kTriggerMapPlant.y + 1) + ",0,None,0,0,1,0,0,None,None,None,0,0\n"
       "2=" + diz + ",NOSUCHTYPE,256,50,34,0,None,0,0,1,0,0,None,None,None,0,0\n"
       "3=" + diz + ",GAPOWR,256," + std::to_string(kTriggerMapPlant.x - 6) + "\n";
  t += "\n[Units]\n0=" + diz + ",MTNK,256," + trigger_map_cell(kTriggerMapTank) + ",64,Guard,None,0,-1,0,-1,0,0\n";
  t += "\n[Infantry]\n0=" + vuv + ",E1,256," + trigger_map_cell(kTriggerMapSoldier) + ",2,Guard,64,None,0,-1,0,0,0\n";
  // The reinforcement: two soldiers of the first house at waypoint I (8).
  t += "\n[TaskForces]\n0=TFTRIG\n[TFTRIG]\nName=Trigger squad\n0=2,E1\nGroup=-1\n";
  t += "[TeamTypes]\n0=TTTRIG\n[TTTRIG]\nName=Trigger team\nHouse=Americans\nTaskForce=TFTRIG\nWaypoint=I\nMax=1\n";
  // Before frame 900: the opening (logic loop, 2 s in) brings the team, reveals around waypoint
  // 9, sets local 1 and shows a text; local 1 raises the first building (a variable-driven fire);
  // the second house's credit check fires in the house loop. After frame 900: the late trigger
  // (logic loop) sets local 2 and builds the second house a plant; local 2 reveals again; the
  // plant fires the second house's loop. A zone trigger waits on its cell and never fires.
  const std::string plant = std::to_string(trigger_map_building_index("GAPOWR"));
  t += "\n[Triggers]\n"
       "TR1=Americans,<none>,Opening,0,1,1,1,0\n"
       "TR2=Americans,<none>,Build on local,0,1,1,1,0\n"
       "TR3=Russians,<none>,Credit check,0,1,1,1,0\n"
       "TR4=Russians,<none>,Late,0,1,1,1,0\n"
       "TR5=Americans,<none>,Reveal on local,0,1,1,1,0\n"
       "TR6=Russians,<none>,Plant stands,0,1,1,1,0\n"
       "TR7=Americans,<none>,Zone,0,1,1,1,0\n";
  t += "[Events]\n"
       "TR1=1,13,0,2\n"
       "TR2=1,36,0,1\n"
       "TR3=1,12,0,0\n"
       "TR4=1,13,0," + std::to_string(kTriggerMapLateSeconds) + "\n"
       "TR5=1,36,0,2\n"
       "TR6=1,32,0," + plant + "\n"
       "TR7=1,24,0,-1\n";
  t += "[Actions]\n"
       "TR1=4,7,1,TTTRIG,0,0,0,0,A,17,0,9,0,0,0,0,A,56,0,1,0,0,0,0,A,11,4,Txt:Trig,0,0,0,0,A\n"
       "TR2=1,125,4,GAPOWR,0,0,0,0,K\n"
       "TR3=1,131,0,0,0,0,0,0,A\n"
       "TR4=2,56,0,2,0,0,0,0,A,125,4,GAPOWR,0,0,0,0,L\n"
       "TR5=2,17,0,8,0,0,0,0,A,30,0,0,0,0,0,0,A\n"
       "TR6=1,4,1,TTTRIG,0,0,0,0,A\n"
       "TR7=1,16,0,0,0,0,0,0,A\n";
  t += "[Tags]\nTG1=0,Opening,TR1\nTG2=0,Build,TR2\nTG3=0,Credits,TR3\nTG4=0,Late,TR4\nTG5=0,Reveal,TR5\n"
       "TG6=0,Plant,TR6\nTG7=0,Zone,TR7\n";
  t += "[CellTags]\n" + std::to_string(kTriggerMapReveal.y * 1000 + kTriggerMapReveal.x) + "=TG7\n";
  return t;
}

}  // namespace qv7gamedata
