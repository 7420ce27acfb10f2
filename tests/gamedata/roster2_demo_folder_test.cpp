// The second roster demo's headless run on the synthetic game folder, in process: the wall line,
// the factory split, the shipyard on the demo map's lake, the destroyer and the two sorties with
// their exact values; a second run that agrees; and the runs with one input taken away.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/skirmish/skirmish_launch.h"
#include "play/demo/demo_roster2.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/terrain.h"

namespace roster2_demo_folder_test {

using qv7engine::DemoRun;

// Plays the second roster demo in process on a generated game folder and checks the text lines and
// hash it returns. The suite writes the folder once and loads one bundle from it, which the
// fixture's tests share through a static pointer. Each test calls run() to simulate that bundle,
// then searches the returned lines. Tests that take an input away edit the shared bundle in place,
// so they must put it back before they end or later tests see the change. The last test needs no
// bundle: it parses two maps and compares their start cells.
class Roster2DemoFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The order matters: the folder has to be written and set as the install directory before the
    // bundle is loaded from it. release() hands the bundle to the raw static pointer, so
    // TearDownTestSuite has to delete it.
    dir_ = new qv7fixtures::ScratchDir();
    qv7gamedata::write_game_folder(dir_->path());
    qv7engine::set_install_dir(dir_->path() + "/");
    bundle_ = qv7engine::load_roster2_bundle(true).release();
  }
  static void TearDownTestSuite() {
    delete bundle_;
    bundle_ = nullptr;
    delete dir_;
    dir_ = nullptr;
  }
  // Takes the bundle as it stands at the call, so an edit made to bundle_ just before reaches this
  // run, with a fresh default DemoFrame each time.
  static DemoRun run() { return qv7engine::simulate_roster2(*bundle_, qv7engine::DemoFrame{}); }

  static qv7fixtures::ScratchDir* dir_;
  static qv7engine::Roster2Bundle* bundle_;
};
qv7fixtures::ScratchDir* Roster2DemoFolder::dir_ = nullptr;
qv7engine::Roster2Bundle* Roster2DemoFolder::bundle_ = nullptr;

