// Airstrikes: a designator calls a team of strike planes at an enemy structure; the planes
// enter at the nearer map edge and leave by the far one once their run is over.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/world.h"
#include "fixed_wing_world.h"

namespace qv7engine {
namespace {

using testing::FixedWingWorld;

UnitCombat bomber_type() {
  UnitCombat p = FixedWingWorld::plane_type();
  p.image = "BPLN";
  p.an_type.ammo = 0;  // a strike plane carries at least one round
  return p;
}

UnitCombat designator_type() {
  UnitCombat p;
  p.image = "DESIG";
  p.strength = 100;
  p.infantry = true;
  p.w5.airstrike_team = 3;
  p.w5.elite_airstrike_team = 5;
  p.w5.airstrike_team_type = "BPLN";
  p.w5.airstrike_recharge_time = 100;
  p.w5.elite_airstrike_recharge_time = 40;
  p.w5.airstrike_range = 6;
  return p;
}

struct StrikeWorld : FixedWingWorld {
  int designator = -1;
  int target = -1;
  // A 2 by 2 enemy structure at (bx, by); the designator stands 3 cells west of it.
  StrikeWorld(int bx, int by) {
    world.an_.types["BPLN"] = bomber_type();
    world.w5_.enabled = true;
    target = world.add_building(1, bx, by, 2, 2, 1, 800, 0, 0, true, 2, false);
    designator = add(bx - 3, by, designator_type(), 0);
    unit(designator).target_building = target;
  }
  std::vector<int> planes() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < world.units_.size(); ++i)
      if (world.units_[i].w5.strike_caller >= 0) out.push_back(static_cast<int>(i));
    return out;
  }
};

// Three planes in three rows centred on the target's middle row, clamped to the map.
TEST(Airstrike, ATeamEntersAtTheNearerEdgeInRowsAroundTheTarget) {
  const struct {
    int bx, by;
    int column;
    std::vector<int> rows;
  } cases[] = {
      {5, 8, 0, {8, 9, 10}},
      {5, 0, 0, {0, 1, 2}},
      {5, 18, 0, {18, 19, 19}},
      {13, 8, 19, {8, 9, 10}},
  };
  for (const auto& c : cases) {
    StrikeWorld a(c.bx, c.by);
    a.world.w5_step_airstrike();
    const std::vector<int> planes = a.planes();
    ASSERT_EQ(planes.size(), 3u) << c.bx << "," << c.by;
    for (std::size_t j = 0; j < planes.size(); ++j) {
      const Unit& p = a.unit(planes[j]);
      EXPECT_EQ(p.cell_x, c.column);
      EXPECT_EQ(p.cell_y, c.rows[j]);
      EXPECT_DOUBLE_EQ(p.pos_x, c.column);
      EXPECT_EQ(p.air_naval.wing_state, 1);
      EXPECT_EQ(p.air_naval.target_building, a.target);
      EXPECT_EQ(p.air_naval.target_unit, -1);
      EXPECT_EQ(p.air_naval.ammo, 1);
      EXPECT_EQ(p.air_naval.spawner, -1);
      EXPECT_EQ(p.flight_state, 2);
      EXPECT_DOUBLE_EQ(p.altitude, 1500);
      EXPECT_EQ(p.w5.strike_target, a.target);
      EXPECT_EQ(p.w5.strike_caller, a.designator);
    }
    EXPECT_EQ(a.unit(a.designator).w5.next_strike_frame, 100u);
    EXPECT_EQ(a.world.w5_.event_counters[7], 1u);
    ASSERT_FALSE(a.world.fire_events_.empty());
    const FireEvent& e = a.world.fire_events_.back();
    EXPECT_EQ(e.shooter, a.designator);
    EXPECT_EQ(e.target_building, a.target);
    EXPECT_EQ(e.weapon_slot, 1);
    EXPECT_EQ(e.label, "Flare");
  }
}

TEST(Airstrike, AnEliteDesignatorCallsTheEliteTeamAndRecharge) {
  StrikeWorld a(6, 8);
  a.unit(a.designator).vet.veterancy = 2;
  a.world.w5_.w5_frame = 7;
  a.world.w5_step_airstrike();
  EXPECT_EQ(a.planes().size(), 5u);
  EXPECT_EQ(a.unit(a.designator).w5.next_strike_frame, 47u);
}

