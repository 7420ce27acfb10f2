// The air and naval frame (activation, jumpjet take-off and landing) and the flight model's
// frame, on small maps built in memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/world/facing.h"
#include "engine/world/flight.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::kFrame;

// A small world whose helpers hand out unit indexes. map is declared before world because world is
// constructed from it; the second constructor therefore moves m into map first and builds world
// from the member, not from the emptied argument.
struct AirWorld {
  qv7assets::MapFile map;
  World world;
  explicit AirWorld(int w = 12, int h = 12) : map(testing::flat_map(w, h)), world(map) {}
  explicit AirWorld(qv7assets::MapFile m) : map(std::move(m)), world(map) {}

  // The reference points into the units_ vector, so adding another unit can leave it dangling. Add
  // the units first, then take references.
  Unit& unit(int i) { return world.units_[static_cast<std::size_t>(i)]; }
  // Row-by-row index into the per-cell lists passable_ and water_passable_.
  std::size_t cell(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width) +
           static_cast<std::size_t>(x);
  }

  // Relies on add_combat_unit putting the new unit at the end of units_. The index returned is
  // also what occ_ reports for the cell the unit holds.
  int add(int x, int y, const UnitCombat& p, int owner = 0) {
    world.add_combat_unit(x, y, owner, p);
    return static_cast<int>(world.units_.size()) - 1;
  }
  int tank(int x, int y, int owner = 0) {
    UnitCombat p;
    p.image = "TANK";
    p.vehicle = true;
    p.strength = 100;
    return add(x, y, p, owner);
  }
  // A jumpjet of 16 leptons per frame, rate of turn 4, cruising at 500 leptons, climbing 30
  // and descending 12 leptons per frame.
  static UnitCombat jumpjet_type() {
    UnitCombat p;
    p.image = "JUMPJET";
    p.strength = 100;
    p.flier = true;
    p.flight_level = 500;
    // Rates are per second at 15 frames a second, so 30 leptons a frame is stored as 450. Speed is
    // in cells of 256 leptons: 16 * 15 / 256 = 0.9375. The turn rate is in 65536ths of a circle,
    // which makes 4 * 256 = 1024 a frame.
    p.climb_rate = 30 * 15;
    p.descent_rate = 12 * 15;
    p.cruise_speed = 16 * 15 / 256.0;
    p.air_turn_rate = 4 * 256 * 15;
    p.an_type.landable = true;
    return p;
  }
  int jumpjet(int x, int y, const UnitCombat& p = jumpjet_type()) { return add(x, y, p); }
  // Puts a jumpjet in the air at its cruise height with no goal, the layer awake.
  int hovering(int x, int y, const UnitCombat& p = jumpjet_type()) {
    const int j = jumpjet(x, y, p);
    // A jumpjet in the air holds no ground cell, so the one it got on being added is released by
    // hand, as a take-off would do.
    world.occ_.release_all_of(j, -1, -1);
    unit(j).flight_state = kFlightAirborne;
    unit(j).altitude = 500;
    // Take-off normally sets this flag; it is set by hand because this jumpjet is put straight
    // into the air.
    world.aircraft_any_ = true;
    world.an_.active = true;
    return j;
  }
  void water(int x, int y) {
    const std::size_t cells = map.cells.size();
    // The list is sized on first use and not cleared by later calls, so several water cells can be
    // placed. The cell is also closed in passable_, otherwise ground units could still use it.
    if (world.water_passable_.size() != cells) world.water_passable_.assign(cells, 0);
    world.water_passable_[cell(x, y)] = 1;
    world.passable_[cell(x, y)] = 0;
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) world.step(kFrame);
  }
  // Steps whole frames until the unit stands on the ground again; the frames it took.
  int frames_to_land(int j, int limit) {
    for (int k = 1; k <= limit; ++k) {
      world.step(kFrame);
      if (unit(j).flight_state == kFlightGrounded) return k;
    }
    // Running out of frames gives -1, so the callers' check for more than 0 fails instead of the
    // loop running for good.
    return -1;
  }
};

