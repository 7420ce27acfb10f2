// Building, superweapon and resignation commands reach the World's operations, and only for
// the buildings the rules let the sender touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands/apply_command.h"
#include "econ_world.h"
#include "sw_fixture.h"

namespace qv7engine {
namespace {

using testing::EconWorld;
using testing::sw_hundred;

// Each test gets a fresh economy world through the second base class. on_building names one
// building as the command's subject, and its house is the sender, not necessarily the owner, which
// is how the tests send orders for buildings of another house.
class ApplyBuildingCommand : public ::testing::Test, public EconWorld {
 protected:
  Building& b(int i) { return w.buildings_[static_cast<std::size_t>(i)]; }
  Command on_building(EventType type, int building, int house = 0) {
    Command c;
    c.type = type;
    c.house = static_cast<std::int8_t>(house);
    c.whom = {Target{Target::kBuilding, building}};
    return c;
  }
};

// Overrides the one callback these tests look at and keeps the houses in the order they were
// reported.
struct DestructHost : CommandHost {
  std::vector<int> destructed_houses;
  void destructed(int h) override { destructed_houses.push_back(h); }
};

// The building at (12, 2) belongs to house 1 while the commands come from house 0, so its power
// must stay on.
TEST_F(ApplyBuildingCommand, PowerSwitchesOnlyTheSendersOwnBuilding) {
  const int mine = add(testing::kRadar, 6, 2);
  const int theirs = add(testing::kRadar, 12, 2, 1);
  apply_command(w, on_building(EventType::PowerOff, mine), nullptr);
  EXPECT_TRUE(b(mine).powered_down);
  apply_command(w, on_building(EventType::PowerOff, theirs), nullptr);
  EXPECT_FALSE(b(theirs).powered_down);
  apply_command(w, on_building(EventType::PowerOn, mine), nullptr);
  EXPECT_FALSE(b(mine).powered_down);
  apply_command(w, on_building(EventType::PowerOff, 999), nullptr);  // out of range: nothing
}

TEST_F(ApplyBuildingCommand, SellReachesTheSaleWhichRefusesAnotherHousesBuilding) {
  const int mine = add(testing::kRadar, 6, 2);
  const int theirs = add(testing::kRadar, 12, 2, 1);
  // Both buildings get the same duration, so the refused and the accepted sale do not differ in
  // it; what differs is the owner.
  b(mine).buildup_duration = b(theirs).buildup_duration = 2;
  apply_command(w, on_building(EventType::Sell, theirs), nullptr);
  EXPECT_FALSE(b(theirs).selling);
  apply_command(w, on_building(EventType::Sell, mine), nullptr);
  EXPECT_TRUE(b(mine).selling);

  const int other = add(testing::kRadar, 20, 2);
  b(other).buildup_duration = 2;
  Command by_cell;
  by_cell.type = EventType::SellCell;
  // The building was placed at (20, 2), so (21, 3) is a cell inside its foundation and not its
  // corner: the sale has to find the building that covers the cell.
  by_cell.cells = {21, 3, -1, -1};
  apply_command(w, by_cell, nullptr);
  EXPECT_TRUE(b(other).selling);
}

// Repair is a toggle, so sending the same command twice ends where it began. The rally point and
// the primary flag are set outright, and a sender from another house must leave both as they were.
TEST_F(ApplyBuildingCommand, RepairTogglesAndRallyAndPrimaryTouchOnlyOwnBuildings) {
  const int mine = add(testing::kWarFactory, 6, 2);
  const int second = add(testing::kWarFactory, 6, 8);
  b(mine).strength = 50;
  apply_command(w, on_building(EventType::Repair, mine), nullptr);
  EXPECT_TRUE(b(mine).repairing);
  apply_command(w, on_building(EventType::Repair, mine), nullptr);
  EXPECT_FALSE(b(mine).repairing);

  Command rally = on_building(EventType::Archive, mine);
  rally.tarcom = Target::cell(15, 16);
  apply_command(w, rally, nullptr);
  EXPECT_TRUE(b(mine).has_rally);
  EXPECT_EQ(b(mine).rally_x, 15);
  EXPECT_EQ(b(mine).rally_y, 16);
  // The copy keeps the building and changes the sender and the cell; had it been accepted, the
  // rally x would read 1 instead of 15.
  Command foreign_rally = rally;
  foreign_rally.house = 1;
  foreign_rally.tarcom = Target::cell(1, 1);
  apply_command(w, foreign_rally, nullptr);
  EXPECT_EQ(b(mine).rally_x, 15);

  apply_command(w, on_building(EventType::Primary, second), nullptr);
  EXPECT_TRUE(b(second).primary);
  EXPECT_FALSE(b(mine).primary);
  apply_command(w, on_building(EventType::Primary, mine, 1), nullptr);
  EXPECT_FALSE(b(mine).primary);
}

TEST_F(ApplyBuildingCommand, SpecialPlaceFiresTheHousesReadySuperweapon) {
  w.grant_superweapon(0, SuperweaponType::IronCurtain, 0, 1, 1, 1, sw_hundred());
  // The superweapon has to charge before it can be fired. The assertion after the loop guards the
  // rest, since a weapon that was not ready would make the later "no longer ready" check
  // meaningless.
  for (int i = 0; i < 3; ++i) w.step_superweapon(kDt);
  ASSERT_TRUE(w.sw_ready(0, SuperweaponType::IronCurtain));
  Command c;
  c.type = EventType::SpecialPlace;
  c.value = static_cast<std::int32_t>(SuperweaponType::IronCurtain);
  c.cells = {10, 10, -1, -1};
  // House 1 was not granted the weapon. Its command must neither fire nor use up the charge of
  // house 0, which is why readiness is checked again before the real sender fires.
  c.house = 1;  // a house without it: nothing
  apply_command(w, c, nullptr);
  EXPECT_TRUE(w.sw_ready(0, SuperweaponType::IronCurtain));
  c.house = 0;
  apply_command(w, c, nullptr);
  EXPECT_FALSE(w.sw_ready(0, SuperweaponType::IronCurtain));
  c.value = 12345;  // no such kind: nothing, and no crash
  apply_command(w, c, nullptr);
}

// With victory off the command leaves no trace: the house is not defeated and the host hears
// nothing. With it on, both happen once; a repeat for a house already defeated must not report it
// again.
TEST_F(ApplyBuildingCommand, DestructResignsOnlyWhileVictoryIsOn) {
  w.ensure_houses_default();
  Command c;
  c.type = EventType::Destruct;
  DestructHost host;
  apply_command(w, c, &host);
  EXPECT_TRUE(host.destructed_houses.empty());
  EXPECT_FALSE(w.house_defeated(0));

  w.enable_victory(true, false);
  apply_command(w, c, &host);
  EXPECT_EQ(host.destructed_houses, std::vector<int>{0});
  EXPECT_TRUE(w.house_defeated(0));
  apply_command(w, c, &host);  // already defeated: nothing more
  EXPECT_EQ(host.destructed_houses.size(), 1u);
}

}  // namespace
}  // namespace qv7engine