TEST(Airstrike, NothingIsCalledOnAnAllyOrBeyondRange) {
  {
    StrikeWorld a(6, 8);
    a.building(a.target).house = 0;
    a.world.w5_step_airstrike();
    EXPECT_TRUE(a.planes().empty());
  }
  {
    StrikeWorld a(10, 8);
    a.unit(a.designator).w5.profile.airstrike_range = 2.9;  // the foundation is 3 cells off
    a.world.w5_step_airstrike();
    EXPECT_TRUE(a.planes().empty());
    a.unit(a.designator).w5.profile.airstrike_range = 3;
    a.world.w5_step_airstrike();
    EXPECT_EQ(a.planes().size(), 3u);
  }
}

TEST(Airstrike, TheDesignatorWaitsForItsTeamEvenAfterTheRecharge) {
  StrikeWorld a(6, 8);
  a.world.w5_step_airstrike();
  const std::vector<int> first = a.planes();
  ASSERT_EQ(first.size(), 3u);
  a.world.w5_.w5_frame = 500;
  a.world.w5_step_airstrike();
  EXPECT_EQ(a.planes().size(), 3u);
  for (int p : first) a.unit(p).alive = false;
  a.world.w5_step_airstrike();
  EXPECT_EQ(a.planes().size(), 6u);
}

TEST(Airstrike, WithoutAFirstPlaneTheDesignatorTriesAgainNextFrame) {
  StrikeWorld a(6, 8);
  a.world.an_.types.erase("BPLN");
  a.world.w5_step_airstrike();
  EXPECT_TRUE(a.planes().empty());
  EXPECT_EQ(a.unit(a.designator).w5.next_strike_frame, 0u);
  EXPECT_EQ(a.world.w5_.event_counters[7], 0u);
  EXPECT_TRUE(a.world.fire_events_.empty());
  a.world.an_.types["BPLN"] = bomber_type();
  a.world.w5_step_airstrike();
  EXPECT_EQ(a.planes().size(), 3u);
}

TEST(Airstrike, NothingRunsWhileTheSpecialsAreOff) {
  StrikeWorld a(6, 8);
  a.world.w5_.enabled = false;
  a.world.w5_step_airstrike();
  EXPECT_TRUE(a.planes().empty());
}

TEST(Airstrike, APlaneTurningHomeLeavesByTheFarSide) {
  StrikeWorld a(6, 8);
  a.world.w5_step_airstrike();
  const int p = a.planes()[0];
  a.unit(p).pos_x = 7.5;
  a.unit(p).cell_y = 9;
  a.unit(p).air_naval.wing_state = 3;
  a.world.w5_step_airstrike();
  EXPECT_EQ(a.unit(p).air_naval.wing_state, 5);
  EXPECT_EQ(a.unit(p).air_naval.route[2], 19);
  EXPECT_EQ(a.unit(p).air_naval.route[3], 9);
  EXPECT_EQ(a.unit(p).air_naval.drops_left, 0);
}

// Through the air layer: the team flies in, fires and flies off the map without dying. The
// planes fire from weapon range: a bomber whose aim point falls inside its turning circle
// would circle it.
TEST(Airstrike, TheTeamStrikesAndLeavesTheMap) {
  StrikeWorld a(6, 8);
  a.world.an_.types["BPLN"].an_type.fighter = true;
  a.world.w5_step_airstrike();
  const std::vector<int> planes = a.planes();
  int frames = 0;
  bool gone = false;
  while (!gone && frames < 1500) {
    a.world.step(testing::kFrame);
    a.world.w5_step_airstrike();  // the feature-wave step calls it once a frame
    ++frames;
    gone = true;
    for (int p : planes) gone = gone && !a.unit(p).alive;
  }
  ASSERT_TRUE(gone);
  for (int p : planes) EXPECT_TRUE(a.unit(p).quiet_removed);
  EXPECT_LT(a.building(a.target).strength, 800);
}

}  // namespace
}  // namespace qv7engine
