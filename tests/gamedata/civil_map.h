#pragma once
// The civilian map of the multiplayer archive: the eight-player fields with the map's own
// neutral and civilian units on them (a sleeping tank, an elite guard on area duty, harmless
// townsfolk, a skiff on the lake, a gunship), beside lines a skirmish must leave out: a player
// house's tank, a type no rules name and a skiff stranded far from any water. Its structures
// are of types the building tables lack: two granges (one battered), a bridge hut, a third
// grange on the first one's ground and a workshop the World has no use for.
#include <string>
#include <vector>

#include "assets/pal.h"
#include "tests/gamedata/sprites.h"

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

struct CivilMapStructure {
  const char* owner;
  const char* type;
  int strength, x, y;
};

// In line order.
inline constexpr CivilMapStructure kCivilMapStructures[] = {
    {"Neutral", "CVGRANGE", 128, 69, 47},  {"Civilian", "CABHUT", 256, 77, 54},
    {"Neutral", "CVGRANGE", 256, 70, 52},  {"Neutral", "CVGRANGE", 256, 70, 48},
    {"Neutral", "CAWORK", 256, 65, 52},
};

// The grange's own palette, as its art names it ("grange"), for the temperate theater.
inline constexpr const char* kGrangePaletteFile = "grangetem.pal";

std::string civil_map();
// The palette the grange's art names: the game palette with its tan ramp turned golden.
qv7assets::Palette grange_palette();
// The files the civilian map's structures need beside the roster's: the grange's palette.
std::vector<NamedFile> civil_map_files();

}  // namespace qv7gamedata
