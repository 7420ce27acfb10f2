#include "tests/gamedata/terrain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "assets/map.h"
#include "tests/fixtures/map_writer.h"
#include "tests/fixtures/tmp_writer.h"
#include "tests/gamedata/campaign_chain.h"
#include "tests/gamedata/campaign_files.h"
#include "tests/gamedata/canvas.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"

namespace qv7gamedata {

namespace {

// Terrain type bytes of the template headers: the land type a cell of the tile has.
constexpr uint8_t kTerrainClear = 0;
constexpr uint8_t kTerrainRock = 7;
constexpr uint8_t kTerrainWater = 9;
constexpr uint8_t kTerrainBeach = 10;
constexpr uint8_t kTerrainRoad = 11;
constexpr uint8_t kTerrainRough = 14;

struct TileSet {
  const char* set_name;
  const char* file;
  int tiles;
  const char* general_key;  // the [General] key that gives the set its kind, or null
  const char* anim = nullptr;  // the animation drawn on its tile, or null
};
// In tile-number order; the first tile of set n is the sum of the counts before it.
constexpr TileSet kTileSets[] = {
    {"Clear", "clear", 1, nullptr},      {"Rough ground", "rough", 1, "RoughTile"},
    {"Water", "water", 1, "WaterSet"},   {"Cliffs", "cliff", 1, "CliffSet"},
    {"Ramps", "ramp", 4, nullptr},       {"Roads", "road", 2, "PavedRoads"},
    {"Shore", "shore", 1, "ShorePieces"},        {"Fountains", "fount", 1, nullptr, "FOUNTAIN"},
};

// A template of one cell: the diamond filled by `paint`, with the given header bytes.
template <typename Paint>
std::vector<uint8_t> one_cell(uint8_t terrain, uint8_t ramp, Ramp radar, Paint paint, bool cliff_face = false) {
  qv7fixtures::TmpSource src;
  src.cols = 1;
  src.rows = 1;
  qv7fixtures::TmpCellSource cell;
  cell.header.terrain_type = terrain;
  cell.header.ramp_type = ramp;
  const qv7assets::Palette pal = terrain_palette();
  const auto& rc = pal[shade(radar, 9)];
  const uint8_t rgb[3] = {rc.r, rc.g, rc.b};
  for (int k = 0; k < 3; ++k) cell.header.radar_left[k] = cell.header.radar_right[k] = rgb[k];
  Canvas c(kCellW, kCellH);
  for (int y = 0; y < kCellH; ++y)
    for (int x = 0; x < kCellW; ++x) c.dot(x, y, paint(x, y));
  cell.image = c.px;
  if (cliff_face) {
    // The rock face that rises above the cell.
    cell.header.extra_x = 0;
    cell.header.extra_y = -30;
    cell.header.extra_width = kCellW;
    cell.header.extra_height = 30;
    Canvas face(kCellW, 30);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < kCellW; ++x) face.dot(x, y, shade(kRock, 4 + (x * 7 + y * 3) % 8));
    cell.extra = face.px;
  }
  src.cells.push_back(std::move(cell));
  return qv7fixtures::make_tmp(src);
}

// Speckled ground of one ramp: a deterministic pattern from the pixel position.
auto ground(Ramp r, int base, int spread) {
  return [=](int x, int y) { return shade(r, base + (x * 13 + y * 29 + (x * y) % 7) % spread); };
}

}  // namespace

std::string theater_ini() {
  std::string out = "; Tilesets of the temperate theater of the synthetic test game.\n[General]\n";
  for (int set = 0; set < int(std::size(kTileSets)); ++set)
    if (kTileSets[set].general_key) out += std::string(kTileSets[set].general_key) + "=" + std::to_string(set) + "\n";
  out += "RampBase=4\n\n";
  for (int set = 0; set < int(std::size(kTileSets)); ++set) {
    char section[32];
    std::snprintf(section, sizeof section, "[TileSet%04d]\n", set);
    out += section;
    out += "SetName=" + std::string(kTileSets[set].set_name) + "\n";
    out += "FileName=" + std::string(kTileSets[set].file) + "\n";
    out += "TilesInSet=" + std::to_string(kTileSets[set].tiles) + "\n";
    if (kTileSets[set].anim)
      out += "Tile01Anim=" + std::string(kTileSets[set].anim) + "\nTile01AttachesTo=0\nTile01YOffset=-6\n";
    out += "\n";
  }
  return out;
}

