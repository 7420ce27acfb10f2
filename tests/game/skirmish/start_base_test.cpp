/*
 * Checks how a skirmish start fills the map: a base around a start cell, infantry squads in rings,
 * and the harvester that a refinery brings. The tests call the placement functions on a small flat
 * world and then read its building and unit lists, whose order is the order of placement. Base
 * tests also compare the log, which records shifted and failed structures. The free-unit tests
 * repeat one call while buildings go from building up to complete, and a list kept between the
 * calls stops a second delivery.
 */
#include "game/skirmish/start_base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "game/assets/building_roster.h"
#include "tests/game/skirmish/setup_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace start_base_test {

using qv7engine::BuildingAssets;
using qv7engine::World;
using namespace qv7engine::testing;

constexpr int kAllied = 0, kSoviet = 1;  // the default houses' sides
// The start cell that base structures are measured from. The power plant aims at (+6, 0), the
// barracks at (+6, +4), the war factory at (-1, +6), the air field at (+3, +8) and the refinery at
// (+9, +4).
constexpr int kX = 10, kY = 8;

class StartBase : public ::testing::Test {
 protected:
  std::pair<int, int> cell_of(int building) const {
    const qv7engine::Building& b = world_.buildings()[static_cast<std::size_t>(building)];
    return {b.cell_x, b.cell_y};
  }
  // Lists name and top left cell in the order of adding, so a comparison also checks the sequence
  // of structures.
  std::vector<std::pair<std::string, std::pair<int, int>>> placed() const {
    std::vector<std::pair<std::string, std::pair<int, int>>> out;
    for (std::size_t i = 0; i < world_.buildings().size(); ++i)
      out.push_back({building_name(world_, assets_, int(i)), cell_of(int(i))});
    return out;
  }

  // Members are built in the order written here; map_ has to stay above world_, which is made from
  // it.
  qv7assets::MapFile map_ = flat_map(40, 40);
  World world_{map_};
  BuildingAssets assets_ = setup_buildings();
};

TEST_F(StartBase, ASovietBaseOnOpenGroundStandsAtItsOffsets) {
  ASSERT_EQ(world_.house_side(kSoviet), 1);
  qv7fixtures::capture_log();
  spawn_base(world_, assets_, kSoviet, kX, kY, false, nullptr, 0, false);
  const std::string log = qv7fixtures::captured_log();
  const std::vector<std::pair<std::string, std::pair<int, int>>> want = {
      {"NACNST", {10, 8}}, {"NAPOWR", {16, 8}}, {"NAHAND", {16, 12}}, {"NAWEAP", {9, 14}}};
  EXPECT_EQ(placed(), want);
  EXPECT_EQ(log,
            "[base] spawned NACNST house=1 at (10,8)\n"
            "[base] spawned NAPOWR house=1 at (16,8)\n"
            "[base] spawned NAHAND house=1 at (16,12)\n"
            "[base] spawned NAWEAP house=1 at (9,14)\n");
  // Added complete, with the type's numbers and its art's build-up time.
  for (const qv7engine::Building& b : world_.buildings()) {
    // Start structures skip the build-up: they are complete at once, although the duration is
    // still stored with them.
    EXPECT_EQ(b.state, qv7engine::kBuildingComplete);
    EXPECT_EQ(b.house, kSoviet);
    EXPECT_EQ(b.strength, 1000);
    EXPECT_EQ(b.armor, 2);
    EXPECT_EQ(b.sight, 5);
    EXPECT_EQ(b.buildup_duration, 2.5);
  }
  // The yard covers columns 10 to 13, so the plant aimed at column 16 leaves a gap of two.
  EXPECT_EQ(world_.buildings()[0].width, 4);
}

TEST_F(StartBase, AnAlliedBaseWithoutExtrasIsItsYardAlone) {
  ASSERT_EQ(world_.house_side(kAllied), 0);
  const qv7engine::VehicleAssets harv = setup_vehicle("HARV");
  qv7fixtures::capture_log();
  // A refinery is asked for and harvester art is supplied, but the last argument is false. For the
  // allied side that flag rules everything beyond the yard, so the refinery and its harvester stay
  // away too. The Soviet base gets its structures without it.
  spawn_base(world_, assets_, kAllied, kX, kY, true, &harv, 20, false);
  EXPECT_EQ(qv7fixtures::captured_log(), "[base] spawned GACNST house=0 at (10,8)\n");
  const std::vector<std::pair<std::string, std::pair<int, int>>> want = {{"GACNST", {10, 8}}};
  EXPECT_EQ(placed(), want);
  EXPECT_TRUE(world_.units().empty());
}

