#pragma once
// The civilian map of the multiplayer archive: the eight-player fields with the map's own
// neutral and civilian units on them (a sleeping tank, an elite guard on area duty, harmless
// townsfolk, a skiff on the lake, a gunship), beside lines a skirmish must leave out: a player
// house's tank, a type no rules name and a skiff stranded far from any water.
#include <string>

namespace qv7gamedata {

inline constexpr const char* kCivilMapName = "civfield.map";

struct CivilMapUnit {
  const char* section;
  const char* owner;
  const char* type;
  int strength, x, y, facing;
  const char* mission;
  int veterancy;
  int subcell;  // infantry only
};

// In section order ([Units], [Infantry], [Aircraft]) and, within one, in line order.
inline constexpr CivilMapUnit kCivilMapUnits[] = {
    {"Units", "Neutral", "MTNK", 128, 52, 58, 64, "Sleep", 100, 0},
    {"Units", "Civilian", "MTNK", 256, 54, 58, 0, "Area Guard", 200, 0},
    {"Units", "Americans", "MTNK", 256, 56, 58, 0, "Guard", 0, 0},
    {"Units", "Neutral", "NOSUCH", 256, 58, 58, 0, "Guard", 0, 0},
    {"Units", "Special", "DEST", 256, 64, 64, 96, "Guard", 0, 0},
    {"Units", "Neutral", "DEST", 256, 20, 64, 0, "Guard", 0, 0},
    {"Infantry", "Civilian", "CIV1", 256, 52, 60, 160, "Harmless", 0, 3},
    {"Infantry", "Civilian", "CIV1", 256, 52, 60, 0, "Harmless", 0, 3},
    {"Aircraft", "Neutral", "ORCA", 256, 60, 50, 32, "Guard", 0, 0},
};

std::string civil_map();

}  // namespace qv7gamedata
