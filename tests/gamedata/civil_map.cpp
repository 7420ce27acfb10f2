#include "tests/gamedata/civil_map.h"

#include "tests/gamedata/eight_map.h"

namespace qv7gamedata {

std::string civil_map() {
  std::string sections[3];
  int lines[3] = {0, 0, 0};
  for (const CivilMapUnit& u : kCivilMapUnits) {
    const std::string s = u.section;
    const int k = s == "Units" ? 0 : s == "Infantry" ? 1 : 2;
    std::string line = std::to_string(lines[k]++) + "=" + u.owner + "," + u.type + "," + std::to_string(u.strength) +
                       "," + std::to_string(u.x) + "," + std::to_string(u.y) + ",";
    const std::string vet = std::to_string(u.veterancy);
    if (k == 1)
      line += std::to_string(u.subcell) + "," + u.mission + "," + std::to_string(u.facing) + ",None," + vet +
              ",-1,0,0,0";
    else
      line += std::to_string(u.facing) + "," + u.mission + ",None," + vet + ",-1,0,0,0";
    sections[k] += line + "\n";
  }
  return eight_map() + "\n[Units]\n" + sections[0] + "\n[Infantry]\n" + sections[1] + "\n[Aircraft]\n" +
         sections[2];
}

}  // namespace qv7gamedata
