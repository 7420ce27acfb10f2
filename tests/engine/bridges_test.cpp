// Low bridges: the piece tables, changing pieces and the units that die with them, and repair.
#include "engine/world/bridges.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/land_type.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using qv7assets::LandType;

struct PieceCase {
  int id, cls, next, repaired;
  LowAxis axis;
  bool destroyed;
};

TEST(BridgePieces, TablesOfBothFamilies) {
  const PieceCase cases[] = {
      {74, 1, 80, 74, LowAxis::One, false},   {79, 1, 80, 79, LowAxis::One, false},
      {80, 1, 100, 74, LowAxis::One, false},  {82, 1, 100, 74, LowAxis::One, false},
      {83, 1, 89, 83, LowAxis::Two, false},   {88, 1, 89, 88, LowAxis::Two, false},
      {89, 1, 101, 83, LowAxis::Two, false},  {91, 1, 101, 83, LowAxis::Two, false},
      {92, 1, 93, 92, LowAxis::One, false},   {93, 1, 93, 92, LowAxis::One, false},
      {94, 1, 95, 94, LowAxis::One, false},   {95, 1, 95, 94, LowAxis::One, false},
      {96, 1, 97, 96, LowAxis::Two, false},   {97, 1, 97, 96, LowAxis::Two, false},
      {98, 1, 99, 98, LowAxis::Two, false},   {99, 1, 99, 98, LowAxis::Two, false},
      {100, 1, 100, 74, LowAxis::One, true},  {101, 1, 101, 83, LowAxis::Two, true},
      {205, 2, 211, 205, LowAxis::One, false}, {211, 2, 231, 205, LowAxis::One, false},
      {214, 2, 220, 214, LowAxis::Two, false}, {220, 2, 232, 214, LowAxis::Two, false},
      {223, 2, 224, 223, LowAxis::One, false}, {230, 2, 230, 229, LowAxis::Two, false},
      {231, 2, 231, 205, LowAxis::One, true},  {232, 2, 232, 214, LowAxis::Two, true},
      {24, 3, 24, 24, LowAxis::None, false},   {238, 3, 238, 238, LowAxis::None, false},
      {73, 0, 73, 73, LowAxis::None, false},   {102, 0, 102, 102, LowAxis::None, false},
      {204, 0, 204, 204, LowAxis::None, false}, {233, 0, 233, 233, LowAxis::None, false},
      {-1, 0, -1, -1, LowAxis::None, false},
  };
  for (const PieceCase& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(bridge_class_of_overlay(c.id), c.cls);
    EXPECT_EQ(is_low_bridge_overlay(c.id), c.cls == 1 || c.cls == 2);
    EXPECT_EQ(low_bridge_next_stage(c.id), c.next);
    EXPECT_EQ(low_bridge_repaired(c.id), c.repaired);
    EXPECT_EQ(low_bridge_axis(c.id), c.axis);
    EXPECT_EQ(low_bridge_destroyed(c.id), c.destroyed);
  }
}

TEST(BridgePieces, SectionRunsAcrossTheAxis) {
  int xs[3], ys[3];
  low_bridge_section_cells(5, 7, LowAxis::One, xs, ys);
  EXPECT_EQ((std::vector<int>{xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]}), (std::vector<int>{5, 6, 5, 7, 5, 8}));
  low_bridge_section_cells(5, 7, LowAxis::Two, xs, ys);
  EXPECT_EQ((std::vector<int>{xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]}), (std::vector<int>{4, 7, 5, 7, 6, 7}));
  low_bridge_section_cells(5, 7, LowAxis::None, xs, ys);
  EXPECT_EQ((std::vector<int>{xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]}), (std::vector<int>{5, 7, 5, 7, 5, 7}));
}

// A 16 by 16 map with a river on columns 6 to 9 and a low bridge of the first axis across it
// on rows 4 to 6: ends on the banks at columns 5 and 10, spans over the water.
class LowBridge : public ::testing::Test {
 protected:
  static constexpr int kW = 16;
  qv7assets::MapFile map = testing::flat_map(kW, kW);
  World w{map};