// Matches part anywhere within a line, not only at its start; a run without lines gives false.
bool roster2_has(const DemoRun& run, const std::string& part) {
  return std::any_of(run.lines.begin(), run.lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Keeps the run's order and any repeats, so comparing the result with a list checks sequence and
// count as well as text.
std::vector<std::string> roster2_starting(const DemoRun& run, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : run.lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

std::string roster2_hash_line(const DemoRun& run) {
  // The text takes 23 characters and the zero-padded hash 16, so 64 bytes leave room for the
  // terminator.
  char line[64];
  std::snprintf(line, sizeof line, "[roster2] roster2_hash=%016llx", static_cast<unsigned long long>(run.hash));
  return line;
}

TEST_F(Roster2DemoFolder, EveryCheckPassesWithItsExactValuesAndASecondRunAgrees) {
  ASSERT_TRUE(bundle_->buildings.loaded);
  const DemoRun a = run();
  EXPECT_TRUE(a.ok);
  EXPECT_FALSE(roster2_has(a, "WEDGE")) << ::testing::PrintToString(a.lines);
  EXPECT_TRUE(roster2_has(a, "[roster2] stage1 buildings=15 art_present=15 units=25"));
  // fill counts the cells closed between the new wall and one already standing: (4,0) to (0,0)
  // closes x = 1, 2 and 3, and (0,3) to (0,0) closes y = 1 and 2.
  EXPECT_EQ(roster2_starting(a, "[roster2] wall placed"),
            (std::vector<std::string>{"[roster2] wall placed (0,0) fill=0 (free) range=5",
                                      "[roster2] wall placed (4,0) fill=3 (free) range=5",
                                      "[roster2] wall placed (0,3) fill=2 (free) range=5"}));
  // The mask adds one bit per neighbouring wall: 1 for y-1, 2 for x+1, 4 for y+1, 8 for x-1. The
  // corner (0,0) has walls at (1,0) and (0,1), so 2 + 4 = 6; (3,0) lies between two, so 2 + 8 =
  // 10. The open bracket in the prefix keeps the "wall placed" lines out.
  EXPECT_EQ(roster2_starting(a, "[roster2] wall ("),
            (std::vector<std::string>{"[roster2] wall (0,0) mask=6 frame=6", "[roster2] wall (4,0) mask=8 frame=8",
                                      "[roster2] wall (3,0) mask=10 frame=10", "[roster2] wall (2,0) mask=10 frame=10",
                                      "[roster2] wall (1,0) mask=10 frame=10", "[roster2] wall (0,3) mask=1 frame=1",
                                      "[roster2] wall (0,2) mask=5 frame=5", "[roster2] wall (0,1) mask=5 frame=5"}));
  // 3 x 63 = 189 frames; 3 placed and 5 filled walls make 8; the masks above add up to 6 + 8 + 30
  // + 1 + 10 = 55.
  EXPECT_TRUE(roster2_has(a, "[roster2] wall build_frames=189 (x3.0 of 63) walls=8 mask_sum=55"));
  EXPECT_TRUE(roster2_has(a, "[roster2] naval_factories=GAYARD,NAYARD land_factories=GAWEAP,NAWEAP"));
  EXPECT_TRUE(roster2_has(a, "water_ok=1 land_refused=1 water_blocked=1"));
  // 594 is 54 x 11, while 630 / 54 is about 11.67, so steps of whole ticks finish before
  // total_frames. The text stops at the bracket, which leaves the exit cell unchecked.
  EXPECT_TRUE(roster2_has(a, "[roster2] DEST build total_frames=630 step_ticks=11 ready_after=594 spent=1000 exit=("));
  EXPECT_TRUE(roster2_has(a, "[roster2] DEST alive=1 on_water=1"));
  EXPECT_TRUE(roster2_has(a, "pads=4 reload_cycle=270"));
  for (const char* id : {"ORCA", "BEAG"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(roster2_has(a, std::string("[roster2] ") + id + " pad="));
    EXPECT_TRUE(roster2_has(a, std::string("[roster2] ") + id + " end state=Docked ammo=1 shots=1"));
    // Each event is cut from the id onwards, so the frame number in front is not compared, but the
    // order of events and the ammo are: the single shot takes ammo from 1 to 0 and only the reload
    // brings it back.
    const std::vector<std::string> events = roster2_starting(a, "[roster2] f=");
    std::vector<std::string> names;
    for (const std::string& e : events)
      if (e.find(std::string(" ") + id + " ") != std::string::npos) names.push_back(e.substr(e.find(id)));
    EXPECT_EQ(names, (std::vector<std::string>{std::string(id) + " TookOff ammo=1", std::string(id) + " ReachedCruise ammo=1",
                                               std::string(id) + " Fired ammo=0", std::string(id) + " StartedReturn ammo=0",
                                               std::string(id) + " Landed ammo=0", std::string(id) + " Reloaded ammo=1"}));
  }
  // back() on an empty vector is undefined, so the test must stop here if there are no lines.
  ASSERT_FALSE(a.lines.empty());
  EXPECT_EQ(a.lines.back(), roster2_hash_line(a));

  // The same bundle is used again, so this also fails if the first run left something behind that
  // changes the second.
  const DemoRun b = run();
  EXPECT_EQ(b.lines, a.lines);
  EXPECT_EQ(b.hash, a.hash);
}

TEST_F(Roster2DemoFolder, TheFillRangeDecidesTheSecondWallAndIsCappedAtTheGrid) {
  const int wall = qv7engine::roster_index(bundle_->buildings, "GAWALL");
  ASSERT_GE(wall, 0);
  // A reference into the shared bundle: writing to it changes the rule for every later run until
  // it is restored.
  std::int32_t& range = bundle_->buildings.wall_fill[static_cast<std::size_t>(wall)];
  const std::int32_t kept = range;

  // Wall B stands four cells from A: a range of 3 finds no wall to close the gap to.
  range = 3;
  const DemoRun short_range = run();
  // A range past the grid (another player's rules) is read as the grid's larger side.
  range = INT_MAX;
  const DemoRun long_range = run();
  // Restored before the checks, with no ASSERT in between that could return early and leave
  // INT_MAX for the next test.
  range = kept;

  EXPECT_FALSE(short_range.ok);
  EXPECT_TRUE(roster2_has(short_range, "[roster2] wall placed (4,0) fill=0 (free) range=3"));
  EXPECT_TRUE(roster2_has(short_range, "[roster2] WEDGE: wall line fill counts != 0/3/2"));

  // This world is built only to learn the grid size that the capped range must equal.
  const qv7engine::World w = qv7engine::build_world(bundle_->data.assets, bundle_->data.units, 0);
  const std::string grid = std::to_string(std::max(w.grid_w_, w.grid_h_));
  EXPECT_TRUE(long_range.ok);
  EXPECT_TRUE(roster2_has(long_range, "[roster2] wall placed (4,0) fill=3 (free) range=" + grid));
  EXPECT_TRUE(roster2_has(long_range, "[roster2] wall placed (0,3) fill=2 (free) range=" + grid));
}

TEST_F(Roster2DemoFolder, WithoutAShipyardTypeTheShipyardAndDestroyerStepsAreSkipped) {
  const int yard = qv7engine::roster_index(bundle_->buildings, "GAYARD");
  ASSERT_GE(yard, 0);
  std::string& name = bundle_->buildings.types[static_cast<std::size_t>(yard)].name;
  // Renaming hides the type from lookups by name while the list keeps its length and order.
  name = "XXYARD";
  const DemoRun r = run();
  name = "GAYARD";
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(roster2_has(r, "[roster2] WEDGE: naval/land factory split wrong"));
  EXPECT_FALSE(roster2_has(r, "GAYARD placed="));
  // The missing water message shows the search for a spot was never reached, unlike on the dry map
  // in the next test.
  EXPECT_FALSE(roster2_has(r, "no 4x4 water spot"));
  EXPECT_FALSE(roster2_has(r, "[roster2] DEST"));
  // The airfield still flies its sorties, and the hash line ends the run.
  EXPECT_TRUE(roster2_has(r, "[roster2] ORCA end state=Docked ammo=1 shots=1"));
  EXPECT_EQ(r.lines.back(), roster2_hash_line(r));
}

TEST_F(Roster2DemoFolder, AMapWithoutWaterAndAnEmptyRosterFailTheirChecks) {
  // A full copy, because the loop below overwrites the tile of every cell.
  const qv7assets::MapFile kept = bundle_->data.assets.map;
  // The same map with every cell clear ground: no river, no lake.
  for (qv7assets::MapCell& c : bundle_->data.assets.map.cells) c.tile = 0;
  const DemoRun dry = run();
  bundle_->data.assets.map = kept;
  EXPECT_FALSE(dry.ok);
  EXPECT_TRUE(roster2_has(dry, "[roster2] WEDGE: no 4x4 water spot on this map"));
  EXPECT_FALSE(roster2_has(dry, "[roster2] DEST"));
  EXPECT_EQ(dry.lines.back(), roster2_hash_line(dry));

  qv7engine::UnitRoster roster = std::move(bundle_->roster);
  // A moved-from object holds an unspecified value, so the roster is emptied explicitly before the
  // run.
  bundle_->roster = {};
  const DemoRun empty = run();
  bundle_->roster = std::move(roster);
  EXPECT_FALSE(empty.ok);
  EXPECT_TRUE(roster2_has(empty, "[roster2] stage1 buildings=15 art_present=15 units=0"));
  EXPECT_TRUE(roster2_has(empty, "[roster2] WEDGE: no kRoster2Units body loaded"));
  EXPECT_TRUE(roster2_has(empty, "[roster2] WEDGE: DEST body not loaded"));
  EXPECT_FALSE(roster2_has(empty, "[roster2] DEST alive="));
}

// The lake is water apart from the river: the map's start cell, around which every demo plays,
// is the one of the map without it.
TEST(DemoMapLake, TheLakeLeavesTheStartCellWhereItWas) {
  const qv7assets::MapFile plain = qv7assets::MapFile::parse(qv7gamedata::default_map("Four Corners"));
  const qv7assets::MapFile lake = qv7assets::MapFile::parse(qv7gamedata::demo_map("Four Corners"));
  const qv7assets::MapCell* a = qv7engine::pick_start_cell(plain);
  const qv7assets::MapCell* b = qv7engine::pick_start_cell(lake);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->x, b->x);
  EXPECT_EQ(a->y, b->y);
  int water = 0;
  for (const qv7assets::MapCell& c : lake.cells)
    if (std::max(std::abs(c.x - qv7gamedata::kDemoLake.x), std::abs(c.y - qv7gamedata::kDemoLake.y)) <=
            qv7gamedata::kDemoLakeHalf &&
        c.tile == qv7gamedata::kTileWater)
      ++water;
  // The loop counts water within kDemoLakeHalf cells of the centre on both axes, a square of side
  // 2 x half + 1; a half of 2 would give 25. One dry or absent cell makes the count fall short.
  EXPECT_EQ(water, (2 * qv7gamedata::kDemoLakeHalf + 1) * (2 * qv7gamedata::kDemoLakeHalf + 1));
}

}  // namespace roster2_demo_folder_test
