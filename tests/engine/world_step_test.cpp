// The logic frame: its fixed-rate projectile clock, the clean-up rhythm, freed foundations,
// the process-wide damage hooks and the moves combat asks for.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/building.h"
#include "engine/world/combat_acquire.h"
#include "engine/world/damage_hooks.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::flat_map;
using testing::kFrame;

TEST(WorldStep, ProjectileClockRunsOneStepPerFifteenthWhateverTheRounding) {
  const qv7assets::MapFile map = flat_map(8, 8);
  for (const auto& [dt, per_frame] : {std::pair{kFrame, 1}, std::pair{2.0 / 15.0, 2}}) {
    World w(map);
    w.enable_projectiles(ProjectileRules{});
    // Six hundred frames give rounding error time to build up. The count must match on each frame,
    // not just at the end: with dt 2/15 the clock reads 2 after the first step and 1200 after the
    // last.
    for (int f = 1; f <= 600; ++f) {
      w.step(dt);
      ASSERT_EQ(w.proj_frame_, f * per_frame) << "dt " << dt << " frame " << f;
    }
  }
  // Without enable_projectiles the clock stays at 0, even though the world is stepped.
  World off(map);
  off.step(kFrame);
  EXPECT_EQ(off.proj_frame_, 0);
}

TEST(WorldStep, DeadUnitsReleaseTheirBuffersEvery150thFrame) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  Unit& dead = w.add_unit(1, 1, "U", 0);
  dead.alive = false;
  dead.path = {{1, 1}, {2, 2}};
  dead.path_step = 1;
  // reserve() allocates a buffer but adds no elements, so the list is empty yet still holds memory
  // for the clean-up to give back.
  dead.cargo.reserve(4);
  w.step(kFrame);  // frame 0
  // Capacity is checked rather than size, because clearing a vector empties it but keeps its
  // buffer.
  EXPECT_EQ(w.units_[0].path.capacity(), 0u);
  EXPECT_EQ(w.units_[0].path_step, 0);
  EXPECT_EQ(w.units_[0].cargo.capacity(), 0u);

  // The unit gets a new route after the clean-up of frame 0. The loop below then runs frames 1 to
  // 149, which must leave it alone, and the next step is frame 150, which drops it and resets
  // path_step.
  w.units_[0].path = {{3, 3}};
  w.units_[0].path_step = 1;
  while (w.repair_frame_ < 150) w.step(kFrame);
  EXPECT_EQ(w.units_[0].path.size(), 1u) << "kept between the clean-up frames";
  w.step(kFrame);  // frame 150
  EXPECT_TRUE(w.units_[0].path.empty());
  EXPECT_EQ(w.units_[0].path_step, 0);
}

TEST(WorldStep, CargoListsOfDeadUnitsKeepTheirPassengers) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  Unit& dead = w.add_unit(1, 1, "U", 0);
  dead.alive = false;
  // Counterpart of the empty reserved list above: frame 0 is a clean-up frame, but a cargo list
  // with entries in it must survive the unit's death.
  dead.cargo = {5, 6};
  w.step(kFrame);
  EXPECT_EQ(w.units_[0].cargo, (std::vector<std::int32_t>{5, 6}));
}

TEST(WorldStep, ADyingBuildingFreesItsFoundationOnce) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  const int b = w.add_building(-1, 2, 2, 2, 2, 0, 100, 0, 0, true, 0, false);
  // The 2 by 2 foundation at (2,2) covers columns and rows 2 to 3, so (3,3) is its far corner. On
  // a grid 8 wide that is index 3 * 8 + 3 = 27.
  const std::size_t cell = static_cast<std::size_t>(3 * w.grid_w_ + 3);
  ASSERT_EQ(w.passable_[cell], 0);
  w.step(kFrame);
  EXPECT_EQ(w.passable_[cell], 0) << "standing";
  kill_building(w.buildings_[static_cast<std::size_t>(b)]);
  w.step(kFrame);
  EXPECT_EQ(w.passable_[cell], 1);
  EXPECT_TRUE(w.buildings_[static_cast<std::size_t>(b)].footprint_released);
  // The release is a one-time event recorded in footprint_released. If each step reopened the
  // cells of a dead building, it would open a cell that has since been closed for another reason.
  w.passable_[cell] = 0;  // something else closes the cell again
  w.step(kFrame);
  EXPECT_EQ(w.passable_[cell], 0);
}

TEST(WorldStep, ADestroyedBuildingLeavesTheMapAfterOneSecond) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  w.add_building(-1, 2, 2, 1, 1, 0, 100, 0, 0, true, 0, false);
  kill_building(w.buildings_[0]);
  // Fourteen steps come to 14/15 of a second, just short of the limit. The two steps after it
  // reach 16/15, so the check does not depend on how the fifteenth step rounds.
  for (int f = 0; f < 14; ++f) w.step(kFrame);
  EXPECT_TRUE(w.buildings_[0].alive);
  w.step(kFrame);
  w.step(kFrame);
  EXPECT_FALSE(w.buildings_[0].alive);
}