  void SetUp() override {
    std::vector<int> ids(kW * kW, -1);
    std::vector<LandType> land(kW * kW, LandType::Clear);
    w.water_passable_.assign(kW * kW, 0);
    w.beach_.assign(kW * kW, 0);
    for (int y = 0; y < kW; ++y)
      for (int x = 6; x <= 9; ++x) {
        land[idx(x, y)] = LandType::Water;
        w.water_passable_[idx(x, y)] = 1;
        w.passable_[idx(x, y)] = 0;
      }
    for (int y = 4; y <= 6; ++y) {
      for (int x = 5; x <= 10; ++x) {
        ids[idx(x, y)] = x == 5 ? 92 : x == 10 ? 94 : 74 + (x % 6);
        w.passable_[idx(x, y)] = 1;  // a standing piece is road
        w.water_passable_[idx(x, y)] = 0;
      }
    }
    w.set_bridges(ids, land);
    w.depth_rules_.armed = true;
  }
  static std::size_t idx(int x, int y) { return static_cast<std::size_t>(y * kW + x); }
  int unit(int x, int y, int domain = 0) { return testing::add_domain_unit(w, x, y, domain); }
  const Unit& u(int i) const { return w.units_[static_cast<std::size_t>(i)]; }
  bool dying(int i) const { return u(i).death_clock >= 0; }
};

TEST_F(LowBridge, SetBridgesKeepsOnlyLowBridgePiecesAndRaisesTheVersion) {
  EXPECT_EQ(w.bridge_overlay_at(7, 5), 74 + 1);
  EXPECT_EQ(w.bridge_overlay_at(5, 4), 92);
  EXPECT_EQ(w.bridge_overlay_at(7, 3), -1);
  EXPECT_EQ(w.bridge_overlay_at(-1, 5), -1);
  EXPECT_EQ(w.bridge_overlay_at(kW, 5), -1);
  EXPECT_EQ(w.bridge_version_, 1u);
  World bare{map};
  EXPECT_EQ(bare.bridge_overlay_at(7, 5), -1);
  std::vector<int> ids(kW * kW, 24);  // high-bridge and other overlays are not low-bridge pieces
  ids[3] = 100;
  bare.set_bridges(ids, {});
  EXPECT_EQ(bare.bridge_overlay_at(3, 0), 100);
  EXPECT_EQ(bare.bridge_overlay_at(4, 0), -1);
  EXPECT_EQ(bare.bridge_tile_land_.size(), size_t(kW * kW));
}

TEST_F(LowBridge, OverlayCellsCountsThePiecesOfTheMapsCells) {
  auto per_cell = [&] {
    int n = 0;
    for (int y = 0; y < kW; ++y)
      for (int x = 0; x < kW; ++x) n += w.bridge_overlay_at(x, y) >= 0 ? 1 : 0;
    return n;
  };
  EXPECT_EQ(w.bridge_overlay_cells(), 18);
  // A destroyed piece still holds its overlay; a cleared cell does not.
  EXPECT_EQ(w.force_bridge_break(7, 5), 3);
  EXPECT_EQ(w.force_bridge_break(7, 5), 3);
  EXPECT_EQ(w.bridge_overlay_cells(), 18);
  w.set_bridge_cell(5, 4, -1);
  EXPECT_EQ(w.bridge_overlay_cells(), 17);
  EXPECT_EQ(per_cell(), 17);
  // Entries past the map's cells are no cells of it; a short grid holds only its own rows.
  w.bridge_ovl_.resize(kW * kW + 5, 74);
  EXPECT_EQ(w.bridge_overlay_cells(), 17);
  w.bridge_ovl_.resize(kW * 5);
  EXPECT_EQ(w.bridge_overlay_cells(), 5);
  EXPECT_EQ(per_cell(), 5);
  w.bridge_ovl_.clear();
  EXPECT_EQ(w.bridge_overlay_cells(), 0);
}