TEST_F(StartBase, AnAlliedBaseWithExtrasAndRefineryGetsItsHarvesterBelowTheRefinery) {
  const qv7engine::VehicleAssets harv = setup_vehicle("HARV");
  spawn_base(world_, assets_, kAllied, kX, kY, true, &harv, 20, true);
  const std::vector<std::pair<std::string, std::pair<int, int>>> want = {
      {"GACNST", {10, 8}}, {"GAPOWR", {16, 8}}, {"GAPILE", {16, 12}},
      {"GAWEAP", {9, 14}}, {"GAAIRC", {13, 16}}, {"GAREFN", {19, 12}}};
  EXPECT_EQ(placed(), want);
  // The refinery covers 19..21 by 12..14: the harvester takes (19 + 3 / 2, 12 + 3).
  ASSERT_EQ(world_.units().size(), 1u);
  const qv7engine::Unit& u = world_.units()[0];
  EXPECT_EQ(std::make_pair(u.cell_x, u.cell_y), std::make_pair(20, 15));
  EXPECT_TRUE(u.harvester);
  EXPECT_FALSE(u.chrono_miner);
  EXPECT_EQ(u.bale_capacity, 20);
  EXPECT_EQ(u.house, kAllied);
}

TEST_F(StartBase, ARefineryWithoutHarvesterArtStandsAlone) {
  spawn_base(world_, assets_, kSoviet, kX, kY, true, nullptr, 20, false);
  // Index 4 means fifth in line: the refinery comes after yard, plant, barracks and war factory.
  // Without art the harvester alone is left out.
  EXPECT_EQ(building_at(world_, kX + 9, kY + 4), 4);
  EXPECT_TRUE(world_.units().empty());
}

// The unit stands on (17, 8). A plant at column 16 covers that cell and one at 17 begins on it, so
// the first free column is 18, logged as probed+2.
TEST_F(StartBase, ABlockedPowerPlantMovesRightAndSaysHowFar) {
  // Units on the first two footprints' right column push the plant two cells on.
  world_.add_unit(kX + 7, kY, "BLOCK", 0);
  qv7fixtures::capture_log();
  spawn_base(world_, assets_, kSoviet, kX, kY, false, nullptr, 0, false);
  const std::string log = qv7fixtures::captured_log();
  EXPECT_EQ(building_name(world_, assets_, 1), "NAPOWR");
  EXPECT_EQ(cell_of(1), std::make_pair(kX + 8, kY));
  EXPECT_NE(log.find("[base] spawned NAPOWR house=1 at (18,8) probed+2\n"), std::string::npos) << log;
}

TEST_F(StartBase, AStructureThatFitsNowhereIsLoggedAndTheRestStillTried) {
  // Closes columns 16 to 23 of the plant's top row. Every shift up to +7 then starts on a closed
  // cell, and the search goes neither further right nor to another row. The barracks and the
  // factory keep their own offsets, as these count from the start cell and not from the plant.
  for (int x = kX + 6; x < kX + 6 + 8; ++x) block_cell(world_, x, kY);
  qv7fixtures::capture_log();
  spawn_base(world_, assets_, kSoviet, kX, kY, false, nullptr, 0, false);
  const std::string log = qv7fixtures::captured_log();
  EXPECT_EQ(log,
            "[base] spawned NACNST house=1 at (10,8)\n"
            "[base] FAILED to place NAPOWR near (16,8)\n"
            "[base] spawned NAHAND house=1 at (16,12)\n"
            "[base] spawned NAWEAP house=1 at (9,14)\n");
  EXPECT_EQ(world_.buildings().size(), 3u);
}

