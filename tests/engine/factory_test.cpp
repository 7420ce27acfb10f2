/*
 * Tests how a finished unit gets from a factory onto the map. The first tests drive free functions
 * on hand-made buildings and grids: the search for an exit cell, the choice of the primary
 * factory, water footprints and factory lists. The Launch tests then place units in a world, where
 * earlier units, water, rally points and veteran bits affect the result. One of them steps
 * production frame by frame and reads the new unit's cell to see which factory it left from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "econ_world.h"
#include "engine/world/factory.h"

namespace qv7engine {
namespace {

using testing::EconWorld;
using testing::kBarracks;
using testing::kShipyard;
using testing::kWarFactory;

TEST(Factory, ExitSearchOrderAroundAThreeByThreeFactory) {
  Building b;
  b.cell_x = b.cell_y = 10;
  b.width = b.height = 3;
  BuildingTypeDef t;
  t.foundation_w = t.foundation_h = 3;
  std::vector<Cellxy> tried;
  const auto none = exit_cell(b, t, [&](int x, int y) {
    tried.push_back({x, y});
    return false;
  });
  // The predicate refuses every cell, so the search runs to its end and records its whole order.
  // Ring r has 8r cells, and the centre (11, 11) itself is not tried.
  EXPECT_FALSE(none.has_value());
  EXPECT_EQ(tried.size(), 8u + 16u + 24u + 32u);  // rings 1 to 4
  // South comes first in a ring: its bottom row from the middle outward, left before right, then
  // the rows above it. Ring 1 starts at (11, 12), ring 2 at (11, 13).
  const std::vector<Cellxy> first = {
      {11, 12}, {10, 12}, {12, 12}, {10, 11}, {12, 11}, {11, 10}, {10, 10}, {12, 10},
      {11, 13}, {10, 13}, {12, 13}, {9, 13}, {13, 13}, {9, 12}, {13, 12},
  };
  EXPECT_EQ(std::vector<Cellxy>(tried.begin(), tried.begin() + 15), first);

  // On open ground the factory's own cells are taken, so the first exit is (11, 13).
  auto outside = [&](int x, int y) { return x < 10 || x > 12 || y < 10 || y > 12; };
  const auto exit = exit_cell(b, t, outside);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(*exit, (Cellxy{11, 13}));
  // With row 13 shut, the whole south side of ring 2 falls away and the next candidate outside the
  // footprint is (9, 12).
  const auto next = exit_cell(b, t, [&](int x, int y) { return outside(x, y) && y != 13; });
  EXPECT_EQ(*next, (Cellxy{9, 12}));
}

TEST(Factory, PrimaryIsTheMarkedOneElseTheLowestIndex) {
  std::vector<Building> b(4);
  for (Building& s : b) {
    s.state = kBuildingComplete;
    s.type = 3;
  }
  // Building 0 is still going up and building 3 belongs to house 1, which leaves 1 and 2 as
  // candidates for house 0.
  b[0].state = kBuildingUp;
  b[3].house = 1;
  const std::vector<std::int32_t> list{3};
  EXPECT_EQ(primary_factory(b, list, 0), 1);
  set_primary(b, list, 2);
  EXPECT_EQ(primary_factory(b, list, 0), 2);
  EXPECT_TRUE(b[2].primary);
  EXPECT_FALSE(b[1].primary);
  EXPECT_FALSE(b[3].primary);  // another owner's factories are left alone
  set_primary(b, {4}, 1);      // not of the list: nothing changes
  EXPECT_EQ(primary_factory(b, list, 0), 2);
  EXPECT_EQ(primary_factory(b, list, 2), -1);
  b[2].alive = false;
  EXPECT_EQ(primary_factory(b, list, 0), 1);
}

TEST(Factory, WaterFootprintsAndFactoryLists) {
  const std::vector<std::uint8_t> water{1, 1, 0, 1, 1, 1};  // 3 by 2
  EXPECT_TRUE(water_bound_ok(0, 0, 2, 2, water, 3, 2));
  // Cell (2, 0) is the one land cell, and this block covers it; the next one runs off the right
  // edge at x = 3. A footprint of no cells passes wherever it lies.
  EXPECT_FALSE(water_bound_ok(1, 0, 2, 2, water, 3, 2));
  EXPECT_FALSE(water_bound_ok(2, 1, 2, 1, water, 3, 2));
  EXPECT_TRUE(water_bound_ok(5, 5, 0, 0, water, 3, 2));
  // The second list is shorter: type 3 lies past its end and counts as 0, so it comes back for
  // false and not for true.
  EXPECT_EQ(unit_factory_types({0, 1, 1, 1}, {0, 0, 1}, false), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(unit_factory_types({0, 1, 1, 1}, {0, 0, 1}, true), (std::vector<std::int32_t>{2}));
}

class Launch : public ::testing::Test, public EconWorld {
 protected:
  const UnitCombat& profile(int unit) {
    return w.econ_rules_[0].units[static_cast<std::size_t>(unit)].combat;
  }
};

TEST_F(Launch, TheFirstUnitLeavesAtTheSouthDoorAndClearsIt) {
  const int f = add(kWarFactory, 10, 10);
  const int u = w.launch_unit(f, kWarFactory, profile(testing::kTank));
  ASSERT_GE(u, 0);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].cell_x, 11);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(u)].cell_y, 13);
  // No frame passes between the launches, so (11, 13) is still held and the second unit gets the
  // next cell of the ring.
  const int second = w.launch_unit(f, kWarFactory, profile(testing::kTank));
  EXPECT_EQ(w.units_[static_cast<std::size_t>(second)].cell_x, 10);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(second)].cell_y, 13);
  EXPECT_EQ(w.launch_unit(99, kWarFactory, profile(testing::kTank)), -1);
  EXPECT_EQ(w.launch_unit(f, 99, profile(testing::kTank)), -1);
}

TEST_F(Launch, ProductionMovesToTheNewPrimaryFactory) {
  add(testing::kYard, 2, 2);
  const int a = add(kWarFactory, 10, 10);
  const int b = add(kWarFactory, 20, 10);
  ASSERT_EQ(w.econ_produce(0, QueueCat::Vehicle, testing::kTank), EconResult::Started);
  frames(44);  // two factories: 1.25 a frame
  ASSERT_EQ(w.launch_events_.size(), 1u);
  // Column 11 is the middle of the factory at 10, which has the lower index and so is primary at
  // first; after the switch the exit is at 21, the middle of the one at 20.
  EXPECT_EQ(w.units_.back().cell_x, 11);
  EXPECT_TRUE(w.econ_set_primary(0, b));
  ASSERT_EQ(w.econ_produce(0, QueueCat::Vehicle, testing::kTank), EconResult::Started);
  frames(44);
  ASSERT_EQ(w.launch_events_.size(), 2u);
  EXPECT_EQ(w.units_.back().cell_x, 21);
  EXPECT_EQ(w.units_.back().cell_y, 13);
  (void)a;
}

TEST_F(Launch, ShipsComeOutOnWaterNeverOnTheShipyard) {
  std::vector<qv7assets::LandType> land(static_cast<std::size_t>(40 * 40),
                                        qv7assets::LandType{});
  w.water_passable_.assign(40 * 40, 1);
  const int yard = add(kShipyard, 10, 10);
  // Water everywhere but the yard's own cells hold no structure block on the water grid.
  const int u = w.launch_unit(yard, kShipyard, profile(testing::kShip));
  ASSERT_GE(u, 0);
  const Unit& ship = w.units_[static_cast<std::size_t>(u)];
  EXPECT_FALSE(ship.cell_x >= 10 && ship.cell_x <= 12 && ship.cell_y >= 10 && ship.cell_y <= 12);
  EXPECT_EQ(ship.cell_x, 11);
  EXPECT_EQ(ship.cell_y, 13);
  w.water_passable_.clear();
  EXPECT_EQ(w.launch_unit(yard, kShipyard, profile(testing::kShip)), -1);
}

TEST_F(Launch, ARallyPointTakesTheUnitThereAndVeteranBitsPromote) {
  const int f = add(kBarracks, 10, 10);
  w.set_rally(f, 20, 20);
  w.produced_veteran_[0] = 1u << 1;  // infantry factories make veterans
  const int u = w.launch_unit(f, kBarracks, profile(testing::kRifle));
  ASSERT_GE(u, 0);
  const Unit& unit = w.units_[static_cast<std::size_t>(u)];
  EXPECT_EQ(unit.rank, 1);
  EXPECT_FALSE(unit.path.empty());
  EXPECT_EQ(unit.path.back(), (Cellxy{20, 20}));
}

}  // namespace
}  // namespace qv7engine