TEST(AirNavalFrame, SleepsWithoutUsersAndWakesAtTheFirstUnitThatNeedsIt) {
  // The rows name what sets the unit apart from a plain one. Weight matters only together with
  // naval: the ship of 1.5 wakes the layer, the tank of 5 does not. A spawner_kind of 0 is a real
  // kind and wakes it, while a plain jumpjet does not.
  const struct {
    std::string name;
    std::function<void(UnitCombat&)> make;
    bool wakes;
  } cases[] = {
      {"plain tank", [](UnitCombat&) {}, false},
      {"submarine", [](UnitCombat& p) { p.an_type.underwater = true; }, true},
      {"sensor", [](UnitCombat& p) { p.an_type.sensors = true; }, true},
      {"carrier", [](UnitCombat& p) { p.an_type.spawner_kind = 0; }, true},
      {"fixed wing", [](UnitCombat& p) { p.an_type.uses_ammo = true; }, true},
      {"crashable", [](UnitCombat& p) { p.an_type.crashable = true; }, true},
      {"heavy ship",
       [](UnitCombat& p) {
         p.naval = true;
         p.an_type.weight = 1.5;
       },
       true},
      {"light ship", [](UnitCombat& p) { p.naval = true; }, false},
      {"heavy tank", [](UnitCombat& p) { p.an_type.weight = 5; }, false},
      {"distributed fire", [](UnitCombat& p) { p.an_type.distributed_fire = true; }, true},
      {"sonic", [](UnitCombat& p) { p.an_type.ambient_damage = 5; }, true},
      {"amphibious", [](UnitCombat& p) { p.move_class = 2; }, true},
      {"jumpjet", [](UnitCombat& p) { p = AirWorld::jumpjet_type(); }, false},
  };
  for (const auto& c : cases) {
    AirWorld a;
    a.tank(1, 1);
    UnitCombat p;
    p.image = "X";
    p.strength = 100;
    c.make(p);
    a.add(6, 6, p, 1);
    a.frames(3);
    EXPECT_EQ(a.world.an_.active, c.wakes) << c.name;
    // an_.frame counts the frames the layer has run, so being awake from the first of the three
    // frames gives 3.
    EXPECT_EQ(a.world.an_.frame, c.wakes ? 3 : 0) << c.name;
  }
}

TEST(AirNavalFrame, IronCurtainFramesWakeTheLayerWhichThenStaysAwake) {
  AirWorld a;
  const int t = a.tank(3, 3);
  a.frames(2);
  EXPECT_FALSE(a.world.an_.active);
  // Two frames have passed already, yet the count below is 1, because it starts when the layer
  // wakes.
  a.unit(t).air_naval.curtain_frames = 4;
  a.frames(1);
  EXPECT_TRUE(a.world.an_.active);
  EXPECT_EQ(a.world.an_.frame, 1);
  // With the curtain gone and its unit dead no cause for waking is left, but the count still goes
  // on from 1 to 3.
  a.unit(t).air_naval.curtain_frames = 0;
  a.unit(t).alive = false;
  a.frames(2);
  EXPECT_TRUE(a.world.an_.active) << "never cleared during a match";
  EXPECT_EQ(a.world.an_.frame, 3);
}

TEST(JumpjetTakeOff, HoverAttackJumpjetRisesInTheFrameItGetsATarget) {
  for (const bool hover_attack : {true, false}) {
    AirWorld a;
    UnitCombat p = AirWorld::jumpjet_type();
    p.an_type.hover_attack = hover_attack;
    p.an_type.landable = false;
    const int j = a.jumpjet(4, 4, p);
    const int enemy = a.tank(9, 9, 1);
    // A jumpjet does not wake the layer, so the test does. Calling step_air_naval alone shows the
    // take-off without the rest of the frame.
    a.world.an_.active = true;
    a.world.step_air_naval(kFrame);
    EXPECT_EQ(a.unit(j).flight_state, kFlightGrounded) << "no target yet";
    EXPECT_EQ(a.world.occ_.at(4, 4), j);

    a.unit(j).target_unit = enemy;
    // Raised beforehand so that the check below can show take-off clearing it.
    a.unit(j).air_naval.ground_landed = true;
    a.world.step_air_naval(kFrame);
    if (!hover_attack) {
      EXPECT_EQ(a.unit(j).flight_state, kFlightGrounded);
      continue;
    }
    EXPECT_EQ(a.unit(j).flight_state, kFlightClimbing);
    EXPECT_TRUE(a.unit(j).move_ordered);
    // The goal is the jumpjet's own cell, so it rises on the spot.
    EXPECT_EQ(a.unit(j).move_x, 4);
    EXPECT_EQ(a.unit(j).move_y, 4);
    EXPECT_FALSE(a.unit(j).air_naval.ground_landed);
    EXPECT_TRUE(a.world.aircraft_any_);
    EXPECT_EQ(a.world.occ_.at(4, 4), -1) << "its cell is released";
  }
}

