/*
 * Writes the header's unit and structure tables out as INI sections behind the eight-player map's
 * text, and derives the grange's palette file from the game palette. Row order in the tables
 * becomes line order in the map.
 */
#include "tests/gamedata/civil_map.h"

#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

std::string civil_map() {
  std::string sections[3];
  int lines[3] = {0, 0, 0};
  for (const CivilMapUnit& u : kCivilMapUnits) {
    const std::string s = u.section;
    // A section name other than the first two falls to slot 2, which is written out under
    // [Aircraft].
    const int k = s == "Units" ? 0 : s == "Infantry" ? 1 : 2;
    std::string line = std::to_string(lines[k]++) + "=" + u.owner + "," + u.type + "," + std::to_string(u.strength) +
                       "," + std::to_string(u.x) + "," + std::to_string(u.y) + ",";
    const std::string vet = std::to_string(u.veterancy);
    // Infantry puts subcell and mission ahead of the facing, the rest put facing first: the first
    // tank reads 0=Neutral,MTNK,128,52,58,64,Sleep,None,100,-1,0,0,0.
    if (k == 1)
      line += std::to_string(u.subcell) + "," + u.mission + "," + std::to_string(u.facing) + ",None," + vet +
              ",-1,0,0,0";
    else
      line += std::to_string(u.facing) + "," + u.mission + ",None," + vet + ",-1,0,0,0";
    sections[k] += line + "\n";
  }
  std::string structures;
  int n = 0;
  for (const CivilMapStructure& s : kCivilMapStructures)
    structures += std::to_string(n++) + "=" + s.owner + "," + s.type + "," + std::to_string(s.strength) + "," +
                  std::to_string(s.x) + "," + std::to_string(s.y) + ",0,None,0,0,1,0,0,None,None,None,0,0\n";
  return eight_map() + "\n[Units]\n" + sections[0] + "\n[Infantry]\n" + sections[1] + "\n[Aircraft]\n" +
         sections[2] + "\n[Structures]\n" + structures;
}

qv7assets::Palette grange_palette() {
  qv7assets::Palette pal = game_palette();
  for (int i = 0; i < 16; ++i) {
    qv7assets::Palette::Color& c = pal[shade(kTan, i)];
    // The last shade, i = 15, comes to 245, 195, 38, so no channel overflows its byte.
    c.r = uint8_t(80 + i * 11);
    c.g = uint8_t(60 + i * 9);
    c.b = uint8_t(8 + i * 2);
  }
  return pal;
}

std::vector<NamedFile> civil_map_files() { return {{kGrangePaletteFile, palette_file(grange_palette())}}; }

}  // namespace qv7gamedata