TEST_F(LowBridge, TwoHitsOnASpanSectionDestroyItAnEndOnlyDamages) {
  EXPECT_EQ(w.force_bridge_break(7, 5), 3);
  for (int y = 4; y <= 6; ++y) EXPECT_EQ(w.bridge_overlay_at(7, y), 80);
  EXPECT_EQ(w.force_bridge_break(7, 5), 3);
  for (int y = 4; y <= 6; ++y) EXPECT_EQ(w.bridge_overlay_at(7, y), 100);
  EXPECT_EQ(w.bridge_overlay_at(8, 5), 74 + 2);  // the next column is another section
  // A destroyed cell has no piece to break and no high bridge either.
  EXPECT_EQ(w.force_bridge_break(7, 5), 0);
  EXPECT_EQ(w.force_bridge_break(5, 5), 3);
  EXPECT_EQ(w.bridge_overlay_at(5, 5), 93);
  EXPECT_EQ(w.force_bridge_break(5, 5), 0);  // an end stays damaged
  EXPECT_EQ(w.bridge_overlay_at(5, 5), 93);
  EXPECT_EQ(w.bridge_cells_destroyed(), 3);
}

TEST_F(LowBridge, HitOnTheEdgeRowDamagesTheWholeSection) {
  // A hit on the first or last row of the bridge finds the same three cells across.
  EXPECT_EQ(w.force_bridge_break(7, 4), 3);
  EXPECT_EQ(w.force_bridge_break(7, 6), 3);
  for (int y = 4; y <= 6; ++y) EXPECT_EQ(w.bridge_overlay_at(7, y), 100);
}

TEST_F(LowBridge, BrokenPieceShowsTheWaterBeneath) {
  const std::uint32_t v = w.bridge_version_;
  w.set_bridge_cell(7, 5, 100);
  EXPECT_EQ(w.passable_[idx(7, 5)], 0);
  EXPECT_EQ(w.water_passable_[idx(7, 5)], 1);
  EXPECT_EQ(w.bridge_version_, v + 1);
  w.set_bridge_cell(7, 5, 74);
  EXPECT_EQ(w.passable_[idx(7, 5)], 1);
  EXPECT_EQ(w.water_passable_[idx(7, 5)], 0);
}

TEST_F(LowBridge, TankOnABreakingCellDiesAHoverUnitDoesNot) {
  const int tank = unit(7, 5);
  const int hover = unit(7, 4, 2);
  const int aloft = unit(7, 6);
  w.units_[static_cast<std::size_t>(aloft)].flier = true;
  w.units_[static_cast<std::size_t>(aloft)].altitude = 300;
  w.force_bridge_break(7, 5);
  EXPECT_FALSE(dying(tank));  // damaged, still standing
  w.force_bridge_break(7, 5);
  EXPECT_TRUE(dying(tank));
  EXPECT_EQ(u(tank).strength, 0);
  EXPECT_EQ(w.occ_.at(7, 5), -1);  // let go of its cell
  EXPECT_FALSE(dying(hover));
  EXPECT_FALSE(dying(aloft));
}

TEST_F(LowBridge, LandedFliersAndJumpjetsFallWithTheBridge) {
  const int landed = unit(7, 4);
  w.units_[static_cast<std::size_t>(landed)].flier = true;
  const int jumper = unit(7, 6, 2);  // could stand on the water, but a jumpjet on the ground falls
  w.units_[static_cast<std::size_t>(jumper)].loco.loco.kind = 5;
  w.set_bridge_cell(7, 4, 100);
  w.set_bridge_cell(7, 6, 100);
  EXPECT_TRUE(dying(landed));
  EXPECT_TRUE(dying(jumper));
}

