// Where a structure may stand, and the build-up and death clocks of the structure table.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "engine/world/building.h"
#include "engine/world/building_placement.h"
#include "engine/world/occupancy.h"
#include "engine/world/ore_field.h"

namespace qv7engine {
namespace {

constexpr int kW = 24;
constexpr int kH = 24;

// Defaults to a finished, full-strength structure of type 0, so a test names only what it changes.
Building structure(int x, int y, int w, int h, int owner, int state = kBuildingComplete,
                   int type = 0) {
  Building b;
  b.type = type;
  b.cell_x = x;
  b.cell_y = y;
  b.width = w;
  b.height = h;
  b.house = owner;
  b.state = state;
  b.strength = b.max_strength = 100;
  return b;
}

class Placement : public ::testing::Test {
 protected:
  // Each cell starts buildable. The area below keeps a pointer to this vector, so a test that
  // zeroes a cell changes what the next check sees.
  std::vector<std::uint8_t> grid = std::vector<std::uint8_t>(kW * kH, 1);
  PlacementArea area{&grid, kW, kH};
  Occupancy occ;
  std::vector<Building> buildings;

  void SetUp() override { occ.reset(kW, kH); }

  // The asking house is fixed at 0, which makes owner 0 "own" throughout these tests.
  PlacementCheck check(int x, int y, int w, int h, int adjacent = 1, bool waive = false,
                       const std::vector<std::uint8_t>* base = nullptr,
                       const BuildMask* mask = nullptr, const AllyBuild* ally = nullptr) {
    return placement_check(x, y, w, h, 0, adjacent, area, occ, buildings, waive, base, mask,
                           ally);
  }
};

TEST_F(Placement, AdjacencyCountsTheCellsStrictlyBetweenTheRectangles) {
  buildings.push_back(structure(4, 4, 2, 2, 0));  // right edge at column 5
  // Left edge at column 7: one free column (6) between them.
  EXPECT_TRUE(check(7, 4, 2, 2, 1).ok);
  // The same spot with an allowance of 0 fails on distance alone: the cells stay legal, and ok
  // needs both legal cells and a nearby base.
  const PlacementCheck too_far = check(7, 4, 2, 2, 0);
  EXPECT_FALSE(too_far.ok);
  EXPECT_FALSE(too_far.near_base);
  EXPECT_EQ(too_far.cells, std::vector<bool>(4, true));
  // The larger of the two gaps counts: diagonal with gaps 1 and 2.
  EXPECT_FALSE(check(7, 8, 2, 2, 1).ok);
  // Column 6 lies between them, and so do rows 6 and 7, giving gaps of 1 and 2. An allowance of 1
  // fails and 2 passes.
  EXPECT_TRUE(check(7, 8, 2, 2, 2).ok);
}

TEST_F(Placement, AnOverlappedCellIsIllegalThoughTheGapIsZero) {
  buildings.push_back(structure(4, 4, 2, 2, 0));
  const PlacementCheck r = check(5, 5, 2, 2);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.near_base);
  // Cells are listed row by row. The structure covers columns and rows 4 to 5, so only the first
  // cell, (5, 5), is taken.
  EXPECT_EQ(r.cells, (std::vector<bool>{false, true, true, true}));
}

TEST_F(Placement, ADyingStructureNeitherBlocksNorCountsButOneBuildingUpDoesBoth) {
  buildings.push_back(structure(4, 4, 2, 2, 0, kBuildingDestroyed));
  // The state alone rules the structure out here, as its alive flag is still set.
  EXPECT_FALSE(check(6, 4, 2, 2).near_base);
  EXPECT_EQ(check(4, 4, 2, 2).cells, std::vector<bool>(4, true));
  buildings[0].state = kBuildingUp;
  EXPECT_TRUE(check(6, 4, 2, 2).ok);
  EXPECT_EQ(check(4, 4, 2, 2).cells, std::vector<bool>(4, false));
  buildings[0].alive = false;  // a freed slot is nothing at all
  EXPECT_FALSE(check(6, 4, 2, 2).near_base);
}

TEST_F(Placement, OnlyAWallMayStandOnOreWhenTheStaticGridIsUsed) {
  // Touches (5, 5) diagonally, so adjacency holds and the ore, the wall flag and the static grid
  // decide the results below.
  buildings.push_back(structure(4, 4, 1, 1, 0));
  std::vector<std::uint8_t> static_grid(kW * kH, 1);
  OreField ore(kW, kH);
  ore.set(5, 5, kOreOre, 3, 0);
  BuildMask mask{&static_grid, &ore, false};
  EXPECT_FALSE(check(5, 5, 1, 1, 1, false, nullptr, &mask).ok);
  mask.wall = true;
  EXPECT_TRUE(check(5, 5, 1, 1, 1, false, nullptr, &mask).ok);
  // The wall exception covers ore only; a cell that the static grid forbids stays forbidden for a
  // wall too.
  static_grid[5 * kW + 5] = 0;
  EXPECT_FALSE(check(5, 5, 1, 1, 1, false, nullptr, &mask).ok);
  // Without a static grid the ore is not looked at.
  mask.static_grid = nullptr;
  mask.wall = false;
  EXPECT_TRUE(check(5, 5, 1, 1, 1, false, nullptr, &mask).ok);
}

TEST_F(Placement, CellsOffTheGridOrHeldByUnitsAreIllegal) {
  // Adjacency is waived in this test so that the cells alone decide. Column 23 is the last one, so
  // the second cell of this footprint falls outside.
  EXPECT_EQ(check(kW - 1, 0, 2, 1, 0, true).cells, (std::vector<bool>{true, false}));
  EXPECT_EQ(check(-1, 0, 1, 1, 0, true).cells, std::vector<bool>{false});
  grid[3 * kW + 3] = 0;
  EXPECT_FALSE(check(3, 3, 1, 1, 0, true).ok);
  occ.set(8, 8, 7, 0);
  EXPECT_FALSE(check(8, 8, 1, 1, 0, true).ok);
  occ.spots.assign(kW * kH * 3, Occupancy::kEmpty);
  // Each cell owns three consecutive spots, so the index is the cell index times 3 plus the spot,
  // here 2. One occupied spot is enough to block the whole cell.
  occ.spots[(9 * kW + 9) * 3 + 2] = 3;  // an infantryman in the third spot
  EXPECT_FALSE(check(9, 9, 1, 1, 0, true).ok);
  EXPECT_TRUE(check(10, 10, 1, 1, 0, true).ok);
}

TEST_F(Placement, WaivingAdjacencyAcceptsAFreeFootprintFarFromEveryStructure) {
  buildings.push_back(structure(0, 0, 1, 1, 0));
  const PlacementCheck r = check(18, 18, 3, 3, 1, true);
  EXPECT_TRUE(r.ok);
  // A waiver also reports near_base as true, although 17 columns separate the two.
  EXPECT_TRUE(r.near_base);
  EXPECT_FALSE(check(18, 18, 3, 3, 1, false).ok);
}

TEST_F(Placement, TheBaseMaskAndAlliesDecideWhichStructuresCount) {
  buildings.push_back(structure(4, 4, 1, 1, 0, kBuildingComplete, 1));  // own type 1
  buildings.push_back(structure(14, 4, 1, 1, 1, kBuildingComplete, 2));  // house 1, type 2
  // The mask is indexed by building type: entry 1 is zero, so the own structure of type 1 no
  // longer counts as base.
  const std::vector<std::uint8_t> mask_no_1{1, 0};
  EXPECT_FALSE(check(5, 4, 1, 1, 1, false, &mask_no_1).near_base);
  const std::vector<std::uint8_t> short_mask{0};  // types beyond the mask count
  EXPECT_TRUE(check(5, 4, 1, 1, 1, false, &short_mask).near_base);

  const std::vector<std::uint8_t> allied{0, 1};
  std::vector<std::uint8_t> eligible{0, 0, 1};
  // An ally's structure needs both entries: its house in the first list and its type in the
  // second. The record points at the vectors, so clearing an entry below takes effect without
  // rebuilding it.
  const AllyBuild ally{&allied, &eligible};
  EXPECT_TRUE(check(15, 4, 1, 1, 1, false, nullptr, nullptr, &ally).ok);
  eligible[2] = 0;
  EXPECT_FALSE(check(15, 4, 1, 1, 1, false, nullptr, nullptr, &ally).ok);
  EXPECT_FALSE(check(15, 4, 1, 1, 1).ok);
}

TEST_F(Placement, TheLargestFoundationAnywhereIsCheckedWithoutOverflow) {
  // A foundation as large as the largest map, at the ends of the coordinate range and over
  // a standing structure: every cell is judged, none is legal, and nothing overflows.
  constexpr int kSide = qv7assets::MapFile::kGridSize;
  buildings.push_back(structure(2, 2, 2, 2, 0));
  const std::size_t cells = static_cast<std::size_t>(kSide) * kSide;
  // Adding a width to the coordinates near the top, or subtracting across the range from the
  // lowest ones, would leave the range of int, which is undefined for signed numbers.
  for (const Cellxy at : {Cellxy{0, 0}, Cellxy{2147483647 - 3, 2147483647 - 3},
                          Cellxy{-2147483647 - 1, 5}, Cellxy{1, -2147483647 - 1}}) {
    const PlacementCheck c = check(at.x, at.y, kSide, kSide, 2147483647);
    EXPECT_FALSE(c.ok);
    ASSERT_EQ(c.cells.size(), cells);
  }
  const PlacementCheck c = check(0, 0, kSide, kSide, 0, true);
  // Cells are stored row by row with kSide per row, so this index is column 2 of row 2.
  EXPECT_FALSE(c.cells[static_cast<std::size_t>(2 * kSide + 2)]);  // under the structure
  EXPECT_TRUE(c.cells[0]);
  // The cells of a foundation stop at the largest coordinate.
  EXPECT_EQ(foundation_cells(2147483647 - 1, 0, kSide, 2).size(), 4u);
  // Only the row at the largest coordinate remains, with 3 columns. In the check above, 2 columns
  // by 2 rows remain.
  EXPECT_EQ(foundation_cells(0, 2147483647, 3, kSide).size(), 3u);
}

TEST(BuildingFrames, BuildUpUsesTheFirstHalfOfTheSprite) {
  Building b = structure(0, 0, 1, 1, 0, kBuildingUp);
  b.buildup_duration = 10.0;
  b.buildup_elapsed = 5.0;
  // Half of 20 frames is 10, and 5 of 10 seconds is halfway through them, hence frame 5. Past the
  // end the result is held at 9, the last frame of that half.
  EXPECT_EQ(buildup_frame(b, 20), 5);
  b.buildup_elapsed = 50.0;
  EXPECT_EQ(buildup_frame(b, 20), 9);
  // Half of a one-frame sprite is no frame at all, so the result must be held at 0 rather than
  // become -1.
  EXPECT_EQ(buildup_frame(b, 1), 0);
  b.buildup_duration = 0;
  // A zero duration counts as finished, so it must not be used as a divisor.
  EXPECT_EQ(buildup_frame(b, 20), 9);
}

TEST(BuildingFrames, TheDamagedFrameNeedsFourFramesAndTheThreshold) {
  Building b = structure(0, 0, 1, 1, 0);
  b.strength = 50;
  // The threshold itself counts as damaged: 50 of 100 is exactly 0.5, while 51 is already above
  // it.
  EXPECT_EQ(building_frame(b, 4, 0.5), 1);
  EXPECT_EQ(building_frame(b, 3, 0.5), 0);
  b.strength = 51;
  EXPECT_EQ(building_frame(b, 4, 0.5), 0);
  b.max_strength = 0;
  // With no maximum strength there is no ratio to compute, and the structure shows as damaged.
  EXPECT_EQ(building_frame(b, 4, 0.5), 1);
}

TEST(BuildingSteps, BuildUpEndsOnTimeAndTheDeadLeaveTheirSlotAfterOneSecond) {
  std::vector<Building> table{structure(0, 0, 1, 1, 0, kBuildingUp),
                              structure(3, 0, 1, 1, 0)};
  table[0].buildup_duration = 0.2;
  // -1 marks a structure that is not dying; killing it starts the clock at 0.
  EXPECT_EQ(table[1].death_timer, -1.0);
  kill_building(table[1]);
  EXPECT_EQ(table[1].state, kBuildingDestroyed);
  EXPECT_EQ(table[1].strength, 0);
  EXPECT_EQ(table[1].death_timer, 0.0);
  std::vector<std::int32_t> done;
  for (int f = 0; f < 14; ++f) {
    const auto finished = step_buildings(table, 1.0 / 15.0);
    if (!finished.empty()) done.push_back(f);
  }
  EXPECT_EQ(done, std::vector<std::int32_t>{2});  // 3 frames of 1/15 s reach 0.2 s
  // Fifteen sums of 1/15 fall just short of a second: the slot frees on the sixteenth frame.
  step_buildings(table, 1.0 / 15.0);
  EXPECT_TRUE(table[1].alive);
  step_buildings(table, 1.0 / 15.0);
  EXPECT_FALSE(table[1].alive);
  // The freed slot stays in the table, so the indices of other structures do not shift.
  EXPECT_EQ(table.size(), 2u);
}

}  // namespace
}  // namespace qv7engine
