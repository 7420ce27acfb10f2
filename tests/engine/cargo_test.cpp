// Transports and their passengers: the loading rule, exit cells, boarding and unloading
// orders and the cargo step, on small flat maps built in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/commands/apply_command.h"
#include "engine/world/cargo.h"
#include "engine/world/flight.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::kFrame;

class Cargo : public ::testing::Test {
 protected:
  // Declared before w because members are built in this order and w is constructed from the map.
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};

  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  int transport(int x, int y, int capacity, int size_limit = 3, int owner = 0) {
    Unit& t = w.add_unit(x, y, "APC", 0);
    t.house = owner;
    t.vehicle = true;
    t.passengers = capacity;
    t.size_limit = size_limit;
    t.body_facing = 0;
    // The vehicle flag is set only after add_unit has run, so the occupancy entries are written by
    // hand: the spot goes to 0 and the cell is claimed under the new unit's index, the last one in
    // units_.
    w.occ_.spot_user[w.units_.size() - 1] = 0;
    w.occ_.set(x, y, static_cast<int>(w.units_.size()) - 1, 0);
    return static_cast<int>(w.units_.size()) - 1;
  }
  int soldier(int x, int y, int size = 1, int owner = 0) {
    Unit& u = w.add_unit(x, y, "E1", 0);
    u.house = owner;
    u.size = size;
    u.infantry = true;
    return static_cast<int>(w.units_.size()) - 1;
  }
  // Puts a passenger aboard as boarding does.
  void aboard(int t, int p) {
    // Three things must agree for a carried unit: it holds no cell, its carrier names the
    // transport, and the transport's cargo lists it. The flag is raised as well, because
    // step_cargo does nothing while cargo_any_ is false.
    w.occ_.release_all_of(p, -1, -1);
    unit(p).carrier = t;
    unit(t).cargo.push_back(p);
    w.cargo_any_ = true;
  }
};

// Sizes 2 + 2 + 1 fill the capacity of 5, so d, also of size 1, would make 6. All four orders are
// accepted because nobody is aboard yet when they are given; the capacity is settled in the step.
TEST_F(Cargo, SizesFillAGroundTransportAndTheFourthIsRefusedWithAnEvent) {
  const int t = transport(5, 5, 5);
  const int a = soldier(4, 5, 2), b = soldier(6, 5, 2), c = soldier(5, 4, 1), d = soldier(5, 6, 1);
  for (int u : {a, b, c, d}) ASSERT_TRUE(w.order_board(u, t)) << u;
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(t).cargo, (std::vector<std::int32_t>{a, b, c}));
  EXPECT_EQ(cargo_total_size(w.units_, t), 5);
  const std::vector<CargoEvent> events = w.take_cargo_events();
  // An event holds a kind, the passenger, the transport and two values. For boarding (0) and
  // refusal (1) the values are the number aboard and the capacity, so the refusal of d still
  // reports 3 of 5.
  const std::vector<CargoEvent> want = {
      {0, a, t, 1, 5}, {0, b, t, 2, 5}, {0, c, t, 3, 5}, {1, d, t, 3, 5}};
  EXPECT_EQ(events, want);
  EXPECT_TRUE(w.take_cargo_events().empty());
  EXPECT_EQ(unit(d).carrier, -1);
  // The refusal also cancels the request, so d does not try again each frame.
  EXPECT_EQ(unit(d).boarding, -1);
  // Aboard, a passenger holds no cell.
  EXPECT_FALSE(w.occ_.holds_cell(a, 4, 5));
  EXPECT_EQ(unit(a).carrier, t);
  EXPECT_FALSE(w.order_board(d, t));
}

// A flier counts each passenger as one against its capacity: four soldiers of size 3 fit a
// capacity of 4, though their sizes add up to 12.
TEST_F(Cargo, AFlyingTransportCountsHeadsUpToItsSizeLimit) {
  const int t = transport(5, 5, 4, 3);
  std::vector<int> crew;
  for (int k = 0; k < 5; ++k) crew.push_back(soldier(k, 0, 3));
  const int big = soldier(9, 9, 4);
  // Size 4 would just fit the empty capacity of 4, so it is the limit of 3 that refuses it.
  EXPECT_FALSE(can_load(w.units_, t, big, {}));  // above its size limit
  unit(t).flier = true;
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(can_load(w.units_, t, crew[static_cast<std::size_t>(k)], {})) << k;
    aboard(t, crew[static_cast<std::size_t>(k)]);
  }
  EXPECT_FALSE(can_load(w.units_, t, crew[4], {}));
  // On the ground the same sizes fill a capacity of 4 with one passenger.
  unit(t).flier = false;
  unit(t).cargo = {crew[0]};
  EXPECT_FALSE(can_load(w.units_, t, crew[1], {}));
}