std::vector<NamedFile> theater_tiles() {
  std::vector<NamedFile> out;
  out.push_back({"clear01.tem", one_cell(kTerrainClear, 0, kGrass, ground(kGrass, 5, 5))});
  out.push_back({"rough01.tem", one_cell(kTerrainRough, 0, kDirt, ground(kDirt, 4, 7))});
  out.push_back({"water01.tem", one_cell(kTerrainWater, 0, kWater, ground(kWater, 6, 4))});
  out.push_back({"cliff01.tem", one_cell(kTerrainRock, 0, kRock, ground(kRock, 3, 8), true)});
  for (int r = 1; r <= 4; ++r) {
    char name[32];
    std::snprintf(name, sizeof name, "ramp%02d.tem", r);
    // Lit from the top left: slopes facing it are brighter.
    out.push_back({name, one_cell(kTerrainClear, uint8_t(r), kGrass, ground(kGrass, r <= 2 ? 8 : 3, 4))});
  }
  out.push_back({"road01.tem", one_cell(kTerrainRoad, 0, kGrey, [](int x, int y) {
                   return (x / 4 + y / 2) % 6 == 0 ? shade(kGrey, 11) : shade(kGrey, 6);
                 })});
  out.push_back({"road02.tem", one_cell(kTerrainRoad, 0, kGrey, [](int x, int y) {
                   return std::abs(x - 30) < 3 || std::abs(y - 15) < 2 ? shade(kGrey, 11) : shade(kGrey, 6);
                 })});
  out.push_back({"shore01.tem", one_cell(kTerrainBeach, 0, kHouse, ground(kHouse, 8, 5))});
  // A stone basin; its water plays as the tile's animation.
  out.push_back({"fount01.tem", one_cell(kTerrainClear, 0, kRock, [](int x, int y) {
                   const int dx = std::abs(x - 30), dy = std::abs(y - 15) * 2;
                   return dx + dy < 18 ? shade(kWater, 7) : dx + dy < 24 ? shade(kRock, 10) : shade(kGrass, 6);
                 })});
  return out;
}

qv7fixtures::MapContent temperate_map(int size) {
  qv7fixtures::MapContent m;
  m.width = size;
  m.height = size;
  m.theater = "TEMPERATE";
  constexpr size_t kGrid = qv7assets::MapFile::kGridSize;
  m.overlay.assign(kGrid * kGrid, qv7assets::MapFile::kNoOverlay);
  m.overlay_data.assign(kGrid * kGrid, 0);
  return m;
}

void put_overlay(qv7fixtures::MapContent& m, int x, int y, int id, int data) {
  const size_t i = size_t(y) * qv7assets::MapFile::kGridSize + size_t(x);
  m.overlay[i] = uint8_t(id);
  m.overlay_data[i] = uint8_t(data);
}

