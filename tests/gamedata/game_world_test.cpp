// The default map, the temperate theater and the sounds of the synthetic game folder, read
// back through the project's readers.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/audio_bag.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/theater.h"
#include "assets/wav.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/sound_list.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"

namespace game_world_test {

using namespace qv7gamedata;

// The folder's archives, each opened from memory when a case first asks for it.
class GameWorld : public ::testing::Test {
 protected:
  // Runs once per suite, not per case, so the cases of a suite share every archive already opened.
  // GorgeMap inherits it and, being a suite of its own, gets a fresh list.
  static void SetUpTestSuite() { archives_ = new std::vector<std::pair<std::string, qv7assets::MixFile>>; }
  static void TearDownTestSuite() { delete archives_; }

  // Searches the list by name and opens the archive only on a miss, so repeated calls cost one
  // scan. The returned reference points into the vector and holds only until a call with a new
  // name adds an element, which may move the others. Use it before asking for another archive.
  static const qv7assets::MixFile& archive(const std::string& name) {
    for (const auto& [n, mix] : *archives_)
      if (n == name) return mix;
    // emplace_back returns the pair just added, and its second half is the opened archive.
    return archives_->emplace_back(name, qv7assets::MixFile::open_bytes(game_folder_file(name))).second;
  }
  static std::vector<uint8_t> read(const qv7assets::MixFile& mix, std::string_view name) {
    const qv7assets::MixEntry* e = mix.find(name);
    // A gtest ASSERT needs a function returning void, so this helper throws instead. The framework
    // reports the exception as a failure of the running case, with the missing name in the
    // message.
    if (!e) throw std::runtime_error("missing " + std::string(name));
    return mix.read(*e);
  }
  // Copies the bytes one for one into a string, with no conversion, so INI and map parsers see the
  // stored text.
  static std::string text(const qv7assets::MixFile& mix, std::string_view name) {
    const std::vector<uint8_t> b = read(mix, name);
    return {b.begin(), b.end()};
  }

  static std::vector<std::pair<std::string, qv7assets::MixFile>>* archives_;
};
std::vector<std::pair<std::string, qv7assets::MixFile>>* GameWorld::archives_ = nullptr;

TEST_F(GameWorld, DefaultMapSitsAtItsEntryIdAndHasFourStarts) {
  const qv7assets::MixFile& maps = archive("mapsmd03.mix");
  // Looks the map up by its numeric id, not by name as the other cases do, so a map stored under
  // another id fails here even if its contents are right.
  const qv7assets::MixEntry* e = maps.find(0x133a0cb2u);
  ASSERT_NE(e, nullptr);
  const std::vector<uint8_t> bytes = maps.read(*e);
  // The view only borrows the buffer, so bytes is declared before map and outlives it.
  const qv7assets::MapFile map = qv7assets::MapFile::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  EXPECT_GE(map.width, 64);
  EXPECT_GE(map.height, 64);
  EXPECT_EQ(map.theater, "TEMPERATE");
  const std::vector<qv7assets::MapWaypoint> starts = map.start_waypoints();
  // Must stop the case on a mismatch, because the loop below indexes entries 0 to 3.
  ASSERT_EQ(starts.size(), 4u);
  for (int s = 0; s < 4; ++s) {
    // The order counts too: entry s must carry number s and match kStarts[s].
    EXPECT_EQ(starts[size_t(s)].number, s);
    EXPECT_EQ(starts[size_t(s)].x, kStarts[s].x);
    EXPECT_EQ(starts[size_t(s)].y, kStarts[s].y);
    // A start stands on open ground.
    const qv7assets::MapCell* c = map.at(kStarts[s].x, kStarts[s].y);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->tile == kTileClear || c->tile == kTileRough) << "start " << s;
  }
}