// The plain case loads, and each refusing case alters one field of it, so a failure names the
// condition at fault. The alliance answer matters only across houses: plain loads with allied
// false, while a passenger of house 1 needs it true.
TEST_F(Cargo, TheLoadingRuleRefusesEachBrokenCondition) {
  struct Case {
    const char* name;
    void (*change)(Unit& t, Unit& p);
    bool allied;
    bool loads;
  };
  const Case cases[] = {
      {"plain", [](Unit&, Unit&) {}, false, true},
      {"no capacity", [](Unit& t, Unit&) { t.passengers = 0; }, false, false},
      {"dying transport", [](Unit& t, Unit&) { t.death_clock = 0; }, false, false},
      {"dead passenger", [](Unit&, Unit& p) { p.alive = false; }, false, false},
      {"other house", [](Unit&, Unit& p) { p.house = 1; }, false, false},
      {"other allied house", [](Unit&, Unit& p) { p.house = 1; }, true, true},
      {"passenger carried", [](Unit&, Unit& p) { p.carrier = 7; }, false, false},
      {"passenger carries", [](Unit&, Unit& p) { p.cargo = {7}; }, false, false},
      {"transport carried", [](Unit& t, Unit&) { t.carrier = 7; }, false, false},
      {"passenger holds captives", [](Unit&, Unit& p) { p.w7.controlled = {7}; }, false, false},
      {"transport being erased", [](Unit& t, Unit&) { t.warp_remaining = 5; }, false, false},
      {"too big", [](Unit&, Unit& p) { p.size = 4; }, false, false},
  };
  for (const Case& c : cases) {
    World world{map};
    world.add_unit(1, 1, "APC", 0).passengers = 5;
    world.units_[0].size_limit = 3;
    world.add_unit(2, 1, "E1", 0);
    c.change(world.units_[0], world.units_[1]);
    const CargoAllied allied = [&c](int, int) { return c.allied; };
    EXPECT_EQ(can_load(world.units_, 0, 1, allied), c.loads) << c.name;
  }
  // No unit was added to the fixture's own world in this test, so 0 and -1 both lie outside its
  // list and must be refused, not read.
  EXPECT_FALSE(can_load(w.units_, 0, 0, {}));
  EXPECT_FALSE(can_load(w.units_, -1, 0, {}));
}