TEST(JumpjetTakeOff, ThroughTheWholeFrameItLeavesTheGroundAtOnce) {
  AirWorld a;
  UnitCombat p = AirWorld::jumpjet_type();
  p.an_type.hover_attack = true;
  const int j = a.jumpjet(4, 4, p);
  const int enemy = a.tank(9, 9, 1);
  a.world.an_.active = true;
  a.frames(2);
  EXPECT_EQ(a.unit(j).flight_state, kFlightGrounded);
  a.unit(j).target_unit = enemy;
  a.frames(1);
  EXPECT_EQ(a.unit(j).flight_state, kFlightClimbing);
  EXPECT_EQ(a.world.occ_.at(4, 4), -1);
  a.frames(1);
  // Two frames after the target was given the altitude is a single climb of 30, so the frame of
  // take-off itself adds no height.
  EXPECT_DOUBLE_EQ(a.unit(j).altitude, 30) << "climbing from the next frame on";
}

TEST(JumpjetTakeOff, ABuildingTargetAlsoLiftsIt) {
  AirWorld a;
  UnitCombat p = AirWorld::jumpjet_type();
  p.an_type.hover_attack = true;
  const int j = a.jumpjet(4, 4, p);
  a.world.an_.active = true;
  // No building stands in this world; having an index set is enough to lift the jumpjet.
  a.unit(j).target_building = 0;
  a.world.step_air_naval(kFrame);
  EXPECT_EQ(a.unit(j).flight_state, kFlightClimbing);
}

TEST(JumpjetLanding, DescendsOntoFreeGroundAndTakesItsCell) {
  AirWorld a;
  const int j = a.hovering(5, 5);
  a.frames(1);
  EXPECT_EQ(a.unit(j).flight_state, kFlightDescending);
  // In spite of its name, the flag is up from the start of the descent and drops on touchdown.
  EXPECT_TRUE(a.unit(j).air_naval.ground_landed);
  // 500 leptons at 12 per frame: 42 frames down.
  a.frames(41);
  // The first frame only switched the state. The 41 after it take off 41 * 12 = 492 leptons and
  // leave 8, and the last one stops at 0 instead of going to -4.
  EXPECT_EQ(a.unit(j).flight_state, kFlightDescending);
  EXPECT_GT(a.unit(j).altitude, 0);
  EXPECT_LE(a.unit(j).altitude, 12);
  a.frames(1);
  EXPECT_EQ(a.unit(j).flight_state, kFlightGrounded);
  EXPECT_EQ(a.unit(j).altitude, 0);
  EXPECT_FALSE(a.unit(j).air_naval.ground_landed);
  EXPECT_EQ(a.unit(j).pos_x, 5);
  EXPECT_EQ(a.unit(j).pos_y, 5);
  EXPECT_EQ(a.unit(j).on_deck, 0);
  EXPECT_EQ(a.world.occ_.at(5, 5), j);
}

TEST(JumpjetLanding, LandsWhileTheRestOfTheLayerSleeps) {
  // Nothing else in the match wakes the layer: the jumpjet still flies to its goal and lands,
  // and the naval and fixed-wing steps still never run.
  AirWorld a;
  const int j = a.jumpjet(3, 3);
  // The order itself sends the grounded jumpjet up, with no help from the sleeping layer.
  a.world.order_unit_move(j, 8, 3);
  EXPECT_GT(a.frames_to_land(j, 300), 0);
  EXPECT_FALSE(a.world.an_.active);
  EXPECT_EQ(a.world.an_.frame, 0);
  EXPECT_EQ(a.unit(j).cell_x, 8);
  EXPECT_EQ(a.unit(j).cell_y, 3);
  EXPECT_EQ(a.unit(j).altitude, 0);
  EXPECT_EQ(a.world.occ_.at(8, 3), j);
}

TEST(JumpjetLanding, UnlandableAndBalloonJumpjetsStayUp) {
  // A single property holds the jumpjet up in each pass: the balloon could land by its type, and
  // the other is no balloon but is not landable.
  for (const bool balloon : {true, false}) {
    AirWorld a;
    UnitCombat p = AirWorld::jumpjet_type();
    p.balloon_hover = balloon;
    p.an_type.landable = balloon;  // a balloon stays up even when landable
    const int j = a.hovering(5, 5, p);
    a.frames(5);
    EXPECT_EQ(a.unit(j).flight_state, kFlightAirborne) << balloon;
    EXPECT_EQ(a.unit(j).altitude, 500) << balloon;
  }
}

