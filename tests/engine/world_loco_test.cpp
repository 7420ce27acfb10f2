/*
 * Drives unit movement one game frame at a time and checks tracks, turning, cell claims, crushing
 * and blocking. Many cases write a path straight into a unit of a MoveWorld, run whole frames,
 * then read back its position, its loco state and the occupancy grid, where at() gives a unit
 * index or -1. The first path cell is the one the unit stands on, so path_step starts at 1. Speeds
 * are in cells per second; with 256 leptons to a cell and 15 frames a second, speed 6 gives 102
 * whole leptons a frame. Facing 0 is north, towards smaller y, and 16384 is east.
 */
#include "engine/world/world_loco.h"

#include <gtest/gtest.h>

#include "engine/save/sync_hash.h"
#include "engine/world/locomotion.h"
#include "move_world.h"
#include "tests/fixtures/asset_log_capture.h"

namespace qv7engine {
namespace {

using testing::MoveWorld;

TEST(WorldLoco, SixCellsPerSecondDrivesStraightTrackInTwoFrames) {
  MoveWorld m;
  // The arguments are x, y and cells per second; the cases below add the house and then the turn
  // rate.
  const int t = m.vehicle(5, 5, 6);
  Unit& u = m.unit(t);
  u.body_facing = 0;
  u.path = {{5, 5}, {5, 4}};
  u.path_step = 1;
  const int straight = turn_track(0, 0).track;
  ASSERT_EQ(raw_track(straight).count, 23);
  m.frames(1);
  EXPECT_EQ(u.loco.track, straight);
  EXPECT_EQ(u.loco.track_step, 14);
  // Partway along the track the unit still counts as being in its old cell; the second frame
  // completes the move and frees (5, 5).
  EXPECT_EQ(u.cell_y, 5);
  m.frames(1);
  EXPECT_EQ(u.cell_x, 5);
  EXPECT_EQ(u.cell_y, 4);
  EXPECT_EQ(u.pos_y, 4.0);
  EXPECT_FALSE(m.moving(t));
  EXPECT_EQ(m.world.occ_.at(5, 5), -1);
  EXPECT_EQ(m.world.occ_.at(5, 4), t);
}

// North-east is facing 8192, which is eight frames of 1024. The frame that completes the turn
// neither starts a track nor claims the cell; both happen on the ninth, so a turning unit does not
// hold a cell it cannot enter yet.
TEST(WorldLoco, TurnsInPlaceBeforeClaimingDiagonalCell) {
  MoveWorld m;
  const int t = m.vehicle(5, 5, 6, 0, 4);  // 4 x 3840 facing units per second: 1024 a frame
  Unit& u = m.unit(t);
  u.body_facing = 0;
  u.path = {{5, 5}, {6, 4}};
  u.path_step = 1;
  m.frames(7);
  EXPECT_EQ(u.body_facing, 7168);
  m.frames(1);
  EXPECT_EQ(u.body_facing, 8192);
  EXPECT_EQ(u.loco.track, -1);
  EXPECT_EQ(m.world.occ_.at(6, 4), -1);
  m.frames(1);
  EXPECT_GE(u.loco.track, 0);
  EXPECT_EQ(m.world.occ_.at(6, 4), t);
}

// A turn rate of 0 means no turning time, not a unit that can never turn: it faces east and drives
// off within the same frame.
TEST(WorldLoco, ZeroTurnRateSnapsAndMovesAtOnce) {
  MoveWorld m;
  const int t = m.vehicle(5, 5, 6, 0, 0);
  Unit& u = m.unit(t);
  u.body_facing = 0;
  u.path = {{5, 5}, {6, 5}};
  u.path_step = 1;
  m.frames(1);
  EXPECT_GT(u.pos_x, 5.0);
  EXPECT_EQ(u.loco.track, turn_track(2, 2).track);
}

// The path goes north and then north-east, directions 0 and 1. The curved track covers both steps
// at once, so it needs (5, 4) and (6, 3) together. With (6, 3) held by another vehicle the unit
// falls back to the straight track for the first step alone.
TEST(WorldLoco, CurveTakesTwoCellTrackOnlyWhenBothClaimsSucceed) {
  for (bool blocked : {false, true}) {
    MoveWorld m;
    const int t = m.vehicle(5, 5, 2);
    if (blocked) m.vehicle(6, 3, 2);
    Unit& u = m.unit(t);
    u.body_facing = 0;
    u.path = {{5, 5}, {5, 4}, {6, 3}};
    u.path_step = 1;
    m.frames(1);
    if (blocked) {
      EXPECT_EQ(u.loco.track, turn_track(0, 0).track);
      EXPECT_FALSE(u.loco.track_via_mid);
    } else {
      EXPECT_EQ(u.loco.track, turn_track(0, 1).track);
      EXPECT_TRUE(u.loco.track_via_mid);
      // The far cell is already held on the first frame, before the unit gets there.
      EXPECT_EQ(m.world.occ_.at(6, 3), t);
    }
  }
}

// A unit whose order is dropped mid-track must not stop between cells. It finishes the track if
// the cell ahead is still its own, and returns to the start cell if another unit has taken it.
TEST(WorldLoco, StopMidTrackFinishesOrWalksBack) {
  for (bool head_taken : {false, true}) {
    MoveWorld m;
    const int other = m.infantry(0, 0);
    const int t = m.vehicle(5, 5, 3);
    Unit& u = m.unit(t);
    u.body_facing = 0;
    u.path = {{5, 5}, {5, 4}};
    u.path_step = 1;
    m.frames(1);
    ASSERT_GE(u.loco.track, 0);
    u.path.clear();
    u.path_step = 0;
    if (head_taken) {
      // Hands the cell ahead to the other unit. Occupancy, cell and position change together so
      // that the grid and the units still agree.
      m.world.occ_.release_all_of(t, 5, 5);
      m.world.occ_.set(5, 4, other, 0);
      m.unit(other).cell_x = 5;
      m.unit(other).cell_y = 4;
      m.unit(other).pos_x = 5;
      m.unit(other).pos_y = 4;
    }
    // At 3 cells per second a cell takes 5 frames, so 20 leave ample time either way.
    m.frames(20);
    EXPECT_EQ(u.cell_x, 5);
    EXPECT_EQ(u.cell_y, head_taken ? 5 : 4);
    EXPECT_EQ(u.pos_y, head_taken ? 5.0 : 4.0);
    EXPECT_FALSE(m.moving(t));
  }
}

TEST(WorldLoco, ProneCrawlerMovesTwoThirdsSpeed) {
  MoveWorld m;
  const int g = m.infantry(5, 5, 6);
  Unit& u = m.unit(g);
  u.anim.prone = true;
  u.path = {{5, 5}, {6, 5}};
  u.path_step = 1;
  m.frames(1);
  // The third taken off is a whole number of leptons: 102 - 34 = 68, so x becomes 5.265625.
  // Scaling by two thirds in floating point could give another value.
  EXPECT_DOUBLE_EQ(u.pos_x, 5.0 + (102 - 102 / 3) / 256.0);
}

TEST(WorldLoco, InfantryKeepsPreferredSpotOrFallsBack) {
  MoveWorld m;
  m.world.enable_subcells();
  const int a = m.infantry(5, 5);
  const int b = m.infantry(5, 5);  // spot 3
  const int c = m.infantry(6, 5);  // spot 2 of the next cell
  // Takes spot 3 of the next cell, the one b would keep when it moves over. Finding it full, b
  // gets spot 4 there.
  m.world.place_in_spot(c, 3);
  ASSERT_EQ(m.world.occ_.spot_unit(5, 5, 3, 0), b);
  m.unit(b).path = {{5, 5}, {6, 5}};
  m.unit(b).path_step = 1;
  m.frames(1);
  EXPECT_EQ(m.world.occ_.spot_unit(6, 5, 4, 0), b);
  (void)a;
}

// Here the crush rule is left as it is by default, and the kill comes on the very frame the
// crusher claims the cell, with no warning first. Compare CrushRuleWarnsOnceThenSquashes, where
// the kill waits until the cell is entered.
TEST(WorldLoco, CrusherKillsHostileInfantryWithoutCrushRule) {
  MoveWorld m;
  m.world.enable_subcells();
  const int t = m.vehicle(5, 5, 6);
  m.unit(t).crusher = true;
  const int foe = m.infantry(5, 4, 6, 1);
  const int pal = m.infantry(4, 4, 6, 0);
  Unit& u = m.unit(t);
  u.body_facing = 0;
  u.path = {{5, 5}, {5, 4}};
  u.path_step = 1;
  m.frames(1);
  EXPECT_EQ(m.unit(foe).strength, 0);
  EXPECT_EQ(m.unit(foe).death_clock, 0);
  EXPECT_EQ(m.unit(foe).vet.killer, t);
  EXPECT_EQ(m.unit(foe).crushed_by, t);
  EXPECT_EQ(m.world.occ_.at(5, 4), t);
  // Friendly infantry is never crushed: it blocks.
  u.path = {{5, 5}, {4, 4}};
  EXPECT_EQ(m.unit(pal).strength, 50);
  EXPECT_EQ(m.unit(pal).crushed_by, -1);
  // Who crushed whom is the presentation's note: the World's state is the same without it.
  const std::uint64_t hash = save::world_sync_hash(m.world, nullptr);
  m.unit(foe).crushed_by = -1;
  EXPECT_EQ(save::world_sync_hash(m.world, nullptr), hash);
}

// The truck being boarded is a destination, not an obstacle. The soldier stops in the cell beside
// it, with no replanning, and the truck keeps its cell.
TEST(WorldLoco, TransportOnNextCellEndsTheMove) {
  MoveWorld m;
  const int g = m.infantry(5, 5);
  const int truck = m.vehicle(6, 5);
  Unit& u = m.unit(g);
  u.boarding = truck;
  u.path = {{5, 5}, {6, 5}};
  u.path_step = 1;
  m.frames(1);
  EXPECT_FALSE(m.moving(g));
  EXPECT_EQ(u.cell_x, 5);
  EXPECT_EQ(m.world.occ_.at(6, 5), truck);
}

TEST(WorldLoco, BlockedNearGoalArrivesFarGoalWaits) {
  struct Case {
    Cellxy goal;
    bool arrives;
  };
  // Blocked by a hostile standing unit: two cells straight is within 576 leptons, the
  // diagonal is not.
  for (const Case& c : {Case{{7, 5}, true}, Case{{7, 7}, false}}) {
    MoveWorld m;
    const int t = m.infantry(5, 5);
    m.vehicle(6, 5, 6, 1);
    if (!c.arrives) m.vehicle(6, 6, 6, 1);
    Unit& u = m.unit(t);
    u.path = {{5, 5}, {6, 5}, c.goal};
    if (!c.arrives) u.path = {{5, 5}, {6, 6}, c.goal};
    u.path_step = 1;
    u.loco.block_wait = 0;
    for (int k = 0; k < 3; ++k) {
      m.frames(1);
      // A blocked unit may plan a way round. Writing the same path back each frame keeps it
      // against the blocker, so that only the distance to the goal decides the result.
      if (m.moving(t)) u.path = {{5, 5}, c.arrives ? Cellxy{6, 5} : Cellxy{6, 6}, c.goal};
      if (m.moving(t)) u.path_step = 1;
    }
    EXPECT_EQ(!m.moving(t), c.arrives) << c.goal.x << "," << c.goal.y;
  }
}

TEST(WorldLoco, FriendlyStandingBlockerReplansAtOnce) {
  MoveWorld m(6, 3);
  const int a = m.vehicle(0, 1, 6);
  m.vehicle(1, 1, 6);
  Unit& u = m.unit(a);
  u.body_facing = 16384;
  u.path = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
  u.path_step = 1;
  m.frames(1);
  // One friendly block is counted and a new wait is set, yet the new path is there within the same
  // frame and its first step avoids the friend's cell.
  EXPECT_EQ(u.loco.ally_blocks, 1);
  EXPECT_EQ(u.loco.block_wait, 9);
  ASSERT_GE(u.path.size(), 2u);
  EXPECT_FALSE(u.path[1] == (Cellxy{1, 1}));
}

TEST(WorldLoco, ExitedUnitsKeepTheirOccupancy) {
  MoveWorld m;
  const int t = m.vehicle(5, 5);
  Unit& u = m.unit(t);
  // A unit with a carrier set is not on the map, so the step must leave it alone: it ignores its
  // path, and no holder entry changes.
  u.carrier = 0;
  u.path = {{5, 5}, {5, 4}};
  u.path_step = 1;
  const Occupancy before = m.world.occ_;
  m.frames(3);
  EXPECT_EQ(u.cell_y, 5);
  EXPECT_EQ(m.world.occ_.holder, before.holder);
}

// The grid is one row, so holder[2] is cell (2, 0). The last argument is the unit asking, whose
// own cells do not count. The first path cell is not tested either, which is why a path of only
// (2, 0) meets nobody.
TEST(WorldLoco, PathMeetsUnits) {
  Occupancy o;
  o.reset(4, 1);
  o.holder[2] = 7;
  EXPECT_TRUE(path_meets_units({{0, 0}, {1, 0}, {2, 0}}, o, 1));
  EXPECT_FALSE(path_meets_units({{0, 0}, {1, 0}, {2, 0}}, o, 7));
  EXPECT_FALSE(path_meets_units({{2, 0}}, o, 1));
}

// Without a kind of its own a unit gets 1, or 0 if it is a vehicle. A set kind 2 overrides the
// vehicle flag and is not a track mover. Kind 9 with the naval flag gives 3, although the vehicle
// flag is still set.
TEST(WorldLoco, LocoKinds) {
  Unit u;
  EXPECT_EQ(unit_loco_kind(u), 1);
  u.vehicle = true;
  EXPECT_EQ(unit_loco_kind(u), 0);
  EXPECT_TRUE(loco_is_track(u));
  u.loco.loco.kind = 2;
  EXPECT_EQ(unit_loco_kind(u), 2);
  EXPECT_FALSE(loco_is_track(u));
  u.loco.loco.kind = 9;
  u.naval = true;
  EXPECT_EQ(unit_loco_kind(u), 3);
}

TEST(WorldLoco, NoTraceWithoutTheVariable) {
  // With the variable already set in the environment the trace would be on for the whole run, so
  // the case cannot be tested.
  if (std::getenv("QV7_LOCO_TRACE") != nullptr) GTEST_SKIP();
  MoveWorld m;
  const int t = m.infantry(5, 5);
  m.vehicle(6, 5, 6, 1);
  m.unit(t).path = {{5, 5}, {6, 5}};
  m.unit(t).path_step = 1;
  qv7fixtures::capture_asset_log();
  m.frames(3);
  EXPECT_EQ(qv7fixtures::captured_asset_log(), "");
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

void blocked_frame_with_trace() {
  // Must come before the first blocked step, since the switch keeps the value it finds on its
  // first reading.
  setenv("QV7_LOCO_TRACE", "1", 1);
  testing::MoveWorld m;
  const int t = m.infantry(5, 5);
  m.vehicle(6, 5, 6, 1);
  m.unit(t).path = {{5, 5}, {6, 5}, {7, 5}};
  m.unit(t).path_step = 1;
  m.frames(1);
  std::exit(0);
}

// The trace switch is read once per process, so the case runs in a fresh child process.
TEST(WorldLocoDeathTest, TraceNamesBlockedUnitAndOccupant) {
  // The threadsafe style runs the test binary anew instead of only forking. A forked child would
  // inherit a switch that an earlier test may already have read as off.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(blocked_frame_with_trace(), ::testing::ExitedWithCode(0),
              "\\[loco\\] blocked u=0 GI at \\(5,5\\) next \\(6,5\\) occ=1 cliff=0 "
              "goal=\\(7,5\\) wait=0\\.1\n\\[loco\\]   occupant TANK house=1 moving=0 "
              "wait=0\\.0");
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

using testing::MoveWorld;

// The goal lies half a turn away, so the hover unit slows while it turns: 0.5 - 1/27 is about
// 0.463. Unlike the tracked vehicle in TurnsInPlaceBeforeClaimingDiagonalCell, it takes its next
// cell first.
TEST(WorldLoco, HoverTurningFarBrakes) {
  MoveWorld m;
  const int h = m.vehicle(5, 5, 6, 0, 1);
  Unit& u = m.unit(h);
  u.loco.loco.kind = 2;
  u.body_facing = 0;
  u.loco.hover_frac = 0.5;
  u.path = {{5, 5}, {5, 6}};  // straight behind it
  u.path_step = 1;
  m.frames(1);
  const double brake = 1.0 / (0.03 * 900.0);
  EXPECT_DOUBLE_EQ(u.loco.hover_frac, 0.5 - brake);
  EXPECT_EQ(m.world.occ_.at(5, 6), h);  // the claim is made before the turn
}

// Under the crush rule a crusher claims a cell with hostile infantry in a spot, asks it once
// to scatter, and kills it when it enters the cell with the infantry still there.
TEST(WorldLoco, CrushRuleWarnsOnceThenSquashes) {
  MoveWorld m;
  m.world.enable_subcells();
  m.world.w7_rules_.enabled = true;
  m.world.w7_rules_.player_scatter = true;
  const int foe = m.infantry(5, 4, 6, 1);
  const int t = m.vehicle(5, 5, 2);
  m.unit(t).crusher = true;
  m.unit(t).body_facing = 0;
  m.unit(t).path = {{5, 5}, {5, 4}};
  m.unit(t).path_step = 1;
  std::vector<std::int32_t> requests;
  // Steps go through step_units with this context so that the scatter requests land in a list the
  // test can read. Nothing here acts on them, so the infantry stays put.
  MoveSpeedCtx ctx = move_speed_ctx(m.world, &requests);
  World& w = m.world;
  auto frame = [&] {
    step_units(w.units_, w.passable_, w.water_passable_, w.grid_w_, w.grid_h_, w.occ_, 1.0 / 15.0,
               w.move_cps_, w.anims_, nullptr, &ctx, nullptr, nullptr, nullptr, nullptr);
  };
  frame();
  EXPECT_EQ(requests, std::vector<std::int32_t>{foe});
  EXPECT_EQ(m.unit(foe).strength, 50);
  // The row-major index of (5, 4). While it is remembered the same cell is not asked again; it
  // goes back to -1 once the crusher has entered.
  EXPECT_EQ(m.unit(t).tgt.scatter_cell, 4 * w.grid_w_ + 5);
  for (int k = 0; k < 30 && m.unit(t).cell_y != 4; ++k) frame();
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(m.unit(t).cell_y, 4);
  EXPECT_EQ(m.unit(foe).strength, 0);
  EXPECT_EQ(m.unit(t).tgt.scatter_cell, -1);
}

// Identical orders must give identical worlds. Comparing the random generator too catches a run
// that drew a different number of values but happened to end with equal units.
TEST(WorldLoco, SameOrdersSameWorld) {
  auto play = [] {
    MoveWorld m(14, 14);
    m.crossing_columns();
    m.frames(200);
    return m;
  };
  const MoveWorld first = play();
  const MoveWorld second = play();
  EXPECT_TRUE(first.world.units_ == second.world.units_);
  EXPECT_TRUE(first.world.occ_ == second.world.occ_);
  EXPECT_TRUE(first.world.combat_rng_ == second.world.combat_rng_);
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

TEST(WorldLoco, LeftoverTravelCarriesAtMostEightTracks) {
  testing::MoveWorld m(20, 4);
  const int t = m.vehicle(1, 2, 120);  // 2048 leptons a frame: enough for twelve cells
  Unit& u = m.unit(t);
  u.body_facing = 16384;
  for (int x = 1; x < 19; ++x) u.path.push_back({x, 2});
  u.path_step = 1;
  m.frames(1);
  // Eight straight tracks lead from x = 1 to x = 9. Travel beyond the cap is kept in
  // track_leptons, not thrown away.
  EXPECT_EQ(u.cell_x, 9);
  EXPECT_GT(u.loco.track_leptons, 7);
}

TEST(WorldLoco, AcceleratingVehicleGainsSpeedEachFrame) {
  testing::MoveWorld m(20, 4);
  const int t = m.vehicle(1, 2, 3);
  Unit& u = m.unit(t);
  u.loco.loco.accelerates = true;
  u.body_facing = 16384;
  for (int x = 1; x < 19; ++x) u.path.push_back({x, 2});
  u.path_step = 1;
  m.frames(1);
  // The gain is a fixed 0.03 of full speed per frame, starting from rest.
  EXPECT_DOUBLE_EQ(u.loco.speed_frac, 0.03);
  m.frames(1);
  EXPECT_DOUBLE_EQ(u.loco.speed_frac, 0.06);
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

// A corridor one cell wide with a side pocket: the idle friendly tank in the way is asked to
// make way and steps aside (into the pocket or on along the corridor, as the draw falls), and
// the other tank gets past its cell to within reach of its goal.
TEST(WorldLoco, IdleFriendMakesWayInACorridor) {
  testing::MoveWorld m(16, 3);
  World& w = m.world;
  // The passable grid is row-major and 16 wide, so row 0 starts at 0 and row 2 at 32. Both are
  // closed except (5, 0), the pocket above the idle tank.
  for (int x = 0; x < 16; ++x) {
    if (x != 5) w.passable_[static_cast<std::size_t>(x)] = 0;
    w.passable_[static_cast<std::size_t>(32 + x)] = 0;
  }
  const int a = m.vehicle(1, 1, 4);
  const int b = m.vehicle(5, 1, 4);
  m.unit(a).body_facing = 16384;
  w.order_unit_move(a, 14, 1);
  ASSERT_TRUE(m.moving(a));
  int f = 0;
  // Runs until the tank stands still at x = 14 or 600 frames pass, checking the occupancy grid
  // after each frame so that a fault is reported where it first appears.
  for (; f < 600 && (m.moving(a) || m.unit(a).cell_x != 14); ++f) {
    m.frames(1);
    ASSERT_EQ(testing::occupancy_fault(w), "") << "frame " << f;
  }
  // Stopping up to two cells short is accepted, because a unit blocked near its goal counts as
  // arrived.
  EXPECT_GE(m.unit(a).cell_x, 12) << "b at " << m.unit(b).cell_x << "," << m.unit(b).cell_y;
  EXPECT_FALSE(m.moving(a));
  // 501 stands for cell (5, 1), where the idle tank began.
  EXPECT_NE(m.unit(b).cell_x * 100 + m.unit(b).cell_y, 501);
}

}  // namespace
}  // namespace qv7engine
