/*
 * Builds three matching pieces of test data in memory: the text of a map, the rules for the types
 * it places, and the sprites those types are drawn with. The pieces are joined only by name, so a
 * type such as TREE01 must be spelled alike in the map and the rules, and its sprite file carries
 * the same name in lower case. The walls are the exception: the map stores them as numbers looked
 * up in the shared overlay table, and their rules are not among the sections written here.
 */
#include "tests/gamedata/dressing_map.h"

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"
#include "tests/gamedata/canvas.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace qv7gamedata {

namespace {

// An overlay's number is its position in overlays(), so reordering that table changes the numbers
// written to the map. A name the table lacks gives -1.
int dressing_overlay_id(const std::string& name) {
  int n = 0;
  for (const OverlayDef& o : overlays()) {
    if (o.id == name) return n;
    ++n;
  }
  return -1;
}

// Frames of a sprite followed by their shadows.
std::vector<uint8_t> dressing_with_shadows(const std::vector<Canvas>& frames) {
  // Shadows fill the second half in the same order: with four tree frames, frame 1 has its shadow
  // at 5. The loop reads the original list because appending to the list being walked would
  // invalidate its iterators.
  std::vector<Canvas> all = frames;
  for (const Canvas& c : frames) all.push_back(c.silhouette(kShadow));
  return shp_of(all);
}

}  // namespace

std::string dressing_map() {
  qv7fixtures::MapContent m = temperate_map(kDressingMapSize);
  qv7assets::for_each_diamond_cell(kDressingMapSize, kDressingMapSize, [&](int32_t x, int32_t y) {
    const bool fountain = x == kDressingFountainX && y == kDressingFountainY;
    // The last value splits the map at x = 16: the walls and the lamp at x = 20 stand on cells
    // with 2, the fountain at x = 11 and the first tree at x = 14 on cells with 0.
    m.cells.push_back({x, y, fountain ? kTileFountain : kTileClear, 0, uint8_t(x >= 16 ? 2 : 0)});
  });
  const int stone = dressing_overlay_id("STONEWALL"), timber = dressing_overlay_id("TIMBERFENCE");
  // Three stone pieces and one timber piece form an unbroken row, so the two kinds of wall meet
  // between x = 18 and 19.
  for (int x = 16; x <= 18; ++x) put_overlay(m, x, 16, stone);
  put_overlay(m, 19, 16, timber);
  m.waypoints.emplace_back("0", std::to_string(14 * 1000 + 14));
  m.extra = "\n[Lighting]\nAmbient=0.85\nRed=1.1\nGreen=1\nBlue=0.9\nGround=0\nLevel=0.03\n";
  // Terrain keys pack a cell as y * 1000 + x, so the first tree at x = 14, y = 13 is written as
  // 13014.
  m.extra += "\n[Terrain]\n" + std::to_string(kDressingTreeY * 1000 + kDressingTreeX) + "=TREE01\n";
  m.extra += std::to_string(15 * 1000 + 16) + "=TREE01\n" + std::to_string(12 * 1000 + 20) + "=MINE01\n";
  m.extra += "\n[Smudge]\n0=CR1,15,14,0\n1=SC1,16,14,0\n";
  m.extra += "\n[Structures]\n0=Neutral,LAMPPOST,256," + std::to_string(kDressingLampX) + "," +
             std::to_string(kDressingLampY) + ",0,None,0,0,1,0,0,None,None,None,0,0\n";
  m.extra += "\n[Basic]\nName=Dressing\n";
  return qv7fixtures::write_map(m);
}

// CRBIG, two cells by two, is declared only here: the map places none and no sprite is drawn for
// it.
std::string dressing_rules_ini() {
  return "[TerrainTypes]\n0=TREE01\n1=MINE01\n\n"
         "[TREE01]\nIsAnimated=yes\nAnimationRate=4\nAnimationProbability=0.02\n\n"
         "[MINE01]\nSpawnsVeviziri=yes\n\n"
         "[SmudgeTypes]\n1=CR1\n2=SC1\n3=CRBIG\n\n"
         "[CR1]\nCrater=yes\n\n[SC1]\nBurn=yes\n\n[CRBIG]\nCrater=yes\nWidth=2\nHeight=2\n\n"
         "[LAMPPOST]\nLightIntensity=0.6\nLightVisibility=1800\nLightRedTint=1.3\nLightBlueTint=0.8\n";
}

std::vector<NamedFile> dressing_sprites() {
  std::vector<Canvas> tree;
  for (int i = 0; i < 4; ++i) {
    Canvas c(kCellW, 60);
    c.fill_rect(28, 34, 4, 18, shade(kTan, 5));
    // The crown widens and brightens with each frame and rises one pixel on odd ones, so the four
    // frames all differ.
    c.fill_ellipse(30, 24 - (i % 2), 12 + i, 14, shade(kPine, 8 + i));
    tree.push_back(c);
  }
  Canvas mine(kCellW, 40);
  mine.iso_block(30, 26, 12, 6, 8, shade(kRock, 5), shade(kRock, 8), shade(kOre, 12));
  Canvas crater(kCellW, kCellH), scorch(kCellW, kCellH);
  crater.fill_diamond(30, 15, 16, 8, shade(kDirt, 3));
  scorch.fill_diamond(30, 15, 18, 9, shade(kGrey, 2));
  Canvas lamp(kCellW, 70);
  lamp.fill_rect(28, 20, 4, 42, shade(kSteel, 6));
  lamp.fill_ellipse(30, 18, 6, 5, shade(kLight, 15));
  // Walls: sixteen connection frames for each of two damage stages.
  std::vector<Canvas> stone, timber;
  for (int i = 0; i < 32; ++i) {
    Canvas w(kCellW, 40), f(kCellW, 40);
    // i / 16 is 0 for frames 0 to 15 and 1 for 16 to 31, so stone drops from 10 to 6 and timber
    // from 6 to 4 in the damaged stage. Frames within one stage look the same.
    w.iso_block(30, 26, 14, 7, 10 - (i / 16) * 4, shade(kRock, 6), shade(kRock, 9), shade(kRock, 12));
    f.iso_block(30, 26, 14, 7, 6 - (i / 16) * 2, shade(kTan, 5), shade(kTan, 8), shade(kTan, 11));
    stone.push_back(w);
    timber.push_back(f);
  }
  return {{"tree01.tem", dressing_with_shadows(tree)},
          {"stonewall.tem", shp_of(stone)},
          {"timberfence.tem", shp_of(timber)},
          {"mine01.tem", dressing_with_shadows({mine})},
          {"cr1.tem", shp_of({crater})},
          {"sc1.tem", shp_of({scorch})},
          {"lamppost.tem", dressing_with_shadows({lamp})}};
}

}  // namespace qv7gamedata