TEST_F(GameWorld, MapHasOreWaterBridgeCliffsRampsAndRoads) {
  const qv7assets::MapFile map = qv7assets::MapFile::parse(text(archive("mapsmd03.mix"), "sov07tmd.map"));
  // A set reduces the cells to the distinct tiles in use, so each kind needs just one cell
  // somewhere on the map.
  std::set<uint32_t> tiles;
  for (const qv7assets::MapCell& c : map.cells) tiles.insert(c.tile);
  for (uint32_t t : {kTileClear, kTileRough, kTileWater, kTileCliff, kTileRoad, kTileShore}) EXPECT_TRUE(tiles.count(t)) << t;
  EXPECT_TRUE(tiles.count(kTileRampFirst + 1));
  int ore = 0, gems = 0, bridge = 0, wall = 0;
  // Overlays are asked for by coordinate, so the whole grid is walked instead of the cell list.
  for (int y = 0; y < qv7assets::MapFile::kGridSize; ++y)
    for (int x = 0; x < qv7assets::MapFile::kGridSize; ++x) {
      const int o = map.overlay_at(x, y);
      // The ranges are half open: the first overlay past kOreKinds no longer counts as ore. Ore
      // may have data 0, while gems below must have more than 0.
      if (o >= kOreFirst && o < kOreFirst + kOreKinds) {
        ++ore;
        EXPECT_GE(map.overlay_data_at(x, y), 0);
      }
      if (o >= kGemFirst && o < kGemFirst + kGemKinds) {
        ++gems;
        EXPECT_GT(map.overlay_data_at(x, y), 0);
      }
      if (o >= kLowBridgeFirst && o < kLowBridgeFirst + 28) ++bridge;
      if (o == 0) ++wall;
    }
  // Ore has a floor of 80 cells, but gems must number exactly 12, so adding or removing a single
  // gem cell breaks the case.
  EXPECT_GE(ore, 4 * 20);
  EXPECT_EQ(gems, 4 * 3);
  EXPECT_GT(bridge, 0);
  EXPECT_GT(wall, 0);
}

// The plateau is reached by a stair of ramps one level a step, which ground units may climb.
TEST_F(GameWorld, DefaultMapRampClimbsOneLevelAStep) {
  const qv7assets::MapFile map = qv7assets::MapFile::parse(text(archive("mapsmd03.mix"), "sov07tmd.map"));
  // A row of the stair: down = x + y = 152, across = x - y from 45 (flat) to 50 (plateau).
  for (int across = 45; across <= 50; ++across) {
    SCOPED_TRACE(across);
    // Integer division gives x - y = across exactly, while x + y is 152 for even values and 151
    // for odd ones. 45 gives (98, 53), 46 gives (99, 53) and 47 gives (99, 52), so successive
    // cells share an edge.
    const qv7assets::MapCell* c = map.at((152 + across) / 2, (152 - across) / 2);
    ASSERT_NE(c, nullptr);
    // The first ramp cell still has level 0: 45 and 46 give 0, 47 gives 1, and 50 gives 4.
    EXPECT_EQ(c->level, across < 46 ? 0 : across - 46);
    // Only 46 to 49 must be ramp tiles. At both ends the cell's tile is compared with itself, so
    // the ground there may be of any kind.
    EXPECT_EQ(c->tile, across >= 46 && across <= 49 ? uint32_t(kTileRampFirst + 1) : c->tile);
  }
}

class GorgeMap : public GameWorld {
 protected:
  // Parses the map anew for each case. If the file is missing, text throws and the case body does
  // not run.
  void SetUp() override { map_ = qv7assets::MapFile::parse(text(archive("mapsmd03.mix"), kGorgeMapName)); }
  const qv7assets::MapCell& cell(int x, int y) const {
    const qv7assets::MapCell* c = map_.at(x, y);
    // Throwing lets callers use the result directly inside an expectation, and the message gives
    // the coordinates that were off the map.
    if (!c) throw std::runtime_error("no cell " + std::to_string(x) + "," + std::to_string(y));
    return *c;
  }
  qv7assets::MapFile map_;
};

TEST_F(GorgeMap, GorgeHasUplandsStairsBeachesAndWater) {
  const int stair = kGorgeStairFirstRow;
  for (int y : {30, stair, 55}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(cell(kGorgeWestTop, y).level, kGorgeUplandLevel);
    EXPECT_EQ(cell(kGorgeEastTop, y).level, kGorgeUplandLevel);
    EXPECT_EQ(cell(kGorgeWestBeach, y).tile, kTileShore);
    EXPECT_EQ(cell(kGorgeEastBeach, y).tile, kTileShore);
    for (int x = kGorgeWaterFirst; x <= kGorgeWaterLast; ++x) {
      EXPECT_EQ(cell(x, y).tile, kTileWater);
      EXPECT_EQ(cell(x, y).level, 0);
    }
  }
  // Stairs: levels 3, 2, 1, 0 down each wall on the stair rows; cliffs on the gorge floor beside.
  for (int y = stair; y < stair + kGorgeStairRows; ++y)
    for (int step = 0; step < 4; ++step) {
      // The walls mirror each other: the west stair descends towards higher x, the east one
      // towards lower x. Step 0 is the cell next to the top, at level 3, and step 3 reaches level
      // 0.
      EXPECT_EQ(cell(kGorgeWestTop + 1 + step, y).level, 3 - step);
      EXPECT_EQ(cell(kGorgeEastTop - 1 - step, y).level, 3 - step);
      EXPECT_GE(cell(kGorgeWestTop + 1 + step, y).tile, uint32_t(kTileRampFirst));
      EXPECT_LT(cell(kGorgeWestTop + 1 + step, y).tile, uint32_t(kTileRampFirst + 4));
    }
  // One row before the stair the same column is cliff, which shows that the ramps begin exactly at
  // kGorgeStairFirstRow.
  EXPECT_EQ(cell(kGorgeWestTop + 1, stair - 1).tile, kTileCliff);
  EXPECT_EQ(cell(kGorgeWestTop + 1, stair - 1).level, 0);
  EXPECT_EQ(cell(kGorgeWestFloor, stair - 1).tile, kTileClear);
  EXPECT_EQ(cell(kGorgeEastFloor, 20).tile, kTileClear);
  // Under the high bridge this column is clear ground, unlike the shore found in the rows checked
  // above.
  EXPECT_EQ(cell(kGorgeWestBeach, kGorgeHighBridgeFirstRow).tile, kTileClear);
}