// A full turn is 65536, so an eighth is 8192: 0 points to x + 1, 16384 to y + 1 and 32768 to x -
// 1. Even n takes that side, odd n the opposite one. 60000 / 8192 is about 7.3, which gives
// direction 7, x + 1 and y - 1, hence (6, 4) at n = 2.
TEST(CargoExit, TheFirstCellIsBesideTheFacingAndAlternatesBetweenSides) {
  const CargoFree all = [](int, int) { return true; };
  struct Case {
    double facing;
    int n;
    Cellxy cell;
  };
  const Case cases[] = {
      {0, 0, {6, 5}},     {0, 1, {4, 5}},     {16384, 0, {5, 6}}, {16384, 1, {5, 4}},
      {32768, 0, {4, 5}}, {8192, 0, {6, 6}},  {8192, 1, {4, 4}},  {60000, 2, {6, 4}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eject_cell(5, 5, c.facing, c.n, all), c.cell) << c.facing << " " << c.n;
  // A blocked side cell: the rings, row by row from the top.
  const CargoFree not_east = [](int x, int y) { return !(x == 6 && y == 5); };
  // The opposite side (4, 5) is free, yet it is not preferred: the search falls back to the first
  // ring, whose top left cell is (4, 4).
  EXPECT_EQ(eject_cell(5, 5, 0, 0, not_east), (Cellxy{4, 4}));
  const CargoFree far = [](int x, int y) { return x == 7 && y == 3; };
  EXPECT_EQ(eject_cell(5, 5, 0, 0, far), (Cellxy{7, 3}));
  const CargoFree none = [](int, int) { return false; };
  // A negative x reports that no cell was free, so test it before using the cell.
  EXPECT_LT(eject_cell(5, 5, 0, 0, none).x, 0);
}

// The side alternates with the number already let out. At 0 and 1, c gets (6, 5) and b gets (4,
// 5); at 2 the turn is back to (6, 5), where c now stands, so a falls through to the first ring
// and gets (4, 4).
TEST_F(Cargo, ThreePassengersLeaveLastFirstOnePerFrameOnAlternateSides) {
  const int t = transport(5, 5, 5);
  const int a = soldier(1, 1), b = soldier(1, 2), c = soldier(1, 3);
  for (int p : {a, b, c}) aboard(t, p);
  w.order_unload(t);
  ASSERT_TRUE(unit(t).unloading);
  std::vector<CargoEvent> seen;
  for (int frame = 0; frame < 3; ++frame) {
    w.step_cargo(kFrame);
    const std::vector<CargoEvent> e = w.take_cargo_events();
    // A living transport lets out a single passenger per step, while a destroyed one empties in
    // one step.
    ASSERT_EQ(e.size(), 1u) << frame;
    seen.push_back(e[0]);
  }
  const std::vector<CargoEvent> want = {{2, c, t, 6, 5}, {2, b, t, 4, 5}, {2, a, t, 4, 4}};
  EXPECT_EQ(seen, want);
  EXPECT_TRUE(unit(t).cargo.empty());
  EXPECT_FALSE(unit(t).unloading);
  EXPECT_EQ(unit(t).unload_count, 3);
  EXPECT_EQ(unit(c).carrier, -1);
  EXPECT_TRUE(w.occ_.holds_cell(c, 6, 5));
  EXPECT_EQ(unit(c).pos_x, 6);
  EXPECT_EQ(unit(c).anchor_x, 6);
  w.step_cargo(kFrame);
  EXPECT_TRUE(w.take_cargo_events().empty());
}

TEST_F(Cargo, AnUnloadWaitsForTheTransportToStopAndForItsDelay) {
  const int t = transport(5, 5, 5);
  const int a = soldier(1, 1);
  aboard(t, a);
  w.order_unload(t);
  unit(t).path = {{5, 5}, {6, 5}};
  unit(t).path_step = 0;
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(t).cargo.size(), 1u);
  unit(t).path.clear();
  w.w5_.enabled = true;
  w.w5_.w5_frame = 10;
  // The first step at rest only sets the exit frame, 10 + 3 = 13. The passenger stays aboard at
  // frames 10, 11 and 12, leaves at 13, and the mark goes back to -1.
  unit(t).w5.profile.deploy_time_frames = 3;
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(t).w5.unload_frame, 13);
  for (std::uint64_t f = 10; f < 13; ++f) {
    w.w5_.w5_frame = f;
    w.step_cargo(kFrame);
    EXPECT_EQ(unit(t).cargo.size(), 1u) << f;
  }
  w.w5_.w5_frame = 13;
  w.step_cargo(kFrame);
  EXPECT_TRUE(unit(t).cargo.empty());
  EXPECT_EQ(unit(t).w5.unload_frame, -1);
}

TEST_F(Cargo, ABlockedExitKeepsTheRequestAndTriesEveryFrame) {
  const int t = transport(1, 1, 5);
  const int a = soldier(9, 9);
  aboard(t, a);
  // Rocks fill the cells within two of the transport; at (1, 1) the map edge cuts the rings down
  // to columns and rows 0 to 3. Cells from column 4 on are free, but the exit search does not
  // reach past the second ring.
  for (int y = 0; y <= 3; ++y)
    for (int x = 0; x <= 3; ++x)
      if (!(x == 1 && y == 1)) w.add_unit(x, y, "ROCK", 0);
  w.order_unload(t);
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(t).cargo.size(), 1u);
  EXPECT_TRUE(unit(t).unloading);
  // A cell two rings out frees up: the passenger leaves there.
  w.occ_.release_all_of(static_cast<int>(w.units_.size()) - 1, -1, -1);
  // The last rock added stood at (3, 3), so that is the one exit open. No new order is given: the
  // request kept from the failed step is enough.
  w.step_cargo(kFrame);
  EXPECT_TRUE(unit(t).cargo.empty());
  EXPECT_EQ(unit(a).cell_x, 3);
  EXPECT_EQ(unit(a).cell_y, 3);
}