TEST_F(StartBase, ATypeMissingOrWithoutArtIsSkippedSilently) {
  // Three ways for a structure to be unavailable: art without its main image, a name that the
  // lookup no longer finds, and an art list that ends before the type's index. None of them may
  // log a failure, which is kept for structures that found no room.
  assets_.art[static_cast<std::size_t>(qv7engine::roster_index(assets_, "NAPOWR"))].has_main = false;
  assets_.types[static_cast<std::size_t>(qv7engine::roster_index(assets_, "NAHAND"))].name = "XXHAND";
  // Cutting the list at the factory's own index drops its entry and all after it, so the types
  // outnumber the art and the index has to be checked before use.
  assets_.art.resize(static_cast<std::size_t>(qv7engine::roster_index(assets_, "NAWEAP")));
  qv7fixtures::capture_log();
  spawn_base(world_, assets_, kSoviet, kX, kY, false, nullptr, 0, false);
  EXPECT_EQ(qv7fixtures::captured_log(), "[base] spawned NACNST house=1 at (10,8)\n");
  EXPECT_EQ(world_.buildings().size(), 1u);
}

TEST_F(StartBase, ASquadFillsTheCentreThenRingOneRowByRow) {
  spawn_squad(world_, kX, kY, 5, 1, setup_infantry("E2"));
  std::vector<std::pair<int, int>> cells;
  for (const qv7engine::Unit& u : world_.units()) {
    cells.emplace_back(u.cell_x - kX, u.cell_y - kY);
    EXPECT_EQ(u.house, 1);
    EXPECT_EQ(u.type_name, "E2");
  }
  // Within a ring the rows run from top to bottom and each row from left to right, so the fifth
  // unit starts the middle row.
  const std::vector<std::pair<int, int>> want = {{0, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 0}};
  EXPECT_EQ(cells, want);
}

TEST_F(StartBase, ASquadSkipsTakenAndClosedCellsAndStopsAtRingTwelve) {
  world_.add_unit(kX, kY, "TAKEN", 0);
  block_cell(world_, kX - 1, kY - 1);
  // The centre is taken and the first ring cell closed, so the three go to (0, -1), (1, -1) and
  // (-1, 0). Unit 0 is the one already standing there, which makes the squad units 1 to 3.
  spawn_squad(world_, kX, kY, 3, 0, setup_infantry("E1"));
  ASSERT_EQ(world_.units().size(), 4u);
  EXPECT_EQ(std::make_pair(world_.units()[1].cell_x, world_.units()[1].cell_y), std::make_pair(kX, kY - 1));
  EXPECT_EQ(std::make_pair(world_.units()[3].cell_x, world_.units()[3].cell_y), std::make_pair(kX - 1, kY));

  // A 25 by 25 square holds 625 cells: the rest of a larger squad is not placed.
  qv7assets::MapFile big = flat_map(60, 60);
  World w(big);
  // Around (30, 30) the square spans 18 to 42 on both axes, well inside the 60 by 60 map, so the
  // limit comes from the ring count and not from the map's edge.
  spawn_squad(w, 30, 30, 700, 0, setup_infantry("E1"));
  EXPECT_EQ(w.units().size(), 625u);
  for (const qv7engine::Unit& u : w.units()) {
    EXPECT_LE(std::abs(u.cell_x - 30), 12);
    EXPECT_LE(std::abs(u.cell_y - 30), 12);
  }
}

TEST_F(StartBase, ASquadOfZeroOrLessPlacesNothing) {
  spawn_squad(world_, kX, kY, 0, 0, setup_infantry("E1"));
  spawn_squad(world_, kX, kY, -4, 0, setup_infantry("E1"));
  EXPECT_TRUE(world_.units().empty());
}

TEST_F(StartBase, AHarvesterWithEveryCellWithinEightBlockedIsNotPlaced) {
  // Closes the full square around (20, 18), columns 12 to 28 and rows 10 to 26, the centre
  // included.
  for (int y = kY + 10 - 8; y <= kY + 10 + 8; ++y)
    for (int x = kX + 10 - 8; x <= kX + 10 + 8; ++x) block_cell(world_, x, y);
  EXPECT_EQ(spawn_harvester(world_, setup_vehicle("HARV"), false, 20, 0, kX + 10, kY + 10), -1);
  EXPECT_TRUE(world_.units().empty());
  // One open cell on ring 8 is found: the last of that ring's top row.
  world_.passable_[static_cast<std::size_t>((kY + 2) * world_.grid_w_ + kX + 18)] = 1;
  // The opened cell is (28, 10), eight right of and eight above the target. The result is the new
  // unit's index, 0 in a world without units, where the failed call gave -1.
  EXPECT_EQ(spawn_harvester(world_, setup_vehicle("CMIN"), true, 30, 1, kX + 10, kY + 10), 0);
  const qv7engine::Unit& u = world_.units()[0];
  EXPECT_EQ(std::make_pair(u.cell_x, u.cell_y), std::make_pair(kX + 18, kY + 2));
  EXPECT_TRUE(u.chrono_miner);
  EXPECT_EQ(u.bale_capacity, 30);
  EXPECT_EQ(u.house, 1);
}