TEST_F(LowBridge, UnitAboutToStepOntoTheBrokenCellDiesOneFartherOffDoesNot) {
  const int near = unit(5, 5);
  w.units_[static_cast<std::size_t>(near)].path = {{5, 5}, {7, 5}};
  const int far = unit(4, 4);
  w.units_[static_cast<std::size_t>(far)].path = {{4, 4}, {7, 5}};  // three cells away
  const int done = unit(6, 5);  // its route is finished
  w.units_[static_cast<std::size_t>(done)].path = {{7, 5}};
  w.units_[static_cast<std::size_t>(done)].path_step = 1;
  const int elsewhere = unit(8, 4);  // going somewhere else first
  w.units_[static_cast<std::size_t>(elsewhere)].path = {{8, 4}, {8, 3}, {7, 5}};
  w.set_bridge_cell(7, 5, 100);
  EXPECT_TRUE(dying(near));
  EXPECT_FALSE(dying(far));
  EXPECT_FALSE(dying(done));
  EXPECT_FALSE(dying(elsewhere));
}

TEST_F(LowBridge, PassengersGoDownSilentlyWithTheirCarrier) {
  const int carrier = unit(7, 5);
  const int rider = unit(0, 0);
  w.units_[static_cast<std::size_t>(carrier)].cargo = {rider};
  w.units_[static_cast<std::size_t>(carrier)].unloading = true;
  w.units_[static_cast<std::size_t>(rider)].carrier = carrier;
  w.set_bridge_cell(7, 5, 100);
  EXPECT_TRUE(dying(carrier));
  EXPECT_TRUE(u(carrier).cargo.empty());
  EXPECT_FALSE(u(carrier).unloading);
  EXPECT_FALSE(u(rider).alive);
  EXPECT_EQ(u(rider).death_clock, -1);  // no death of its own
  EXPECT_EQ(u(rider).carrier, -1);
  EXPECT_EQ(u(rider).cell_x, 7);
  EXPECT_EQ(u(rider).cell_y, 5);
}

TEST_F(LowBridge, HutRepairsTheWholeBridgeAndTheBoatBeneathDies) {
  w.set_bridge_cell(7, 4, 100);
  w.set_bridge_cell(8, 6, 101);  // a destroyed span of the other axis
  w.set_bridge_cell(10, 5, 95);
  const int boat = unit(7, 4, 1);
  const int hut = w.add_building(0, 3, 2, 1, 1, 0, 100, 0, 0, true, 0, false);  // two cells off the bridge
  EXPECT_TRUE(w.bridge_needs_repair_near(hut));
  EXPECT_EQ(w.repair_bridge_near(hut), 3);
  EXPECT_EQ(w.bridge_overlay_at(7, 4), 74);
  EXPECT_EQ(w.bridge_overlay_at(8, 6), 83);
  EXPECT_EQ(w.bridge_overlay_at(10, 5), 94);
  EXPECT_EQ(w.passable_[idx(7, 4)], 1);
  EXPECT_EQ(w.water_passable_[idx(7, 4)], 0);
  EXPECT_TRUE(dying(boat));
  EXPECT_FALSE(w.bridge_needs_repair_near(hut));
  EXPECT_EQ(w.repair_bridge_near(hut), 0);
}

TEST_F(LowBridge, HutTooFarOffHasNoWork) {
  w.set_bridge_cell(7, 4, 100);
  const int hut = w.add_building(0, 2, 1, 1, 1, 0, 100, 0, 0, true, 0, false);  // three cells off
  EXPECT_FALSE(w.bridge_needs_repair_near(hut));
  EXPECT_EQ(w.repair_bridge_near(hut), 0);
  EXPECT_FALSE(w.bridge_needs_repair_near(-1));
  EXPECT_EQ(w.repair_bridge_near(99), 0);
}

// A damaged piece behind another damaged one is still found: the answer comes from the first.
TEST_F(LowBridge, NeedsRepairStopsAtTheFirstDamagedPiece) {
  w.set_bridge_cell(9, 5, 80);
  const int hut = w.add_building(0, 12, 5, 1, 1, 0, 100, 0, 0, true, 0, false);
  EXPECT_TRUE(w.bridge_needs_repair_near(hut));  // reached over the intact end and spans
}

}  // namespace
}  // namespace qv7engine
