/*
 * Tests for walls in both forms the World keeps: overlay walls stored per map cell and walls that
 * are buildings. Warhead flags and damage first become the damage a wall takes, then a stage step
 * decides whether it holds, falls or strikes its neighbours. For overlays a fallen wall is queued
 * in w6_wall_kills_, and its cell opens when w6_apply_wall_kills runs, so hits and applying are
 * two steps. Building walls follow the same stage arithmetic but also lose hit points and end in
 * the destroyed state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/combat_damage.h"
#include "engine/world/walls.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

// The result is the damage to pass on, not a yes or no: 0 means unharmed and -1 means an absolute
// hit. The wall bit passes damage to stone and wood alike, the wood bit to wood only. Negative
// damage gives 0, so it can't be mistaken for the absolute -1, which comes back even when the
// damage is 0.
TEST(WallHitDamage, WarheadBitsDecideWhatAWallTakes) {
  struct Case {
    int flags;
    bool wooden;
    int damage;
    int want;
  };
  const Case cases[] = {
      {0, false, 500, 0},          {0, true, 500, 0},
      {kWallBitWall, false, 80, 80}, {kWallBitWall, true, -5, 0},
      {kWallBitWood, true, 80, 80},  {kWallBitWood, false, 80, 0},
      {kWallBitAbsolute, false, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wall_hit_damage(c.flags, c.wooden, c.damage), c.want) << c.flags << c.wooden;
}

// reduce_wall packs the new stage and its flags into one 64-bit value, so the stage is read
// through wall_result_stage and the flags by mask. A wall of 4 stages at stage 2 moves to 3, its
// last: joined, it holds under an ordinary hit but falls under damage -1.
TEST(ReduceWall, StagesHoldOrFall) {
  struct Case {
    int stage, stages, strength, damage;
    bool connected;
    int want_stage;
    bool destroyed, spread;
  };
  const Case cases[] = {
      {0, 1, 100, 100, true, 1, true, false},    // a single stage falls at once
      {0, 2, 100, 100, true, 1, false, false},   // joined: holds at its last stage
      {0, 2, 100, 100, false, 1, true, false},   // alone: falls there
      {1, 2, 100, 100, true, 2, true, false},    // the next hit ends it
      {0, 4, 100, 100, true, 1, false, false},
      {2, 4, 100, 100, true, 3, false, true},    // last of several: strikes its neighbours
      {2, 4, 100, -1, true, 3, true, true},      // an absolute hit one from the last stage
      {0, 1, 100, -1, true, 1, true, false},
      {15, 40, 100, 100, true, 15, false, false},  // never past stage 15
      {0, 3, 100, 10, true, 1, false, false},    // a weak hit counts without a stream
  };
  for (const Case& c : cases) {
    const std::uint64_t r = reduce_wall(c.stage, c.stages, c.strength, c.damage, c.connected,
                                        nullptr);
    EXPECT_EQ(wall_result_stage(r), c.want_stage) << c.stage << "/" << c.stages << " " << c.damage;
    // The changed flag is set in every row, even at stage 15, where the stage number stays the
    // same. Callers can't infer it by comparing stages.
    EXPECT_NE(r & kWallChanged, 0u);
    EXPECT_EQ((r & kWallDestroyed) != 0, c.destroyed) << c.stage << "/" << c.stages;
    EXPECT_EQ((r & kWallSpread) != 0, c.spread) << c.stage << "/" << c.stages;
  }
}

TEST(ReduceWall, AWeakHitCountsWithItsOddsOnAStream) {
  ProjRng rng;
  int changed = 0;
  const int tries = 20000;
  for (int i = 0; i < tries; ++i) {
    // Each try starts again at stage 0, so the tries don't wear down one wall and the count
    // measures the odds of a single hit. About 5000 of 20000 should count, with 500 allowed either
    // way.
    const std::uint64_t r = reduce_wall(0, 3, 99, 25, true, &rng);
    if ((r & kWallChanged) != 0) {
      ++changed;
    } else {
      EXPECT_EQ(r, 0u);  // unharmed: stage as it was, nothing set
    }
  }
  // 25 / (99 + 1) of the hits.
  EXPECT_NEAR(changed, tries / 4, tries / 40);
}

// The World is built from the map, so the map must be declared first: members are constructed in
// declaration order and destroyed in reverse.
class WallOverlay : public ::testing::Test {
 protected:
  static constexpr int kW = 12;
  qv7assets::MapFile map = testing::flat_map(kW, kW);
  World w{map};
  // Cells are stored row by row, so (3, 3) on this 12-wide map is 3 * 12 + 3 = 39. There is no
  // bounds check; pass only cells on the map.
  std::size_t idx(int x, int y) const { return static_cast<std::size_t>(y * kW + x); }
  // Blocks the cells by hand as well as marking them, so that a test can see passable_ turn to 1
  // when a wall is removed.
  void wall_row(int x0, int x1, int y, int strength, int stages, bool wood = false) {
    for (int x = x0; x <= x1; ++x) {
      w.mark_wall_overlay(x, y, strength, stages, wood);
      w.passable_[idx(x, y)] = 0;
    }
  }
};

// Follows one wall from first hit to open ground. With no neighbour to join, its step from stage 0
// to 1 reaches the last of two stages and queues it at once. The cell stays blocked until the
// queue is applied, which also empties the queue and resets the stage.
TEST_F(WallOverlay, FallsAndOpensItsCellNextFrame) {
  wall_row(3, 3, 3, 10, 2);  // a lone wall of two stages
  EXPECT_EQ(w.wall_overlay_stage(3, 3), 0);
  w.w6_overlay_wall_hit(3, 3, 0, 500);  // no wall bits: nothing
  EXPECT_EQ(w.wall_overlay_stage(3, 3), 0);
  w.w6_overlay_wall_hit(3, 3, kWallBitWall, 500);
  EXPECT_EQ(w.wall_overlay_stage(3, 3), 1);
  ASSERT_EQ(w.w6_wall_kills_.size(), 1u);
  EXPECT_EQ(w.passable_[idx(3, 3)], 0);  // still blocked this frame
  // A queued wall must ignore further hits, or its cell would be in the queue twice.
  w.w6_overlay_wall_hit(3, 3, kWallBitWall, 500);  // already falling: no second hit
  EXPECT_EQ(w.w6_wall_kills_.size(), 1u);
  w.w6_apply_wall_kills();
  EXPECT_TRUE(w.w6_wall_kills_.empty());
  EXPECT_EQ(w.passable_[idx(3, 3)], 1);
  EXPECT_EQ(w.crush_wall_[idx(3, 3)], 2);
  EXPECT_EQ(w.wall_overlay_stage(3, 3), 0);
  w.w6_overlay_wall_hit(3, 3, kWallBitAbsolute, 500);  // gone: nothing more
  EXPECT_TRUE(w.w6_wall_kills_.empty());
  // Stage 0 is also the answer for a cell off the map or without a wall, so it doesn't prove that
  // an intact wall stands there.
  EXPECT_EQ(w.wall_overlay_stage(-1, 3), 0);
  w.w6_overlay_wall_hit(-1, 3, kWallBitAbsolute, 1);  // off the map: ignored
}

// The queue is not applied between the last two hits, so the second size check still counts the
// wooden wall and shows that the stone one added nothing.
TEST_F(WallOverlay, JoinedWallsHoldAndWoodNeedsItsBit) {
  wall_row(2, 3, 5, 10, 2);
  w.w6_overlay_wall_hit(2, 5, kWallBitWall, 50);
  EXPECT_EQ(w.wall_overlay_stage(2, 5), 1);
  EXPECT_TRUE(w.w6_wall_kills_.empty());  // joined to (3, 5)
  wall_row(6, 6, 6, 10, 1, true);
  w.w6_overlay_wall_hit(6, 6, kWallBitWood, 50);
  EXPECT_EQ(w.w6_wall_kills_.size(), 1u);
  wall_row(8, 8, 8, 10, 1, false);
  w.w6_overlay_wall_hit(8, 8, kWallBitWood, 50);
  EXPECT_EQ(w.w6_wall_kills_.size(), 1u);  // stone is not harmed by a wood-only warhead
}

// The absolute hit takes (4, 4) from stage 2 to 3 and fells it. Its spread of 200 beats the
// strength of 150, so (3, 4) surely goes from 0 to 1. That is not its last stage, so it doesn't
// spread in turn and (2, 4) stays intact.
TEST_F(WallOverlay, AFallingWallOfSeveralStagesStrikesIntactNeighboursOnly) {
  wall_row(2, 6, 4, 150, 4);  // the spread's 200 is a full hit
  // Stages are written directly because real hits could also spread or queue walls before the hit
  // under test.
  w.wall_ov_stage_[idx(4, 4)] = 2;
  w.wall_ov_stage_[idx(5, 4)] = 1;  // already damaged: the spread passes it by
  w.w6_overlay_wall_hit(4, 4, kWallBitAbsolute, 0);
  EXPECT_EQ(w.wall_overlay_stage(4, 4), 3);
  EXPECT_EQ(w.wall_overlay_stage(3, 4), 1);
  EXPECT_EQ(w.wall_overlay_stage(5, 4), 1);
  EXPECT_EQ(w.wall_overlay_stage(2, 4), 0);
  ASSERT_EQ(w.w6_wall_kills_.size(), 1u);
  EXPECT_EQ(w.w6_wall_kills_[0], static_cast<std::int32_t>(idx(4, 4)));
}

// Cells hold a 1-based number into a shared list of kinds, with 0 for no wall. One kind from the
// first two cells and 254 from the loop fill it to 255. Marking (3, 1) again doesn't release its
// earlier kinds, and once the list is full a new kind leaves its cell at 0.
TEST_F(WallOverlay, KindsAreSharedAndCappedAt255) {
  w.mark_wall_overlay(1, 1, 0, 0, false);  // raised to 1 and 1
  w.mark_wall_overlay(2, 1, 1, 1, false);
  EXPECT_EQ(w.wall_ov_types_.size(), 1u);
  EXPECT_EQ(w.wall_ov_type_[idx(1, 1)], w.wall_ov_type_[idx(2, 1)]);
  for (int k = 2; k <= 255; ++k) w.mark_wall_overlay(3, 1, k, 1, false);
  EXPECT_EQ(w.wall_ov_types_.size(), 255u);
  EXPECT_EQ(w.wall_ov_type_[idx(3, 1)], 255);
  w.mark_wall_overlay(4, 1, 9999, 1, false);  // a 256th kind
  EXPECT_EQ(w.wall_ov_types_.size(), 255u);
  EXPECT_EQ(w.wall_ov_type_[idx(4, 1)], 0);
  // Column 12 must be rejected by its own range: the plain index 1 * 12 + 12 = 24 would land on
  // (0, 2).
  w.mark_wall_overlay(kW, 1, 1, 1, false);  // off the map
}

// The blast is at cell (5, 5), as 256 units make one cell. Damage 50 beats strength 10 and the
// walls have a single stage, so each one reached falls at once even though it is joined.
TEST_F(WallOverlay, AnAreaHitReachesTheOverlaysOfItsRings) {
  wall_row(4, 6, 6, 10, 1);
  Unit shooter;
  shooter.house = 1;
  shooter.damage = 50;
  shooter.cell_spread = 1;
  shooter.w6.wall_flags = kWallBitWall;
  damage_area(w, w.units_, w.buildings_, w.occ_, shooter, -1, -1, 5 * 256, 5 * 256, 0);
  EXPECT_EQ(w.w6_wall_kills_.size(), 3u);  // (4, 6), (5, 6) and (6, 6) are in ring 1
}

// Here types_[0] is a wall of 3 damage levels and types_[1] a plain hut; the first argument of
// add_building picks between them. The types must be in place before a building of them is hit.
class WallBuilding : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(12, 12);
  World w{map};
  void SetUp() override {
    BuildingTypeDef wall;
    wall.name = "WALL";
    wall.wall = true;
    wall.damage_levels = 3;
    BuildingTypeDef plain;
    plain.name = "HUT";
    w.types_ = {wall, plain};
  }
  int wall_at(int x, int y, int armor = 0) {
    return w.add_building(0, x, y, 1, 1, 2, 300, armor, 0, true, 0, false);
  }
  const Building& b(int i) const { return w.buildings_[static_cast<std::size_t>(i)]; }
};

// A hit takes one stage, however large its damage: 400 exceeds all 300 hit points, yet only 300 /
// 3 = 100 go each time. The third hit leaves the last stage and destroys the wall despite its
// neighbour.
TEST_F(WallBuilding, LosesStagesAndHitPointsTogether) {
  const int a = wall_at(3, 3);
  wall_at(4, 3);  // a neighbour: the last stage holds
  EXPECT_EQ(w6_wall_building_hit(w, w.units_, w.buildings_, a, kWallBitWall, 400), 1);
  EXPECT_EQ(b(a).wall_stage, 1);
  EXPECT_EQ(b(a).strength, 200);
  w6_wall_building_hit(w, w.units_, w.buildings_, a, kWallBitWall, 400);
  EXPECT_EQ(b(a).wall_stage, 2);
  EXPECT_EQ(b(a).strength, 100);
  EXPECT_EQ(b(a).state, kBuildingComplete);
  w6_wall_building_hit(w, w.units_, w.buildings_, a, kWallBitWall, 400);
  EXPECT_EQ(b(a).state, kBuildingDestroyed);
  EXPECT_EQ(b(a).strength, 0);
}

TEST_F(WallBuilding, SpreadsToIntactNeighboursAndCurtainHolds) {
  const int a = wall_at(3, 3);
  const int north = wall_at(3, 2);
  const int east = wall_at(4, 3);
  w.buildings_[static_cast<std::size_t>(a)].wall_stage = 1;
  w.buildings_[static_cast<std::size_t>(east)].invulnerable_frames = 5;
  // Damage -1 is the absolute hit, given straight to the stage step. From stage 1 of 3 it reaches
  // the last stage, falls though joined, and spreads.
  wall_building_reduce(w, w.units_, w.buildings_, a, -1);
  EXPECT_EQ(b(a).state, kBuildingDestroyed);
  EXPECT_EQ(b(north).wall_stage, 1);
  // The spread goes through the stage arithmetic, not through the curtain test of a hit.
  EXPECT_EQ(b(east).wall_stage, 1);
  // A return of 1 means the target was a wall, not that it was harmed. Without the curtain this
  // hit would take it from stage 1 to its last and destroy it. A hut or an index past the list
  // gives 0.
  EXPECT_EQ(w6_wall_building_hit(w, w.units_, w.buildings_, east, kWallBitAbsolute, 0), 1);
  EXPECT_EQ(b(east).state, kBuildingComplete);
  const int hut = w.add_building(1, 8, 8, 1, 1, 2, 300, 0, 0, true, 0, false);
  EXPECT_EQ(w6_wall_building_hit(w, w.units_, w.buildings_, hut, kWallBitAbsolute, 0), 0);
  EXPECT_EQ(w6_wall_building_hit(w, w.units_, w.buildings_, 99, kWallBitAbsolute, 0), 0);
}

// The armor makes a building wall wooden, not its type: both walls here share one type. They stand
// apart, so neither result can come from a spread.
TEST_F(WallBuilding, WoodenWallsNeedTheWoodOrWallBit) {
  const int wood = wall_at(3, 3, kArmorWood);
  const int stone = wall_at(6, 6);
  w6_wall_building_hit(w, w.units_, w.buildings_, wood, kWallBitWood, 400);
  w6_wall_building_hit(w, w.units_, w.buildings_, stone, kWallBitWood, 400);
  EXPECT_EQ(b(wood).wall_stage, 1);
  EXPECT_EQ(b(stone).wall_stage, 0);
}

}  // namespace
}  // namespace qv7engine