TEST_F(GorgeMap, HighBridgeSpansTheGorgeAtUplandHeightAndLowBridgeCrossesTheFloor) {
  for (int y = kGorgeHighBridgeFirstRow; y < kGorgeHighBridgeFirstRow + kGorgeHighBridgeRows; ++y) {
    // An overlay of -1 means none. The deck therefore starts one cell inside each top column and
    // leaves the upland edge bare.
    EXPECT_EQ(map_.overlay_at(kGorgeWestTop, y), -1);
    EXPECT_EQ(map_.overlay_at(kGorgeEastTop, y), -1);
    for (int x = kGorgeWestTop + 1; x < kGorgeEastTop; ++x) {
      EXPECT_EQ(map_.overlay_at(x, y), kGorgeHighBridgeOverlay) << x << "," << y;
      // The deck lies four levels above ground level 0: level with both uplands.
      EXPECT_EQ(cell(x, y).level + 4, kGorgeUplandLevel);
    }
  }
  for (int y = kGorgeLowBridgeFirstRow; y < kGorgeLowBridgeFirstRow + 3; ++y) {
    // Each bank has its own end piece, offset 18 in the west and 20 in the east, while the spans
    // over water may use offsets 0 to 5.
    EXPECT_EQ(map_.overlay_at(kGorgeWestBeach, y), kLowBridgeFirst + 18);
    EXPECT_EQ(map_.overlay_at(kGorgeEastBeach, y), kLowBridgeFirst + 20);
    for (int x = kGorgeWaterFirst; x <= kGorgeWaterLast; ++x) {
      EXPECT_GE(map_.overlay_at(x, y), kLowBridgeFirst);
      EXPECT_LE(map_.overlay_at(x, y), kLowBridgeFirst + 5);
    }
  }
}

TEST_F(GorgeMap, RidgeHasAGateGapAndAOneCellPass) {
  int open = 0;
  for (int x = kGorgeEastTop; x < kGorgeEastTop + 20; ++x) {
    // Open cells are the three from kGorgeGateX plus the single pass; every other cell of the
    // twenty must be cliff.
    const bool gap = (x >= kGorgeGateX && x < kGorgeGateX + 3) || x == kGorgePassX;
    EXPECT_EQ(cell(x, kGorgeRidgeRow).tile, gap ? kTileClear : kTileCliff) << x;
    open += gap;
  }
  // Guards the constants themselves: a pass inside the gate gap would give 3, and a gap outside
  // the twenty columns would also lower the count.
  EXPECT_EQ(open, 4);
  const std::string t = text(archive("mapsmd03.mix"), kGorgeMapName);
  // These entries are looked for in the raw map text. The closing comma keeps a last number such
  // as 33 from matching 331.
  for (const char* s : {"CABHUT,256,31,33,", "GAGATE_A,256,50,52,", "NABNKR,256,26,40,"}) EXPECT_NE(t.find(s), std::string::npos) << s;
  EXPECT_EQ(map_.start_waypoints().size(), 2u);
}

TEST_F(GorgeMap, EveryTileHasATemplate) {
  const qv7assets::MixFile& main = archive("qv7.mix");
  qv7engine::Theater theater(main.open_nested("isotemp.mix"), text(main.open_nested("local.mix"), "temperat.ini"), "tem");
  std::set<uint32_t> tiles;
  for (const qv7assets::MapCell& c : map_.cells) tiles.insert(c.tile);
  // Does not stop at a failure, so one run lists every tile lacking a template.
  for (uint32_t t : tiles) EXPECT_NE(theater.tmp_for_tile(t), nullptr) << t;
}

