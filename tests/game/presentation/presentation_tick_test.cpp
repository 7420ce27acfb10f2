// The presentation's pass for one simulation step: what it keeps of the units between steps.
#include <gtest/gtest.h>

#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_layers.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace presentation_tick_test {

// Runs logic_tick step by step and watches the global g_chutes, which holds a parachute record for
// each dropping unit under its index in world_.units_. A test changes the units, calls step() and
// reads the record; ticks count from 1, so a record's start tick tells which step opened it.
class PresentationTick : public ::testing::Test {
 protected:
  PresentationTick() : map_(testing::flat_map(12, 12)), world_(map_) { g_local_house = 0; }
  void step() { p_.logic_tick(world_, assets_, 0, {}); }
  int add_unit(int x, int y) {
    Unit u;
    u.type_name = "E1";
    u.pos_x = u.cell_x = x;
    u.pos_y = u.cell_y = y;
    world_.units_.push_back(u);
    return int(world_.units_.size()) - 1;
  }
  // A height above 0 hangs the unit on the parachute carrier; 0 puts it on the ground with no
  // carrier.
  void drop(int unit, double height) {
    Unit& u = world_.units_[std::size_t(unit)];
    u.carrier = height > 0 ? World::kParachuteCarrier : -1;
    u.air_naval.chute_height = height;
  }

  qv7assets::MapFile map_;
  World world_;
  BuildingAssets assets_;
  Presentation p_;
};

TEST_F(PresentationTick, ParachutesOpenWithTheDropAndReopenAfterALanding) {
  const int falling = add_unit(3, 3);
  const int carried = add_unit(5, 5);
  // This unit is carried by unit 2, an ordinary carrier, so having a carrier is not enough to open
  // a parachute.
  world_.units_[std::size_t(carried)].carrier = 2;
  add_unit(6, 6);
  drop(falling, 40);
  step();
  ASSERT_EQ(g_chutes.size(), 1u) << "only a unit dropping from a height";
  EXPECT_EQ(g_chutes.at(falling).start_tick, 1);
  EXPECT_EQ(g_chutes.at(falling).landing_tick, -1);
  step();
  EXPECT_EQ(g_chutes.at(falling).start_tick, 1) << "the canopy keeps the tick it opened";
  g_chutes.at(falling).landing_tick = 2;  // the painter saw it land
  g_chutes.at(falling).x = 3;
  drop(falling, 0);
  step();
  EXPECT_EQ(g_chutes.at(falling).landing_tick, 2) << "a landed record stays for its last frames";
  // The fourth step sees a new drop on a landed record and starts it afresh: start 4, no landing,
  // x back to 0.
  drop(falling, 25);
  step();
  const PresChute& again = g_chutes.at(falling);
  EXPECT_EQ(again.start_tick, 4);
  EXPECT_EQ(again.landing_tick, -1);
  EXPECT_EQ(again.x, 0);
  world_.units_[std::size_t(falling)].alive = false;
  // The unit still has its height of 25, so with the map emptied first, only its death can keep a
  // record from appearing.
  g_chutes.clear();
  step();
  EXPECT_TRUE(g_chutes.empty()) << "a dead unit opens nothing";
}

}  // namespace presentation_tick_test
}  // namespace qv7engine