TEST_F(Cargo, ADestroyedTransportLetsItsPassengersOutUnlessItTakesThemAlong) {
  struct Case {
    const char* name;
    void (*change)(Unit& t);
    bool out;
  };
  const Case cases[] = {
      {"ground transport", [](Unit&) {}, true},
      {"flying transport", [](Unit& t) { t.flier = true; }, false},
      {"suicide unit", [](Unit& t) { t.ability.primary_special = WeaponSpecial::Suicide; }, false},
      {"explodes", [](Unit& t) { t.ability.explodes = true; }, false},
      {"sunk ship", [](Unit& t) { t.air_naval.sinking = true; }, false},
  };
  for (const Case& c : cases) {
    World world{map};
    // The helpers work on w, so the fresh world is swapped into it, and the one used before goes
    // away at the end of the pass.
    std::swap(w, world);
    const int t = transport(5, 5, 5);
    const int a = soldier(1, 1), b = soldier(1, 2);
    aboard(t, a);
    aboard(t, b);
    c.change(unit(t));
    // A unit counts as dying once death_clock has left -1, so 0 is enough to set off the release
    // without an unload order.
    unit(t).death_clock = 0;
    w.step_cargo(kFrame);
    EXPECT_TRUE(unit(t).cargo.empty()) << c.name;
    const std::vector<CargoEvent> e = w.take_cargo_events();
    for (int p : {a, b}) {
      EXPECT_EQ(unit(p).carrier, -1) << c.name;
      EXPECT_EQ(unit(p).alive, c.out) << c.name;
      if (!c.out) {
        EXPECT_EQ(unit(p).death_clock, -1) << c.name;  // gone without a death
        EXPECT_EQ(unit(p).strength, 0) << c.name;
        EXPECT_EQ(unit(p).cell_x, 5) << c.name;
      }
    }
    if (c.out) {
      ASSERT_EQ(e.size(), 2u) << c.name;
      EXPECT_EQ(e[0].passenger, b) << c.name;  // the last one aboard first
      EXPECT_EQ(e[1].passenger, a) << c.name;
      EXPECT_TRUE(w.occ_.holds_cell(b, e[0].value_a, e[0].value_b)) << c.name;
    } else {
      EXPECT_TRUE(e.empty()) << c.name;
    }
  }
}

TEST_F(Cargo, APassengerTwoCellsAwayWalksUpFirstAndOneCellAwayBoardsAtOnce) {
  const int t = transport(5, 5, 5);
  // (6, 6) touches the transport only at a corner. That counts as beside it, so no route is made.
  const int near = soldier(6, 6);
  ASSERT_TRUE(w.order_board(near, t));
  EXPECT_TRUE(unit(near).path.empty());
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(near).carrier, t);

  const int far = soldier(7, 5);
  ASSERT_TRUE(w.order_board(far, t));
  EXPECT_EQ(unit(far).boarding, t);
  // Sent to the transport's nearest free cell, the first of the ring row by row.
  ASSERT_FALSE(unit(far).path.empty());
  EXPECT_EQ(unit(far).path.back(), (Cellxy{4, 4}));
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(far).carrier, -1);
  int frames = 0;
  // The limit turns a boarding that does not happen into a failed check below and not a hang. The
  // full step is needed because the unit has to walk.
  while (unit(far).carrier != t && frames < 150) {
    w.step(kFrame);
    ++frames;
  }
  // It boards on the way, as soon as it stands beside the transport.
  EXPECT_EQ(unit(far).carrier, t);
  EXPECT_EQ(unit(far).cell_x, 6);
  EXPECT_LE(std::abs(unit(far).cell_y - 5), 1);
  EXPECT_GT(frames, 1);
}

TEST_F(Cargo, GroupOrdersTakeOnlyWhatTheHouseCommandsAndFitsAndUnloadOnlyLoadedTransports) {
  const int t = transport(5, 5, 2);
  const int mine = soldier(2, 5), theirs = soldier(2, 6, 1, 1), big = soldier(2, 7, 4);
  w.group_enter_transport(0, {mine, theirs, big, t}, t);
  EXPECT_EQ(unit(mine).boarding, t);
  EXPECT_EQ(unit(theirs).boarding, -1);
  EXPECT_EQ(unit(big).boarding, -1);
  EXPECT_TRUE(w.cargo_any_);
  // Another house's transport takes nobody of a house it is not allied with.
  const int foreign = transport(9, 9, 5, 3, 1);
  w.group_enter_transport(0, {mine}, foreign);
  // A refused order leaves the earlier one in force.
  EXPECT_EQ(unit(mine).boarding, t);
  w.group_unload(0, {t});
  EXPECT_FALSE(unit(t).unloading);  // nothing aboard
  aboard(t, mine);
  w.group_unload(1, {t});
  EXPECT_FALSE(unit(t).unloading);
  w.group_unload(0, {t});
  EXPECT_TRUE(unit(t).unloading);
}