TEST(JumpjetLanding, OverWaterItNeverDescends) {
  AirWorld a;
  a.water(5, 5);
  const int j = a.hovering(5, 5);
  // Raised beforehand to show that the flag is cleared over water.
  a.unit(j).air_naval.ground_landed = true;
  a.frames(40);
  EXPECT_EQ(a.unit(j).flight_state, kFlightAirborne);
  EXPECT_EQ(a.unit(j).altitude, 500);
  EXPECT_FALSE(a.unit(j).air_naval.ground_landed);
  EXPECT_FALSE(a.unit(j).move_ordered);
}

TEST(JumpjetLanding, WithATargetOrAGoalItDoesNotLand) {
  AirWorld a;
  const int j = a.hovering(5, 5);
  const int enemy = a.tank(9, 9, 1);
  a.unit(j).target_unit = enemy;
  // The ground below is free, so it is the target that stops the landing.
  a.world.step_air_naval(kFrame);
  EXPECT_EQ(a.unit(j).flight_state, kFlightAirborne);
  EXPECT_FALSE(a.unit(j).air_naval.ground_landed);
}

TEST(JumpjetLanding, OverATakenCellItFliesToTheFirstFreeRingCellAndLandsThere) {
  AirWorld a;
  a.tank(5, 5);              // under the jumpjet
  a.world.passable_[a.cell(4, 4)] = 0;  // ring 1 in order: (4,4) rock, (5,4) taken, (6,4) free
  a.tank(5, 4);
  const int j = a.hovering(5, 5);
  a.frames(1);
  EXPECT_EQ(a.unit(j).flight_state, kFlightAirborne);
  // The flag stays up during the flight to the other cell, because the landing is still under way.
  EXPECT_TRUE(a.unit(j).air_naval.ground_landed);
  ASSERT_TRUE(a.unit(j).move_ordered);
  EXPECT_EQ(a.unit(j).move_x, 6);
  EXPECT_EQ(a.unit(j).move_y, 4);
  EXPECT_GT(a.frames_to_land(j, 600), 0);
  EXPECT_EQ(a.unit(j).cell_x, 6);
  EXPECT_EQ(a.unit(j).cell_y, 4);
  EXPECT_EQ(a.unit(j).pos_x, 6);
  EXPECT_EQ(a.unit(j).pos_y, 4);
  EXPECT_EQ(a.world.occ_.at(6, 4), j);
  EXPECT_FALSE(a.unit(j).air_naval.ground_landed);
}

TEST(JumpjetLanding, AFreeRingCellOnWaterKeepsItHoveringThere) {
  AirWorld a;
  a.tank(5, 5);
  a.tank(4, 4);
  a.tank(5, 4);
  // Water counts as free in the ring search although a jumpjet cannot land on it, so the order
  // leads here and the jumpjet then stays in the air.
  a.water(6, 4);
  const int j = a.hovering(5, 5);
  a.frames(1);
  ASSERT_TRUE(a.unit(j).move_ordered);
  EXPECT_EQ(a.unit(j).move_x, 6);
  EXPECT_EQ(a.unit(j).move_y, 4);
  // The bound of 600 frames keeps a jumpjet that does not arrive from hanging the test; the
  // assertion after the loop tells the two endings apart.
  for (int k = 0; k < 600 && a.unit(j).move_ordered; ++k) a.frames(1);
  ASSERT_FALSE(a.unit(j).move_ordered) << "it arrives";
  a.frames(20);
  EXPECT_EQ(a.unit(j).cell_x, 6);
  EXPECT_EQ(a.unit(j).cell_y, 4);
  EXPECT_EQ(a.unit(j).flight_state, kFlightAirborne);
  EXPECT_FALSE(a.unit(j).air_naval.ground_landed);
}

TEST(JumpjetLanding, NoFreeCellWithinTheRingsKeepsItAirborne) {
  // Nine tanks fill the whole map and the cells around it lie outside, so the search finds no
  // place and gives no order.
  AirWorld a(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) a.tank(x, y);
  const int j = a.hovering(1, 1);
  a.frames(3);
  EXPECT_EQ(a.unit(j).flight_state, kFlightAirborne);
  EXPECT_FALSE(a.unit(j).move_ordered);
  EXPECT_FALSE(a.unit(j).air_naval.ground_landed);
}