TEST(WorldStep, ABuildingUnderConstructionCompletesOnTime) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  // The 1.0 is the build time in seconds and the false after it adds the building unfinished. As
  // above, 14 steps fall short of the second and 16 pass it.
  w.add_building(-1, 2, 2, 1, 1, 0, 100, 0, 1.0, false, 0, false);
  for (int f = 0; f < 14; ++f) w.step(kFrame);
  EXPECT_EQ(w.buildings_[0].state, kBuildingUp);
  w.step(kFrame);
  w.step(kFrame);
  EXPECT_EQ(w.buildings_[0].state, kBuildingComplete);
}

struct FeedProbe {
  int calls = 0;
};
// The feed hands back the untyped user pointer it was set up with, so that pointer must refer to a
// FeedProbe for the cast to hold.
void probe_feed(void* user, bool, int, int, int) { ++static_cast<FeedProbe*>(user)->calls; }

TEST(WorldStep, TheCallersHooksStayOutsideTheStepAndComeBackAfterIt) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  FeedProbe probe;
  std::vector<HitRec> mine;
  damage_feed() = DamageFeed{&probe, &probe_feed};
  hit_log() = &mine;
  w.w7_rules_.enabled = true;
  w.step(kFrame);
  EXPECT_EQ(damage_feed().user, &probe);
  EXPECT_EQ(damage_feed().fn, &probe_feed);
  EXPECT_EQ(hit_log(), &mine);
  // Both hooks point at locals of this test. They must be cleared before those go out of scope, or
  // a later test would write through dangling pointers.
  damage_feed() = DamageFeed{};
  hit_log() = nullptr;
}

// The unit must have a route: back() on an empty vector is undefined.
Cellxy route_end(const World& w, int i) { return w.units_[static_cast<std::size_t>(i)].path.back(); }

TEST(WorldStep, ApproachRequestsToOneCellMoveAsOneFormation) {
  const qv7assets::MapFile map = flat_map(16, 16);
  World w(map);
  const int a = testing::add_domain_unit(w, 2, 2);
  const int b = testing::add_domain_unit(w, 2, 4);
  // Each request names a unit, a cell and a last field. With 1 in that field, requests for the
  // same cell are spread over separate cells; with 0, as in the second world, each unit is sent to
  // the cell itself.
  w.apply_combat_moves({{a, 10, 10, 1}, {b, 10, 10, 1}});
  ASSERT_FALSE(w.units_[0].path.empty());
  ASSERT_FALSE(w.units_[1].path.empty());
  EXPECT_NE(route_end(w, a), route_end(w, b)) << "distinct formation cells";

  World exact(map);
  testing::add_domain_unit(exact, 2, 2);
  testing::add_domain_unit(exact, 2, 4);
  exact.apply_combat_moves({{0, 10, 10, 0}, {1, 10, 10, 0}});
  EXPECT_EQ(route_end(exact, 0), (Cellxy{10, 10}));
  EXPECT_EQ(route_end(exact, 1), (Cellxy{10, 10})) << "exact cells are ordered one by one";
}

TEST(WorldStep, UnderTheThreatRulesACombatMoveKeepsTheMissionAndAnOnGoingRoute) {
  const qv7assets::MapFile map = flat_map(16, 16);
  for (const bool threat : {false, true}) {
    World w(map);
    w.w7_rules_.enabled = threat;
    const int u = testing::add_domain_unit(w, 2, 2);
    w.order_unit_move(u, 9, 2);
    w.units_[0].tgt.mission = 11;
    w.units_[0].tgt.guard_cell.x = 2;
    // The step index serves as a marker: a newly planned route would reset it, so a value still at
    // 3 shows that the route was left alone.
    w.units_[0].path_step = 3;  // on the way
    w.apply_combat_moves({{u, 9, 2, 0}});
    // The request names the cell where the route already ends. Under the threat rules that changes
    // nothing; without them the route is planned again.
    EXPECT_EQ(w.units_[0].path_step == 3, threat) << "threat " << threat;

    // A different cell replaces the route in both modes, and under the threat rules the mission
    // and guard cell outlive even that.
    w.apply_combat_moves({{u, 4, 9, 0}});
    EXPECT_EQ(route_end(w, u), (Cellxy{4, 9}));
    if (threat) {
      EXPECT_EQ(w.units_[0].tgt.mission, 11);
      EXPECT_EQ(w.units_[0].tgt.guard_cell.x, 2);
    }
  }
}

TEST(WorldStep, CombatMovesSkipDeadDyingAndUnknownUnits) {
  const qv7assets::MapFile map = flat_map(16, 16);
  World w(map);
  testing::add_domain_unit(w, 2, 2);
  testing::add_domain_unit(w, 3, 3);
  w.units_[0].alive = false;
  // This unit is dying but still has alive set, so checking alive alone would not exclude it. A
  // unit that is not dying has a clock of -1.
  w.units_[1].death_clock = 0.2;
  // Besides the dead and the dying unit, 7 and -1 lie outside units_ and must be rejected before
  // they are used as an index. Both values of the last field occur, so both kinds of request are
  // covered.
  w.apply_combat_moves({{0, 9, 9, 0}, {1, 9, 9, 1}, {7, 9, 9, 0}, {-1, 9, 9, 1}});
  EXPECT_TRUE(w.units_[0].path.empty());
  EXPECT_TRUE(w.units_[1].path.empty());
}

}  // namespace
}  // namespace qv7engine