TEST_F(Cargo, APreloadedPassengerLeavesTheTransportHoldingItsCell) {
  const int t = transport(5, 5, 5);
  UnitCombat p;
  p.image = "E1";
  p.strength = 125;
  const int a = w.add_unit_in_transport(t, 0, p);
  ASSERT_EQ(a, t + 1);
  EXPECT_EQ(unit(a).carrier, t);
  EXPECT_EQ(unit(t).cargo, (std::vector<std::int32_t>{a}));
  EXPECT_EQ(w.occ_.at(5, 5), t);
  EXPECT_FALSE(w.occ_.holds_cell(a, 5, 5));
  EXPECT_TRUE(w.cargo_any_);
  unit(t).alive = false;
  EXPECT_EQ(w.add_unit_in_transport(t, 0, p), -1);
}

TEST_F(Cargo, NothingHappensWhileNoCargoOrderWasGiven) {
  const int t = transport(5, 5, 5);
  const int a = soldier(6, 5);
  // The request is written without order_board, so cargo_any_ stays false and step_cargo passes
  // over it. Code that sets boarding itself must raise the flag too.
  unit(a).boarding = t;
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(a).carrier, -1);
  w.cargo_any_ = true;
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(a).carrier, t);
}

TEST_F(Cargo, AnAirborneTransportIsCalledDownBeforeAnyoneBoardsOrLeaves) {
  const int t = transport(5, 5, 5);
  Unit& tr = unit(t);
  tr.flier = true;
  tr.air_naval.an_type.landable = true;
  tr.flight_state = kFlightAirborne;
  tr.move_ordered = true;
  const int a = soldier(6, 5);
  ASSERT_TRUE(w.order_board(a, t));
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(a).carrier, -1);
  // Calling the transport down cancels its move order. The landing is not played out: the grounded
  // state is set by hand, and the waiting request then goes through.
  EXPECT_FALSE(unit(t).move_ordered);
  unit(t).flight_state = kFlightGrounded;
  w.step_cargo(kFrame);
  EXPECT_EQ(unit(a).carrier, t);
  // Not landable: the unload request is dropped in the air.
  unit(t).flight_state = kFlightAirborne;
  unit(t).air_naval.an_type.landable = false;
  w.order_unload(t);
  // Without a landing the passenger could not get out, so the request is cleared instead of kept,
  // and the passenger stays aboard.
  w.step_cargo(kFrame);
  EXPECT_FALSE(unit(t).unloading);
  EXPECT_EQ(unit(t).cargo.size(), 1u);
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

// Both orders end in the fields that the direct calls set, boarding and unloading, and step_cargo
// does the rest. The soldier stands next to the transport, so one step is enough each time.
TEST(CargoCommands, AnEnterOrderOnAUnitBoardsAndADeployOrderUnloads) {
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};
  Unit& t = w.add_unit(5, 5, "APC", 0);
  t.vehicle = true;
  t.passengers = 5;
  t.size_limit = 3;
  w.add_unit(6, 5, "E1", 0).infantry = true;
  Command enter = make_mega(w, {1}, 7, Target::unit(w, 0), Target{});
  enter.house = 0;
  apply_command(w, enter, nullptr);
  EXPECT_EQ(w.units_[1].boarding, 0);
  w.step_cargo(1.0 / 15);
  ASSERT_EQ(w.units_[1].carrier, 0);
  Command deploy = make_whom(w, EventType::Deploy, {0});
  deploy.house = 0;
  apply_command(w, deploy, nullptr);
  EXPECT_TRUE(w.units_[0].unloading);
  w.step_cargo(1.0 / 15);
  EXPECT_EQ(w.units_[1].carrier, -1);
  EXPECT_TRUE(w.units_[0].cargo.empty());
}

}  // namespace
}  // namespace qv7engine