namespace {

// The demo map's lake, away from the river and the starts: a square of water big enough for a
// shipyard with open water all round it, behind a ring of shore.
constexpr int kLakeX = kDemoLake.x, kLakeY = kDemoLake.y, kLakeHalf = kDemoLakeHalf;

// The default map's ground; `lake` adds the demos' lake, `fords` crosses the river at two fords
// of rough ground in place of the bridge, `starts` keeps that many of the start positions.
qv7fixtures::MapContent default_map_content(const std::string& title, bool lake = false, int starts = 4,
                                            bool fords = false) {
  qv7fixtures::MapContent m = temperate_map(kMapSize);

  // x + y runs down the screen, x - y across it. The river crosses the map at x + y = 128;
  // the plateau fills the right corner (x - y >= 50) behind a line of cliffs.
  constexpr int kRiver = 128, kRiverHalf = 2, kPlateau = 50, kPlateauLevel = 4;
  constexpr int kBridgeY = 64;  // the bridge runs along x, three cells wide around this row
  qv7assets::for_each_diamond_cell(kMapSize, kMapSize, [&](int32_t x, int32_t y) {
    const int down = x + y, across = x - y;
    uint32_t tile = kTileClear;
    uint8_t level = 0;
    const int from_river = std::abs(down - kRiver);
    if (across >= kPlateau) {
      level = kPlateauLevel;
      tile = (x * 7 + y * 3) % 11 == 0 ? kTileRough : kTileClear;
    } else if (across >= kPlateau - kPlateauLevel && down >= 150 && down < 158) {
      // A stair of ramps up to the plateau, one level a step, breaking the cliff line.
      tile = kTileRampFirst + 1;
      level = uint8_t(across - (kPlateau - kPlateauLevel));
    } else if (across == kPlateau - 1) {
      tile = kTileCliff;
    } else if (lake && std::max(std::abs(x - kLakeX), std::abs(y - kLakeY)) <= kLakeHalf + 1) {
      tile = std::max(std::abs(x - kLakeX), std::abs(y - kLakeY)) <= kLakeHalf ? kTileWater : kTileShore;
    } else if (fords && from_river <= kRiverHalf + 1 && (std::abs(across + 24) <= 3 || std::abs(across - 20) <= 3)) {
      tile = kTileRough;
    } else if (from_river <= kRiverHalf) {
      tile = kTileWater;
    } else if (from_river == kRiverHalf + 1) {
      tile = kTileShore;
    } else if (across == 0 || across == 1) {
      tile = from_river == kRiverHalf + 2 ? kTileRoadCross : kTileRoad;
    } else if ((x * 5 + y * 11) % 23 == 0 || (std::abs(across + 20) < 4 && std::abs(down - 150) < 4)) {
      tile = kTileRough;
    }
    m.cells.push_back({x, y, tile, 0, level});
    // The bridge: intact spans over the water, ends on the shore cells.
    if (!fords && std::abs(y - kBridgeY) <= 1 && from_river <= kRiverHalf + 1 && across < kPlateau - 1) {
      const int piece = from_river == kRiverHalf + 1 ? (down < kRiver ? 18 : 20) : (x + y) % 6;
      put_overlay(m, x, y, kLowBridgeFirst + piece, 0);
    }
  });

  // An ore field near each start, denser towards its middle, its three cells nearest the start
  // gems.
  for (int s = 0; s < 4; ++s) {
    const int fx = kStarts[s].x + (s % 2 ? -6 : 6), fy = kStarts[s].y + 3;
    const int near_column = s % 2 ? 3 : -3;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const int d = std::abs(dx) + std::abs(dy);
        if (d > 4) continue;
        const bool gems = dx == near_column && std::abs(dy) <= 1;
        const int id = gems ? kGemFirst + (s * 3 + dy + 1) % kGemKinds : kOreFirst + (s + dx + 3) % kOreKinds;
        put_overlay(m, fx + dx, fy + dy, id, 11 - d * 2);
      }
  }
  // A stone wall across the road below the bridge, with a gap.
  for (int i = -4; i <= 4; ++i)
    if (i != 0) put_overlay(m, 90 + i, 90 - i, 0, 0);

  for (int s = 0; s < starts; ++s)
    m.waypoints.emplace_back(std::to_string(s), std::to_string(kStarts[s].y * 1000 + kStarts[s].x));
  m.extra = "\n[Header]\nNumberStartingPoints=" + std::to_string(starts) + "\n";
  for (int s = 0; s < starts; ++s)
    m.extra += "Waypoint" + std::to_string(s + 1) + "=" + std::to_string(kStarts[s].x) + "," + std::to_string(kStarts[s].y) + "\n";
  m.extra += "\n[Description]\nTitle=" + title + "\n";
  return m;
}

}  // namespace

std::string default_map(const std::string& title, int starts) {
  return qv7fixtures::write_map(default_map_content(title, false, starts));
}

std::string twin_ford_map(const std::string& title) {
  return qv7fixtures::write_map(default_map_content(title, false, 4, true));
}

std::string demo_map(const std::string& title) { return qv7fixtures::write_map(default_map_content(title, true)); }