TEST_F(GameWorld, MultiplayerMapsListedAreInTheirArchive) {
  const qv7assets::MixFile& multi = archive("multimd.mix");
  for (const char* name : {"fordland.map", "twinford.map"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(qv7assets::MapFile::parse(text(multi, name)).start_waypoints().size(), 4u);
  }
  // The snow map of two players, 70 by 83 cells.
  const qv7assets::MapFile snow = qv7assets::MapFile::parse(text(multi, "xmp31s2.map"));
  EXPECT_EQ(snow.start_waypoints().size(), 2u);
  EXPECT_EQ(snow.width, 70);
  EXPECT_EQ(snow.height, 83);
  EXPECT_EQ(snow.theater, "SNOW");
  // Its bridge hut and the bunker infantry may occupy belong to the civilians.
  const std::string snow_text = text(multi, "xmp31s2.map");
  // The leading equals sign ties the match to the start of a value, so the owner is checked with
  // the type, whatever the entry's key.
  EXPECT_NE(snow_text.find("=Civilian,CABHUT,"), std::string::npos);
  EXPECT_NE(snow_text.find("=Civilian,NABNKR,"), std::string::npos);
}

TEST_F(GameWorld, EveryMapTileHasATemplateThatDecodes) {
  const qv7assets::MixFile& main = archive("qv7.mix");
  qv7engine::Theater theater(main.open_nested("isotemp.mix"), text(main.open_nested("local.mix"), "temperat.ini"), "tem");
  const qv7assets::MapFile map = qv7assets::MapFile::parse(text(archive("mapsmd03.mix"), "sov07tmd.map"));
  std::set<uint32_t> tiles;
  for (const qv7assets::MapCell& c : map.cells) tiles.insert(c.tile);
  for (uint32_t t : tiles) {
    const qv7assets::TmpFile* tmp = theater.tmp_for_tile(t);
    // Stops here because the next line dereferences tmp; the message names the file the theater
    // looked for.
    ASSERT_NE(tmp, nullptr) << theater.filename_for_tile(t);
    EXPECT_NE(tmp->image_header(0), nullptr);
  }
  using qv7assets::LandType;
  EXPECT_EQ(theater.land_type_of_cell(kTileWater), LandType::Water);
  EXPECT_EQ(theater.land_type_of_cell(kTileCliff), LandType::Rock);
  EXPECT_EQ(theater.land_type_of_cell(kTileRough), LandType::Rough);
  EXPECT_EQ(theater.land_type_of_cell(kTileRoad), LandType::Road);
  EXPECT_EQ(theater.land_type_of_cell(kTileShore), LandType::Beach);
  EXPECT_EQ(theater.land_type_of_cell(kTileClear), LandType::Clear);
  // Ties the ramp tile used by the default map's stair to ramp type 2 in its template header.
  EXPECT_EQ(theater.tmp_for_tile(kTileRampFirst + 1)->image_header(0)->ramp_type, 2);
}

TEST_F(GameWorld, EverySoundClipIsInTheBag) {
  const qv7assets::MixFile audio = archive("language.mix").open_nested("audio.mix");
  const std::vector<uint8_t> idx_bytes = read(audio, "audio.idx");
  const std::vector<uint8_t> bag = read(audio, "audio.bag");
  const qv7assets::AudioIdx idx = qv7assets::AudioIdx::load(idx_bytes.data(), idx_bytes.size());
  for (const SoundDef& s : sound_defs()) {
    SCOPED_TRACE(std::string(s.clip));
    const qv7assets::BagClip* clip = idx.find(s.clip);
    // Ends the case at the first absent clip, since decoding needs it; the trace above supplies
    // its name.
    ASSERT_NE(clip, nullptr);
    qv7assets::AudioClipInfo info;
    const std::vector<int16_t> samples = qv7assets::decode_bag_clip(bag.data(), bag.size(), *clip, info);
    // The length in milliseconds becomes a minimum sample count at 22050 a second: 500 ms needs
    // 22050 * 500 / 1000 = 11025. Longer output is accepted.
    EXPECT_GE(samples.size(), size_t(22050 * s.ms / 1000));
  }
}

TEST_F(GameWorld, MenuMusicDecodes) {
  const std::vector<uint8_t> wav = read(archive("theme.mix"), "grinder.wav");
  qv7assets::WavInfo info;
  const std::vector<int16_t> samples = qv7assets::load_wav_ima(wav.data(), wav.size(), info);
  EXPECT_EQ(info.sample_rate, 22050);
  EXPECT_EQ(info.channels, 1);
  // With one channel at 22050 Hz, as checked above, this asks for more than one second of music.
  EXPECT_GT(samples.size(), 22050u);
}

}  // namespace game_world_test
