// The scene's diagnostic dumps on a skirmish of the game folder: the art list on the error
// stream, and the movement, height and terrain grids written to files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/map.h"
#include "game/scene/game_scene.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace cheat_dumps_test {

using qv7engine::Building;
using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;
using Words = std::vector<std::string>;

class CheatDumps : public qv7gamedata::ProbeSuite {
 protected:
  GameScene& scene() { return *scene_; }

  // Runs a dump into a file of the folder and returns the file's lines.
  std::vector<std::string> dump(const std::string& verb) {
    const std::string path = folder() + verb + ".txt";
    EXPECT_TRUE(scene().cheat(Words{verb, path})) << verb;
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A standing building record of house `owner` on the given cells.
  void put_building(int owner, int x, int y, int w, int h) {
    Building b;
    b.type = 0;
    b.cell_x = x;
    b.cell_y = y;
    b.width = w;
    b.height = h;
    b.house = owner;
    world().buildings_.push_back(b);
  }
  // The art dump's lines.
  std::vector<std::string> art_dump() {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(scene().cheat(Words{"art_dump"}));
    std::istringstream in(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(CheatDumps, AsciiMapShowsGroundOwnersAndUnits) {
  // Two buildings on open ground, the second partly off the grid's right edge, and a unit on
  // the first one's foundation.
  const int w = world().grid_w_;
  const Unit& any = world().units().front();
  const int x = any.cell_x + 3, y = any.cell_y + 3;
  world().buildings_.clear();
  world().units_.resize(1);
  put_building(12, x, y, 2, 2);
  put_building(40, w - 1, y, 3, 1);
  put_building(5, x, y + 4, 2, 0);  // no foundation height: not drawn
  world().units_[0].cell_x = x + 1;
  world().units_[0].cell_y = y + 1;

  const std::vector<std::string> rows = dump("map_ascii");
  ASSERT_EQ(rows.size(), std::size_t(world().grid_h_));
  for (const std::string& row : rows) ASSERT_EQ(row.size(), std::size_t(w));
  const auto at = [&](int cx, int cy) { return rows[std::size_t(cy)][std::size_t(cx)]; };
  EXPECT_EQ(at(x, y), 'C');
  EXPECT_EQ(at(x + 1, y), 'C');
  EXPECT_EQ(at(x, y + 1), 'C');
  EXPECT_EQ(at(x + 1, y + 1), '*');
  EXPECT_EQ(at(w - 1, y), 'Z');
  EXPECT_EQ(at(x, y + 4), world().walkable(x, y + 4) ? '.' : '#');
  // Elsewhere the ground: "." where it is walkable, "#" where not.
  for (int cy = 0; cy < world().grid_h_; cy += 7)
    for (int cx = 0; cx < w; cx += 5)
      if (cy != y && cy != y + 1) {
        EXPECT_EQ(at(cx, cy), world().walkable(cx, cy) ? '.' : '#') << cx << "," << cy;
      }
}

TEST_F(CheatDumps, LevelsAreHexDigitsClampedToFifteen) {
  // A copy of the map with three cells raised.
  qv7assets::MapFile map = *world().map_;
  const qv7assets::MapCell* probe = nullptr;
  for (const qv7assets::MapCell& c : map.cells)
    if (c.x >= 0 && c.y >= 0 && c.x + 2 < world().grid_w_ && c.y < world().grid_h_ && map.at(c.x + 1, c.y) &&
        map.at(c.x + 2, c.y)) {
      probe = &c;
      break;
    }
  ASSERT_NE(probe, nullptr);
  const int x = probe->x, y = probe->y;
  const_cast<qv7assets::MapCell*>(map.at(x, y))->level = 20;
  const_cast<qv7assets::MapCell*>(map.at(x + 1, y))->level = 12;
  const_cast<qv7assets::MapCell*>(map.at(x + 2, y))->level = 0;
  const qv7assets::MapFile* kept = world().map_;
  world().map_ = &map;
  const std::vector<std::string> rows = dump("map_levels");
  world().map_ = kept;

  ASSERT_EQ(rows.size(), std::size_t(world().grid_h_));
  const std::string& row = rows[std::size_t(y)];
  ASSERT_EQ(row.size(), std::size_t(world().grid_w_));
  EXPECT_EQ(row.substr(std::size_t(x), 3), "FC0");
}

TEST_F(CheatDumps, AnEmptyGridGivesEmptyFiles) {
  const int w = world().grid_w_;
  world().grid_w_ = 0;
  const std::vector<std::string> ascii = dump("map_ascii");
  const std::vector<std::string> levels = dump("map_levels");
  const std::vector<std::string> terrain = dump("map_terrain");
  world().grid_w_ = w;
  EXPECT_TRUE(ascii.empty());
  EXPECT_TRUE(levels.empty());
  EXPECT_TRUE(terrain.empty());
  EXPECT_EQ(std::filesystem::file_size(folder() + "map_ascii.txt"), 0u);
}

TEST_F(CheatDumps, TerrainHasALineForEachCellTheMapDefines) {
  const std::vector<std::uint8_t> amphib_before = world().amphib_passable_;
  const std::vector<std::string> lines = dump("map_terrain");
  EXPECT_EQ(world().amphib_passable_, amphib_before);  // the dump leaves the World as it was

  std::size_t defined = 0;
  int undefined_x = -1, undefined_y = -1;
  for (int y = 0; y < world().grid_h_; ++y)
    for (int x = 0; x < world().grid_w_; ++x) {
      if (world().map_->at(x, y)) {
        ++defined;
      } else if (undefined_x < 0) {
        undefined_x = x;
        undefined_y = y;
      }
    }
  ASSERT_EQ(lines.size(), defined);
  ASSERT_GE(undefined_x, 0);  // the map's diamond leaves grid corners without records
  const std::string undefined = std::to_string(undefined_x) + " " + std::to_string(undefined_y) + " ";
  for (const std::string& line : lines) ASSERT_NE(line.rfind(undefined, 0), 0u) << line;

  // Each line: 13 numbers, in row order, matching the World's own answers.
  int last = -1;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::vector<long> v;
    for (long n = 0; in >> n;) v.push_back(n);
    ASSERT_EQ(v.size(), 13u) << line;
    const int x = int(v[0]), y = int(v[1]);
    ASSERT_GT(y * world().grid_w_ + x, last);
    last = y * world().grid_w_ + x;
    ASSERT_EQ(v[2], world().cell_level(x, y));
    ASSERT_EQ(v[4], world().speed_land_at(x, y));
    ASSERT_EQ(v[5], world().walkable(x, y) ? 1 : 0);
    ASSERT_EQ(v[9], world().bridge_overlay_at(x, y));
    ASSERT_EQ(v[12], world().ore_.has_ore(x, y) ? 1 : 0);
    for (const long byte : {v[3], v[6], v[7], v[10]}) ASSERT_TRUE(byte >= -1 && byte <= 255) << line;
  }
}

TEST_F(CheatDumps, ArtDumpCountsIdenticalObjects) {
  // Two identical tanks of house 1, a third of house 2, an aircraft aloft; a building whose art
  // is missing.
  const Unit* tank = nullptr;
  for (const Unit& u : world().units())
    if (u.vehicle && !u.flier) tank = &u;
  ASSERT_NE(tank, nullptr);
  Unit t = *tank;
  world().units_.clear();
  t.house = 1;
  world().units_.push_back(t);
  world().units_.push_back(t);
  t.house = 2;
  world().units_.push_back(t);
  t.flier = true;
  t.altitude = 123.9;
  world().units_.push_back(t);
  t.alive = false;
  world().units_.push_back(t);

  qv7engine::BuildingAssets& tables = scene().building_assets();
  qv7engine::BuildingTypeDef lost;
  lost.name = "LOSTART";
  lost.image = "LOSTIMG";
  tables.types.push_back(lost);
  tables.art.emplace_back();
  world().buildings_.clear();
  put_building(3, 10, 10, 1, 1);
  world().buildings_.back().type = int(tables.types.size()) - 1;

  const std::vector<std::string> lines = art_dump();
  const std::string kind = t.type_name;
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("[art-dump] unit " + kind + " h=1 veh x2"));
  EXPECT_TRUE(has("[art-dump] unit " + kind + " h=2 veh x1"));
  EXPECT_TRUE(has("[art-dump] unit " + kind + " h=2 air alt=123 x1"));
  EXPECT_TRUE(has("[art-dump] bld LOSTART img=LOSTIMG h=3 NOART x1"));
  // Dressing first, then buildings, then units, each group in key order.
  std::vector<std::string> units;
  std::size_t first_unit = lines.size(), last_bld = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("[art-dump] unit ", 0) == 0) {
      units.push_back(lines[i]);
      first_unit = std::min(first_unit, i);
    }
    if (lines[i].rfind("[art-dump] bld ", 0) == 0) last_bld = i;
  }
  EXPECT_EQ(units.size(), 3u);
  EXPECT_LT(last_bld, first_unit);
  EXPECT_TRUE(std::is_sorted(units.begin(), units.end()));
}

TEST_F(CheatDumps, AnUnopenableFileIsNamedOnTheErrorStream) {
  const std::string dir = folder() + "no_such_folder";
  for (const char* verb : {"map_ascii", "map_levels", "map_terrain"}) {
    const std::string path = dir + "/" + verb + ".txt";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(scene().cheat(Words{verb, path})) << verb;
    // The voxel worker may log on the same stream meanwhile: only the cheat's own lines count.
    std::string own;
    std::istringstream captured(testing::internal::GetCapturedStderr());
    for (std::string line; std::getline(captured, line);)
      if (line.rfind("INFO: ", 0) != 0) own += line + "\n";
    EXPECT_EQ(own, "[" + std::string(verb) + "] cannot open " + path + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(dir));  // no folder is made for a dump
}

TEST_F(CheatDumps, OtherVerbsAndWordCountsAreNotDumps) {
  for (const Words& w : {Words{}, Words{"art_dump", "extra"}, Words{"map_ascii"}, Words{"map_levels", "a", "b"},
                         Words{"reveal"}})
    EXPECT_FALSE(scene().cheat_dump(w)) << (w.empty() ? std::string("(none)") : w[0]);
}

}  // namespace cheat_dumps_test
