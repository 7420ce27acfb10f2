/*
 * Exercises the ore search and the harvester's dock, parking, refinery, teleport and free-unit
 * helpers on a flat 30 by 30 map that each test arranges by hand. SearchWorld owns the map and the
 * world and passes the world's own grids to the free functions, so a blocked cell or an added unit
 * counts from the next call on. Several answers rest on tie-breaking order as much as on distance,
 * so an extra ore cell, wall or building in a test can change them. Distances count a diagonal
 * step as one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/ore_search.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace ore_search_test {

constexpr int kRefinery = 0;

// The map has to stay above the world, since members are built in the order they are declared and
// the world is built from the map.
struct SearchWorld {
  qv7assets::MapFile map = testing::flat_map(30, 30);
  World w{map};
  std::vector<std::int32_t> refineries{kRefinery};

  // A start cell of -1, -1 skips nothing; any other sx, sy names one cell the search must pass
  // over. A unit of -1 searches on behalf of no unit.
  bool find(int unit, int x, int y, int radius, int& ox, int& oy, int sx = -1, int sy = -1) {
    return find_reachable_ore(w.ore_, w.passable_, w.grid_w_, w.grid_h_, w.occ_, unit, x, y, radius,
                              sx, sy, ox, oy);
  }
  void block(int x, int y) { w.passable_[static_cast<std::size_t>(y * w.grid_w_ + x)] = 0; }
  // Covers 4 by 3 cells from (x, y) and gives back the building's index. With complete false it is
  // still building up.
  int refinery_at(int x, int y, int owner = 0, bool complete = true) {
    return w.add_building(kRefinery, x, y, 4, 3, owner, 900, 0, 10.0, complete, 3, false);
  }
};

TEST(FindReachableOre, NearestReachableCell) {
  SearchWorld s;
  s.w.ore_.set(10, 7, kOreOre, 3, 0);   // three rows up, behind a wall
  s.w.ore_.set(10, 15, kOreOre, 3, 0);  // five rows down
  // The wall spans all 30 columns, so there is no way round it to row 7.
  for (int x = 0; x < 30; ++x) s.block(x, 8);
  int ox = -1;
  int oy = -1;
  ASSERT_TRUE(s.find(-1, 10, 10, 6, ox, oy));
  EXPECT_EQ(ox, 10);
  EXPECT_EQ(oy, 15);
  // Radius 4 reaches rows 6 to 14, which leaves out the ore on row 15.
  EXPECT_FALSE(s.find(-1, 10, 10, 4, ox, oy)) << "the upper cell is in range but walled off";
  EXPECT_FALSE(s.find(-1, 10, 10, -1, ox, oy));
}

TEST(FindReachableOre, TiesGoToTheUpperRowThenTheLeftColumn) {
  SearchWorld s;
  // All three cells are three steps away: (10, 13) straight down, the other two three rows up and
  // two columns aside. In a straight line (10, 13) would be nearer and there would be no tie.
  s.w.ore_.set(10, 13, kOreOre, 3, 0);
  s.w.ore_.set(12, 7, kOreOre, 3, 0);
  s.w.ore_.set(8, 7, kOreOre, 3, 0);
  int ox = -1;
  int oy = -1;
  ASSERT_TRUE(s.find(-1, 10, 10, 5, ox, oy));
  EXPECT_EQ(ox, 8);
  EXPECT_EQ(oy, 7);
  ASSERT_TRUE(s.find(-1, 10, 10, 5, ox, oy, 8, 7));
  EXPECT_EQ(ox, 12);
  EXPECT_EQ(oy, 7);
}

TEST(FindReachableOre, OwnCellQualifiesOthersCellsDoNot) {
  SearchWorld s;
  const int me = testing::add_domain_unit(s.w, 10, 10);
  const int other = testing::add_domain_unit(s.w, 11, 10);
  (void)other;
  s.w.ore_.set(10, 10, kOreOre, 1, 0);
  s.w.ore_.set(11, 10, kOreOre, 1, 0);
  s.w.ore_.set(14, 10, kOreGems, 1, 0);
  int ox = -1;
  int oy = -1;
  ASSERT_TRUE(s.find(me, 10, 10, 6, ox, oy));
  EXPECT_EQ(ox, 10);
  EXPECT_EQ(oy, 10);
  // With its own cell skipped, the unit goes past the held (11, 10) to the gems four cells away,
  // which count as ore too.
  ASSERT_TRUE(s.find(me, 10, 10, 6, ox, oy, 10, 10));
  EXPECT_EQ(ox, 14) << "the cell next door holds another unit";
}

TEST(FindReachableOre, BoxClippedToTheGrid) {
  SearchWorld s;
  s.w.ore_.set(0, 0, kOreOre, 1, 0);
  int ox = -1;
  int oy = -1;
  // Only clipping keeps this scan to 900 cells. The second search covers columns 35 to 45, which
  // leaves nothing inside the grid.
  ASSERT_TRUE(s.find(-1, 2, 2, 1000000000, ox, oy));
  EXPECT_EQ(ox, 0);
  EXPECT_FALSE(s.find(-1, 40, 40, 5, ox, oy));
}

TEST(DockApproachCell, BelowTheMiddleThenTheSideThenTheRing) {
  SearchWorld s;
  const int r = s.refinery_at(10, 10);
  const Building& b = s.w.buildings_[static_cast<std::size_t>(r)];
  auto dock = [&] { return dock_approach_cell(b, s.w.passable_, s.w.grid_w_, s.w.grid_h_); };
  // The footprint is columns 10 to 13 and rows 10 to 12, so below the middle is (10 + 4 / 2, 10 +
  // 3) and the side is (10 + 4, 10 + 3 / 2).
  EXPECT_EQ(dock(), (Cellxy{12, 13}));
  s.block(12, 13);
  EXPECT_EQ(dock(), (Cellxy{14, 11}));
  s.block(14, 11);
  EXPECT_EQ(dock(), (Cellxy{9, 9}));
  for (int y = 9; y <= 13; ++y)
    for (int x = 9; x <= 14; ++x) s.block(x, y);
  // With the whole ring blocked, the answer falls back to the cell below the middle although it
  // cannot be entered.
  EXPECT_EQ(dock(), (Cellxy{12, 13}));
}

TEST(OnDockArea, AroundTheDockAndBelowTheMiddle) {
  SearchWorld s;
  s.refinery_at(10, 10);
  auto on = [&](int x, int y) {
    return on_dock_area(s.w.buildings_, s.refineries, s.w.passable_, s.w.grid_w_, s.w.grid_h_, x, y);
  };
  EXPECT_TRUE(on(13, 14));
  // The area is the dock cell and its eight neighbours, columns 11 to 13 and rows 12 to 14, so it
  // overlaps the refinery's own bottom row.
  EXPECT_TRUE(on(11, 12));
  EXPECT_FALSE(on(15, 15));
  s.block(12, 13);  // the dock moves to (14, 11); below the middle still counts
  EXPECT_TRUE(on(15, 10));
  EXPECT_TRUE(on(13, 14));
  EXPECT_FALSE(on(12, 15));
  s.w.buildings_[0].state = kBuildingDestroyed;
  EXPECT_FALSE(on(13, 14));
  s.w.buildings_[0].state = kBuildingUp;
  EXPECT_TRUE(on(13, 14)) << "a refinery still building up counts";
  EXPECT_FALSE(on_dock_area(s.w.buildings_, {}, s.w.passable_, s.w.grid_w_, s.w.grid_h_, 13, 14));
}

TEST(ParkingCell, FirstFreeCellOfTheRingsFromRadiusTwo) {
  SearchWorld s;
  int ox = -1;
  int oy = -1;
  auto park = [&](int x, int y) {
    return parking_cell(s.w.buildings_, s.refineries, s.w.passable_, s.w.grid_w_, s.w.grid_h_,
                        s.w.occ_, x, y, ox, oy);
  };
  ASSERT_TRUE(park(5, 5));
  EXPECT_EQ((Cellxy{ox, oy}), (Cellxy{3, 3}));
  testing::add_domain_unit(s.w, 3, 3);
  // Row 3 of the ring is tried from the left: (3, 3) is now held and (4, 3) blocked, so (5, 3) is
  // next.
  s.block(4, 3);
  ASSERT_TRUE(park(5, 5));
  EXPECT_EQ((Cellxy{ox, oy}), (Cellxy{5, 3}));
  // Next to a refinery the dock area is skipped, and no answer is ever one cell away.
  s.refinery_at(10, 10);
  for (int y = 12; y <= 16; ++y)
    for (int x = 10; x <= 16; ++x) {
      if (!park(x, y)) continue;
      EXPECT_GE(chebyshev(ox, oy, x, y), 2);
      EXPECT_FALSE(on_dock_area(s.w.buildings_, s.refineries, s.w.passable_, s.w.grid_w_,
                                s.w.grid_h_, ox, oy));
    }
  EXPECT_FALSE(park(40, 40));
}

TEST(NearestRefinery, ActiveOwnRefineryNearestToItsDock) {
  SearchWorld s;
  s.refinery_at(2, 2);                 // below-middle cell (4, 5)
  s.refinery_at(20, 2);                // (22, 5)
  s.refinery_at(12, 2, 1);             // another house's
  s.refinery_at(12, 12, 0, false);     // still building up
  auto nearest = [&](int house, int x, int y) {
    return nearest_refinery(s.w.buildings_, s.w.building_types(), s.refineries, house, x, y);
  };
  // Cells (4, 5) and (22, 5) are both nine columns from 13. From column 14 they are ten and eight
  // away, and the nine rows make the second one 9 against 10. The unfinished refinery would be
  // nearest of all if it counted.
  EXPECT_EQ(nearest(0, 13, 14), 0) << "a tie goes to the lower index";
  EXPECT_EQ(nearest(0, 14, 14), 1);
  EXPECT_EQ(nearest(1, 0, 0), 2);
  EXPECT_EQ(nearest(2, 0, 0), -1);
  s.w.buildings_[0].alive = false;
  EXPECT_EQ(nearest(0, 13, 14), 1);
}

TEST(TeleportUnit, TargetOrNearestFreeCell) {
  SearchWorld s;
  const int u = testing::add_domain_unit(s.w, 1, 1);
  const int blocker = testing::add_domain_unit(s.w, 20, 20);
  (void)blocker;
  s.w.units_[static_cast<std::size_t>(u)].path = {{1, 1}, {2, 1}};
  s.w.units_[static_cast<std::size_t>(u)].path_step = 1;
  auto jump = [&](int x, int y) {
    teleport_unit(s.w.units_[static_cast<std::size_t>(u)], u, x, y, s.w.passable_, s.w.grid_w_,
                  s.w.grid_h_, s.w.occ_);
    const Unit& unit = s.w.units_[static_cast<std::size_t>(u)];
    return Cellxy{unit.cell_x, unit.cell_y};
  };
  EXPECT_EQ(jump(10, 10), (Cellxy{10, 10}));
  const Unit& unit = s.w.units_[static_cast<std::size_t>(u)];
  EXPECT_TRUE(unit.path.empty());
  EXPECT_EQ(unit.pos_x, 10.0);
  EXPECT_EQ(s.w.occ_.at(1, 1), -1);
  EXPECT_EQ(s.w.occ_.at(10, 10), u);
  EXPECT_EQ(jump(20, 20), (Cellxy{20, 19})) << "north of the held cell";
  s.block(20, 19);
  s.block(21, 19);
  // The free north-west cell (19, 19) is passed over here and above, so the neighbours are not
  // tried row by row as the parking rings are.
  EXPECT_EQ(jump(20, 20), (Cellxy{21, 20}));
  for (int y = 17; y <= 23; ++y)
    for (int x = 17; x <= 23; ++x)
      if (x != 20 || y != 20) s.block(x, y);
  EXPECT_EQ(jump(20, 20), (Cellxy{16, 16})) << "first cell of the ring of radius 4";
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) s.block(x, y);
  EXPECT_EQ(jump(3, 3), (Cellxy{16, 16})) << "nowhere to go: it stays";
  EXPECT_EQ(s.w.occ_.at(16, 16), u);
}

TEST(FreeUnitGrandOpenings, OnceWhenBuildUpEnds) {
  SearchWorld s;
  s.refinery_at(2, 2, 0, false);
  s.refinery_at(12, 2, 0, true);
  s.w.add_building(1, 20, 20, 2, 2, 0, 100, 0, 1.0, false, 1, false);
  const std::vector<bool> flags{true, false};
  // One entry for each building, with -1 for one not seen before. The two surplus entries must be
  // cut off, and the call leaves 0 for a building still going up and 1 for a complete one.
  std::vector<std::int32_t> last{-1, -1, -1, 7, 7};
  EXPECT_TRUE(free_unit_grand_openings(s.w.buildings_, flags, last).empty());
  EXPECT_EQ(last, (std::vector<std::int32_t>{0, 1, 0}));
  s.w.buildings_[0].state = kBuildingComplete;
  s.w.buildings_[2].state = kBuildingComplete;
  // Building 2 finishes as well, but the flags are indexed by building type and type 1 has none.
  EXPECT_EQ(free_unit_grand_openings(s.w.buildings_, flags, last), (std::vector<std::int64_t>{0}));
  EXPECT_TRUE(free_unit_grand_openings(s.w.buildings_, flags, last).empty());
  std::vector<std::int32_t> fresh;
  EXPECT_TRUE(free_unit_grand_openings(s.w.buildings_, flags, fresh).empty())
      << "first seen already active";
}

}  // namespace ore_search_test
}  // namespace qv7engine
