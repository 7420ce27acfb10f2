#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

TEST(AbilityKillUnit, StartsDyingLetsGoAndForgetsItsOrders) {
  const qv7assets::MapFile map = testing::flat_map(4, 4);
  World w{map};
  const int u = testing::add_domain_unit(w, 1, 1);
  Unit& unit = w.units_[static_cast<std::size_t>(u)];
  unit.strength = 40;
  unit.target_unit = 3;
  unit.target_building = 2;
  unit.path = {{1, 1}, {2, 1}};
  unit.path_step = 1;
  ASSERT_EQ(w.occ_.at(1, 1), u);
  w.ability_kill_unit(u, 7);
  EXPECT_EQ(unit.strength, 0);
  EXPECT_EQ(unit.vet.killer, 7);
  EXPECT_EQ(unit.death_clock, 0);
  EXPECT_TRUE(unit.alive);  // alive until the dying clock runs out
  EXPECT_EQ(w.occ_.at(1, 1), -1);
  EXPECT_EQ(unit.target_unit, -1);
  EXPECT_EQ(unit.target_building, -1);
  EXPECT_TRUE(unit.path.empty());
  // A dying unit is not killed again: the first killer stays.
  w.ability_kill_unit(u, 9);
  EXPECT_EQ(unit.vet.killer, 7);
  // No killer leaves the record as it is.
  const int v = testing::add_domain_unit(w, 2, 2);
  w.ability_kill_unit(v, -1);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(v)].vet.killer, -1);
  w.ability_kill_unit(-1, 0);  // an invalid index is ignored
}

}  // namespace
}  // namespace qv7engine