TEST(JumpjetFlight, ClimbsToCruiseHeightWithoutDriftingUntilClearOfTheGround) {
  // still_frames is how long the jumpjet rises before it moves sideways. A balloon waits for half
  // the cruise height: 8 * 30 = 240 is still below 250, and frame 9 reaches 270.
  const struct {
    bool balloon;
    int still_frames;  // climbing 30 per frame: a quarter of 500 is passed in frame 5
  } cases[] = {{false, 4}, {true, 8}};
  for (const auto& c : cases) {
    AirWorld a;
    UnitCombat p = AirWorld::jumpjet_type();
    p.balloon_hover = c.balloon;
    const int j = a.jumpjet(2, 6, p);
    a.world.order_unit_move(j, 10, 6);
    ASSERT_EQ(a.unit(j).flight_state, kFlightClimbing);
    a.frames(c.still_frames);
    EXPECT_EQ(a.unit(j).altitude, 30.0 * c.still_frames) << c.balloon;
    EXPECT_EQ(a.unit(j).pos_x, 2) << c.balloon;
    EXPECT_EQ(a.unit(j).pos_y, 6) << c.balloon;
    a.frames(1);
    EXPECT_NE(a.unit(j).pos_x, 2) << c.balloon << ": moves once clear";
    // Brings the total to 16 frames and 480 leptons. Frame 17 would make 510 and is held at 500.
    a.frames(15 - c.still_frames);
    EXPECT_EQ(a.unit(j).flight_state, kFlightClimbing) << c.balloon;
    a.frames(1);
    EXPECT_EQ(a.unit(j).altitude, 500) << "cruise height in frame 17";
    EXPECT_EQ(a.unit(j).flight_state, kFlightAirborne);
  }
}

TEST(JumpjetFlight, WithinTwentyLeptonsOfItsGoalItSnapsOntoTheCellWhenAirborne) {
  // Both passes start 19 leptons from the goal, inside the snapping distance of 20, so the state
  // decides. The climbing jumpjet brakes from 4 to 1, which is 1.5 times an acceleration of 2.
  for (const int state : {kFlightAirborne, kFlightClimbing}) {
    AirWorld a;
    const int j = a.hovering(5, 5);
    Unit& u = a.unit(j);
    u.flight_state = state;
    u.altitude = state == kFlightAirborne ? 500 : 200;
    u.pos_x = 5 + 19.0 / 256;
    u.move_ordered = true;
    u.move_x = 5;
    u.move_y = 5;
    u.air_naval.jumpjet_speed = 4;
    a.world.step_flight(kFrame);
    if (state == kFlightAirborne) {
      EXPECT_FALSE(u.move_ordered);
      EXPECT_EQ(u.pos_x, 5);
      EXPECT_EQ(u.pos_y, 5);
      EXPECT_EQ(u.air_naval.jumpjet_speed, 0);
    } else {
      EXPECT_TRUE(u.move_ordered) << "climbing, it only climbs";
      EXPECT_EQ(u.altitude, 230);
      EXPECT_EQ(u.air_naval.jumpjet_speed, 1) << "braking by 1.5 x the acceleration";
    }
  }
}

TEST(JumpjetFlight, TurnsTowardItsGoalByTheRateOfTurnPerFrame) {
  AirWorld a;
  const int j = a.hovering(2, 6);
  Unit& u = a.unit(j);
  u.body_facing = 0;
  u.move_ordered = true;
  u.move_x = 11;
  u.move_y = 6;
  double want = 0;
  for (int k = 1; k <= 20; ++k) {
    // The bearing is worked out before the step and afresh in each frame, because the jumpjet
    // moves while it turns and the direction of the goal shifts with it. That shift is also why
    // the final check allows a margin of 600.
    const double east = facing_u16_from_delta(u.move_x - u.pos_x, u.move_y - u.pos_y);
    want = turn_toward(want, east, 1024);
    a.world.step_flight(kFrame);
    EXPECT_EQ(u.body_facing, want) << "frame " << k;
  }
  EXPECT_NEAR(u.body_facing, 16384, 600) << "a quarter turn in 16 frames of 1024";
  EXPECT_GT(u.pos_x, 2.5);
}

