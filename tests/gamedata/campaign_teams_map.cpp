/*
 * Writes the ini text that adds the enemy's extra teams to a side's first mission. The text is put
 * together in one string: the mind controller with its weapon, then the script, the task forces
 * and the team types that name them. A team refers to its script and task force by section name,
 * so these must be renamed together.
 */
#include "tests/gamedata/campaign_teams_map.h"

namespace qv7gamedata {

std::string campaign_mind_controller_sections(int side) {
  const std::string mind = kCampaignMindControllers[side];
  // A one-unit mind beam: its warhead takes the target over.
  return "[" + mind +
         "]\nName=Mind Caller\nImage=E1\nStrength=100\nCost=1200\nPrimary=MindBeam\n"
         "[MindBeam]\nDamage=1\nROF=60\nRange=6\nWarhead=MindWave\n[MindWave]\nMindControl=yes\n";
}

std::string campaign_team_sections(int side) {
  const std::string enemy = side == 0 ? "Russians" : "Americans";
  std::string t = "[InfantryTypes]\n2=" + std::string(kCampaignMindControllers[side]) + "\n" +
                  campaign_mind_controller_sections(side);
  t += "[ScriptTypes]\n1=S2\n[S2]\nName=Hold\n0=5,30\n";
  t += "[TaskForces]\n1=TF2\n2=TF3\n3=TF4\n4=TF5\n"
       "[TF2]\nName=Reserve squad\n0=3,E1\n"
       "[TF3]\nName=Airborne squad\n0=4,E1\n"
       "[TF4]\nName=Carried squad\n0=1,HTK\n1=2,E1\n"
       "[TF5]\nName=Landing party\n0=1," + std::string(kCampaignRafts[side]) + "\n1=2,E1\n";
  t += "[TeamTypes]\n1=Reserve\n2=Airdrop\n3=Convoy\n4=Flotilla\n";
  // Appends one team section to `t`, with the id as both section and name. `extra` has to end its
  // own lines, since the next section follows directly.
  const auto team = [&](const char* id, const char* force, const char* waypoint, const char* extra) {
    t += "[" + std::string(id) + "]\nName=" + id + "\nHouse=" + enemy + "\nScript=S2\nTaskForce=" + force +
         "\nWaypoint=" + waypoint + "\nPriority=3\n" + extra;
  };
  team("Reserve", "TF2", "C", "Reinforce=yes\n");
  team("Airdrop", "TF3", "D", "Droppod=yes\n");
  team("Convoy", "TF4", "E", "Full=yes\nVeteranLevel=2\n");
  team("Flotilla", "TF5", "F", "Full=yes\n");
  return t;
}

}  // namespace qv7gamedata