// Adds buildings that are still building up, opens them by hand and asks for free units after each
// step. The FreeUnit keys in ini_ name the unit, and miners_ holds the art and capacity for the
// two harvester kinds.
class FreeUnits : public StartBase {
 protected:
  FreeUnits() {
    miners_.harv = setup_vehicle("HARV");
    miners_.cmin = setup_vehicle("CMIN");
    miners_.harv_storage = 20;
    miners_.cmin_storage = 30;
  }
  int add_up(const char* type, int x, int y, int owner) {
    const int t = qv7engine::roster_index(assets_, type);
    const qv7engine::BuildingTypeDef& d = assets_.types[static_cast<std::size_t>(t)];
    // The closing false leaves the building unfinished, so no unit is due until open() is called.
    return world_.add_building(t, x, y, d.foundation_w, d.foundation_h, owner, d.strength, 0, 2.5,
                               false, 0, false);
  }
  // Sets the state directly instead of letting the build-up time pass, so the tests need no world
  // clock.
  void open(int b) { world_.buildings_[static_cast<std::size_t>(b)].state = qv7engine::kBuildingComplete; }
  void call() { spawn_free_units_on_open(world_, assets_, rules_, miners_, served_); }

  qv7assets::Ini ini_ = qv7assets::Ini::parse(
      "[GAREFN]\nFreeUnit=HARV\n[NAREFN]\nFreeUnit=harv\n[GAWEAP]\nFreeUnit=CMIN\n"
      "[NAWEAP]\nFreeUnit=MTNK\n");
  qv7assets::Rules rules_ = qv7assets::Rules::load(ini_);
  qv7engine::MinerAssets miners_;
  // Has to survive between calls, because it records what was already dealt with; a fresh list
  // each time would deliver again.
  std::vector<std::int32_t> served_;
};

TEST_F(FreeUnits, AnOpeningRefineryGetsOneHarvesterOnlyOnce) {
  const int refinery = add_up("GAREFN", 5, 5, 1);
  call();
  EXPECT_TRUE(world_.units().empty());  // still building up
  open(refinery);
  call();
  ASSERT_EQ(world_.units().size(), 1u);
  const qv7engine::Unit& u = world_.units()[0];
  // The refinery at (5, 5) is 3 by 3, so its harvester is due at (5 + 3 / 2, 5 + 3), with the half
  // rounded down.
  EXPECT_EQ(std::make_pair(u.cell_x, u.cell_y), std::make_pair(6, 8));
  EXPECT_EQ(u.house, 1);
  EXPECT_EQ(u.type_name, "HARV");
  EXPECT_EQ(u.bale_capacity, 20);
  EXPECT_FALSE(u.chrono_miner);
  call();
  call();
  EXPECT_EQ(world_.units().size(), 1u);
  // Once served, the list has one entry for each building in the world.
  EXPECT_EQ(served_.size(), world_.buildings().size());
}

TEST_F(FreeUnits, OnlyExactNamesWithLoadedArtGiveAUnit) {
  const int lower = add_up("NAREFN", 5, 5, 0);     // "harv" is not "HARV"
  const int chrono = add_up("GAWEAP", 12, 5, 0);   // "CMIN": the chrono harvester
  const int other = add_up("NAWEAP", 20, 5, 0);    // neither
  const int plant = add_up("NAPOWR", 30, 5, 0);    // no FreeUnit at all
  // This call sees all four while they are unfinished, so the next one meets them as newly opened.
  call();
  for (int b : {lower, chrono, other, plant}) open(b);
  call();
  ASSERT_EQ(world_.units().size(), 1u);
  EXPECT_EQ(world_.units()[0].type_name, "CMIN");
  EXPECT_TRUE(world_.units()[0].chrono_miner);
  EXPECT_EQ(world_.units()[0].bale_capacity, 30);

  // Art that is not loaded gives nothing either.
  miners_.harv.ok = false;
  // This type names HARV exactly, so only the art marked as not loaded can keep the unit away.
  const int refinery = add_up("GAREFN", 5, 20, 0);
  call();
  open(refinery);
  call();
  EXPECT_EQ(world_.units().size(), 1u);
}

}  // namespace start_base_test