namespace {

// The player's force at the mission's home, in view when the mission starts, and the script:
// a second in, the hold-out timer starts with the mission's text; the mission is won when the
// timer runs out and lost when the player has nothing left.
std::string campaign_map_force(int side, StartCell home) {
  const std::string player = side == 0 ? "Americans" : "Russians";
  const std::string enemy = side == 0 ? "Russians" : "Americans";
  const std::string p = std::to_string(campaign_country_index(player));
  const auto at = [&](int dx, int dy) { return std::to_string(home.x + dx) + "," + std::to_string(home.y + dy); };
  // The player's house and the enemy's, each of its country's side.
  std::string t = "\n[Houses]\n0=" + player + "\n1=" + enemy + "\n";
  for (int h = 0; h < 2; ++h) {
    const std::string& name = h == 0 ? player : enemy;
    t += "[" + name + "]\nCountry=" + name + "\nSide=" + std::string(sides()[std::size_t(h == 0 ? side : 1 - side)].key) +
         "\nAllies=" + name + "\nCredits=20\nIQ=0\n";
  }
  // Continues the map's own object sections: the player's force, and an enemy patrol standing
  // guard out of its sight, which overruns the force that attacks it.
  t += "\n[Units]\n2=" + player + ",MTNK,256," + at(1, 1) + ",64,Guard,None,0,-1,0,-1,0,0\n";
  for (int k = 0; k < 2; ++k)
    t += std::to_string(3 + k) + "=" + enemy + ",HTNK,256," + at(10 + k, -3 - k) + ",192,Guard,None,0,-1,0,-1,0,0\n";
  t += "\n[Infantry]\n1=" + player + ",E1,256," + at(2, 1) + ",2,Guard,64,None,0,-1,0,0,0\n";
  t += "\n[Triggers]\n"
       "M1=" + player + ",<none>,Hold out,0,1,1,1,0\n"
       "M2=" + player + ",<none>,Held,0,1,1,1,0\n"
       "M3=" + player + ",<none>,Overrun,0,1,1,1,0\n";
  t += "[Events]\nM1=1,13,0,1\nM2=1,14,0,0\nM3=1,11,0," + p + "\n";
  t += "[Actions]\n"
       "M1=2,27,0," + std::to_string(kCampaignHoldSeconds) + ",0,0,0,0,A,11,4,Txt:Hold,0,0,0,0,A\n"
       "M2=1,1,0," + p + ",0,0,0,0,A\n"
       "M3=1,2,0," + p + ",0,0,0,0,A\n";
  t += "[Tags]\nMG1=0,Hold out,M1\nMG2=0,Held,M2\nMG3=0,Overrun,M3\n";
  return t;
}

}  // namespace

std::string campaign_map(int side) {
  qv7fixtures::MapContent m = default_map_content(side == 0 ? "Crossing" : "Bridgehead");
  // The mission's home: a cell by the first start, away from the river.
  const StartCell home{kStarts[side].x + 2, kStarts[side].y - 2};
  m.waypoints.emplace_back(std::to_string(kCampaignHomeWaypoint), std::to_string(home.y * 1000 + home.x));
  const std::string tag = side == 0 ? "DIZ" : "VUV";
  m.extra += "\n[Basic]\nName=" + tag + " Crossing\nHomeCell=" + std::to_string(kCampaignHomeWaypoint) +
             "\nBriefing=Brief:" + tag + "01Map\nPlayer=" + (side == 0 ? "Americans" : "Russians") +
             "\nTheme=" + kCampaignThemes[side] + " ; the mission's own music\n" + chain_movie_lines(tag);
  m.extra += "\n[Map]\nLocalSize=" + std::string(kCampaignLocalSize) + "\n";
  // Map objects of every kind, owned by the neutral house and by a player house (the second
  // kind is for the campaign runtime, not for a skirmish on this map).
  m.extra += "\n[Structures]\n0=Neutral,GAPOWR,256,20,60,0,None,0,0,1,0,0,None,None,None,0,0\n";
  if (side == 1) {
    m.extra += "1=Russians,GAPOWR,256," + std::to_string(kNightPlant.x) + "," + std::to_string(kNightPlant.y) +
               ",0,None,0,0,1,0,0,None,None,None,0,0\n";
    m.extra += "\n[Lighting]\nAmbient=0.45\nRed=0.8\nGreen=0.85\nBlue=1.15\nGround=0\nLevel=0.02\n";
    // The mission's rules: its power plants burn sodium lamps.
    m.extra += "\n[GAPOWR]\nLightIntensity=0.9\nLightVisibility=2000\nLightRedTint=1.4\nLightGreenTint=1.15\n"
               "LightBlueTint=0.6\n";
  }
  // The first side's veteran tank stands by its home.
  m.extra += "\n[Units]\n0=Neutral,HTNK,256,24,62,64,Guard,None,0,-1,0,-1,0,0\n"
             "1=Americans,MTNK,200," + std::to_string(kStarts[0].x + 2) + "," + std::to_string(kStarts[0].y) +
             ",0,Area Guard,None,100,-1,0,-1,0,0\n";
  m.extra += "\n[Infantry]\n0=Neutral,E1,256,24,64,2,Sleep,128,None,0,-1,0,0,0\n";
  m.extra += "\n[Aircraft]\n0=Neutral,ORCA,256,28,60,96,Guard,None,0,-1,0,0\n";
  m.extra += "\n[Ships]\n0=Neutral,DEST,256,60,66,192,Guard,None,0,-1,0,-1,0,0\n";
  m.extra += campaign_map_force(side, home);
  return qv7fixtures::write_map(m);
}

}  // namespace qv7gamedata