TEST(JumpjetFlight, StepsOntoLowerGroundRaiseItsAltitude) {
  qv7assets::MapFile m = testing::flat_map(12, 12);
  for (qv7assets::MapCell& c : m.cells)
    if (c.x <= 5) c.level = 1;
  m.build_index();
  AirWorld a(std::move(m));
  const int j = a.hovering(5, 5);
  Unit& u = a.unit(j);
  u.height = 1;
  // One frame at 16 leptons adds 0.0625, which takes 5.45 to 5.5125 and so past the middle between
  // cells 5 and 6.
  u.pos_x = 5.45;
  u.body_facing = facing_u16_from_delta(1, 0);
  u.air_naval.jumpjet_speed = 16;
  u.move_ordered = true;
  u.move_x = 9;
  u.move_y = 5;
  // The floor ahead is one level down: (0 - 104) >> 1 = -52, so the goal is 448 and the unit
  // sinks 30 to 470 before it crosses into the lower cell, which adds 104.
  EXPECT_EQ(a.world.jumpjet_floor(u), -52);
  a.world.step_flight(kFrame);
  EXPECT_EQ(u.cell_x, 6);
  EXPECT_EQ(u.height, 0);
  EXPECT_DOUBLE_EQ(u.altitude, 574);
}

TEST(JumpjetFlight, FloorAheadFollowsTheGroundInTheDirectionOfTravel) {
  qv7assets::MapFile m = testing::flat_map(12, 12);
  // Writes into m, so it has to be used before m is moved into the world below. The 12 is the
  // width of the map.
  auto level = [&m](int x, int y, std::uint8_t l) {
    m.cells[static_cast<std::size_t>(y * 12 + x)].level = l;
  };
  level(6, 5, 2);  // east of (5,5)
  level(2, 2, 2);  // a plateau cell with flat ground around it
  level(0, 8, 3);  // on the west edge
  m.build_index();
  AirWorld a(std::move(m));
  // One level is 104 leptons. A rise ahead counts in full, 2 * 104 = 208, and a drop by half, so
  // level 3 at the edge gives 3 * 104 / 2 = 156 downwards. The eight directions are 8192 apart,
  // which makes 16384 the nearest to 14000.
  const struct {
    int x, y;
    double facing, speed;
    int want;
  } cases[] = {
      {5, 5, 16384, 0, 0},      // standing still: only the deck under it counts
      {5, 5, 16384, 8, 208},    // two levels up ahead: the rise itself
      {5, 5, 0, 8, 0},          // flat ahead
      {5, 5, 14000, 8, 208},    // rounded to the nearest of eight directions
      {2, 2, 32768, 8, -104},   // two levels down ahead: half the drop
      {0, 8, 49152, 8, -156},   // off the map: half the drop to level 0
      {0, 5, 49152, 8, 0},
  };
  for (const auto& c : cases) {
    // Several rows put a unit on (5,5). No frame is run here, so the units do not get to act on
    // each other.
    const int j = a.jumpjet(c.x, c.y);
    Unit& u = a.unit(j);
    u.height = a.world.cell_level(c.x, c.y);
    u.body_facing = c.facing;
    u.air_naval.jumpjet_speed = c.speed;
    EXPECT_EQ(a.world.jumpjet_floor(u), c.want) << c.x << "," << c.y << " facing " << c.facing;
  }
}

TEST(JumpjetFlight, GroundedFixedWingAndRocketUnitsAreNotMovedHere) {
  AirWorld a;
  UnitCombat plane = AirWorld::jumpjet_type();
  plane.an_type.uses_ammo = true;
  UnitCombat rocket = AirWorld::jumpjet_type();
  rocket.an_type.missile_spawn = true;
  const int g = a.jumpjet(3, 3);
  const int f = a.hovering(5, 5, plane);
  const int r = a.hovering(7, 7, rocket);
  for (const int i : {g, f, r}) {
    // The goal is written directly, because order_unit_move would send the grounded jumpjet up and
    // it has to stay down for this test.
    a.unit(i).move_ordered = true;
    a.unit(i).move_x = 10;
    a.unit(i).move_y = 10;
  }
  // Well below the cruise height of 500, so that a climb wrongly applied to them would show in the
  // comparison.
  a.unit(f).altitude = a.unit(r).altitude = 100;
  const std::vector<Unit> before = a.world.units_;
  a.world.step_flight(kFrame);
  EXPECT_EQ(a.world.units_, before);
}

}  // namespace
}  // namespace qv7engine
