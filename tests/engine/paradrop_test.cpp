// Paradrops: the drop plane a paradrop sends, drop planes of other callers, the jump of one
// paratrooper or passenger and the parachute fall, on a small flat map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/flight.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::kFrame;
constexpr SuperweaponType kParaDrop = SuperweaponType::ParaDrop;
constexpr SuperweaponType kAmerParaDrop = SuperweaponType::AmerParaDrop;

UnitCombat infantry(const char* name) {
  UnitCombat p;
  p.image = name;
  p.infantry = true;
  p.strength = 125;
  return p;
}

UnitCombat drop_plane() {
  UnitCombat p;
  p.image = "PDPLANE";
  p.flier = true;
  p.vehicle = true;
  p.strength = 300;
  p.an_type.uses_ammo = true;
  p.an_type.flight_speed = 6;
  p.air_turn_rate = 4 * 256 * 15;
  p.rot = 4;
  return p;
}

// Each test starts with a new world on a 20 by 12 map that knows one plane type and two infantry
// types.
class Paradrop : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(20, 12);
  World w{map};

  // The types live in the world itself, so a test that swaps in a fresh world has to call this
  // again before it sends a plane.
  void SetUp() override {
    w.an_.types["PDPLANE"] = drop_plane();
    w.an_.types["E1"] = infantry("E1");
    w.an_.types["E2"] = infantry("E2");
  }
  // The reference points into a list that grows with each added unit, so fetch it again by index,
  // or take a copy, once a jump or a paradrop may have added one.
  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  // New units go at the end, so this is the one added last, or -1 while there are none.
  int last() const { return static_cast<int>(w.units_.size()) - 1; }
  // A drop plane of house 0 a quarter cell south of (10, 5), flying east with paratroopers
  // aboard: its jumpers land half a cell to either side, in (10, 5) and (10, 6).
  int plane_over(int count) {
    // The three pairs are the start, the drop target and the exit.
    const int pl = w.spawn_drop_plane("PDPLANE", 0, 10, 5, 15, 5, 19, 5);
    // Positions round to the nearest cell: 5.25 - 0.5 = 4.75 gives row 5 and 5.25 + 0.5 = 5.75
    // gives row 6. On a whole row both sides would fall exactly between two cells.
    unit(pl).pos_y = 5.25;
    unit(pl).air_naval.drops_left = count;
    unit(pl).air_naval.drop_type = "E1";
    // The spawn's own facing is only close to this value, so it is set exactly to keep the landing
    // points fixed.
    unit(pl).body_facing = 16384;
    return pl;
  }
};

// For the plain paradrop the house decides both the infantry and the count; the other kind brings
// eight E1 for either house.
TEST_F(Paradrop, TheSideAndTheKindChooseThePlanesLoad) {
  const struct {
    int house;
    SuperweaponType type;
    const char* inf;
    int count;
  } cases[] = {{0, kParaDrop, "E1", 6}, {1, kParaDrop, "E2", 9}, {1, kAmerParaDrop, "E1", 8},
               {0, kAmerParaDrop, "E1", 8}};
  for (const auto& c : cases) {
    World fresh{map};
    // The used world moves into the local and goes away with it, so last() finds this case's plane
    // and no earlier one.
    std::swap(w, fresh);
    SetUp();
    w.an_paradrop(c.house, c.type, 4, 7);
    const Unit& pl = unit(last());
    EXPECT_EQ(pl.type_name, "PDPLANE");
    EXPECT_EQ(pl.house, c.house);
    EXPECT_EQ(pl.air_naval.drop_type, c.inf) << c.house << " " << static_cast<int>(c.type);
    EXPECT_EQ(pl.air_naval.drops_left, c.count) << c.house << " " << static_cast<int>(c.type);
    EXPECT_EQ(pl.air_naval.wing_state, 5);
    EXPECT_TRUE(pl.air_naval.drop_plane);
    EXPECT_EQ(pl.flight_state, kFlightAirborne);
    EXPECT_EQ(pl.altitude, 1500);
    // The first two route entries are the drop target; the next two are the exit cell.
    EXPECT_EQ(pl.air_naval.route[0], 4);
    EXPECT_EQ(pl.air_naval.route[1], 7);
    EXPECT_TRUE(w.an_.active);
  }
}

TEST_F(Paradrop, ThePlaneComesInFromTheNearerEdgeAndLeavesByTheOther) {
  w.an_paradrop(0, kParaDrop, 9, 3);  // 9 < 20 / 2
  // Copied, because the second paradrop adds to the unit list.
  const Unit left = unit(last());
  EXPECT_EQ(left.cell_x, 0);
  EXPECT_EQ(left.cell_y, 3);
  EXPECT_EQ(left.pos_x, 0);
  EXPECT_EQ(left.air_naval.route[2], 19);
  EXPECT_EQ(left.air_naval.route[3], 3);
  // Column 10 is not below half the width of 20, so the plane enters on the right. It keeps to the
  // target's row all the way across.
  w.an_paradrop(0, kParaDrop, 10, 8);
  const Unit right = unit(last());
  EXPECT_EQ(right.cell_x, 19);
  EXPECT_EQ(right.air_naval.route[2], 0);
  EXPECT_EQ(right.air_naval.route[3], 8);
}

// The plane still flies and still names the missing type, but with nobody to drop.
TEST_F(Paradrop, AnUnknownParatrooperTypeSendsAnEmptyPlane) {
  w.an_.types.erase("E2");
  w.an_paradrop(1, kParaDrop, 4, 4);
  EXPECT_EQ(unit(last()).air_naval.drops_left, 0);
  EXPECT_EQ(unit(last()).air_naval.drop_type, "E2");
}

TEST_F(Paradrop, WithoutAPlaneTheTroopersComeDownAroundTheTarget) {
  w.an_.types.erase("PDPLANE");
  w.add_unit(4, 4, "ROCK", 0);  // the first ring cell is taken
  w.an_paradrop(0, kParaDrop, 5, 5);
  ASSERT_EQ(w.units_.size(), 7u);
  // The target comes first, then the ring around it row by row from the upper left. ROCK holds (4,
  // 4) and is unit 0, so the troopers are units 1 to 6.
  const std::vector<Cellxy> want = {{5, 5}, {5, 4}, {6, 4}, {4, 5}, {6, 5}, {4, 6}};
  for (int k = 0; k < 6; ++k) {
    const Unit& u = unit(k + 1);
    EXPECT_EQ(u.type_name, "E1");
    EXPECT_EQ((Cellxy{u.cell_x, u.cell_y}), want[static_cast<std::size_t>(k)]) << k;
    EXPECT_EQ(u.carrier, World::kParachuteCarrier);
    EXPECT_EQ(u.air_naval.chute_height, 1500);
  }
}

TEST_F(Paradrop, AnyCountOfTroopersIsCappedAtWhatTheDropZoneHolds) {
  // Rules from other players may name any count; a drop takes at most the 81 cells of its
  // four rings, by plane or without one, and returns at once.
  w.an_.params.ally_para_drop_num = 2147483647;
  w.an_paradrop(0, kParaDrop, 10, 6);
  // The target cell and its four rings make 1 + 8 + 16 + 24 + 32 = 81 cells, a square of 9 by 9.
  EXPECT_EQ(unit(last()).air_naval.drops_left, 81);
  w.an_.types.erase("PDPLANE");
  const std::size_t before = w.units_.size();
  w.an_paradrop(0, kParaDrop, 10, 6);
  EXPECT_LE(w.units_.size() - before, 81u);
  EXPECT_GT(w.units_.size() - before, 0u);
  // A negative count brings nobody, even on the path that places troopers without a plane.
  w.an_.params.ally_para_drop_num = -5;
  const std::size_t none = w.units_.size();
  w.an_paradrop(0, kParaDrop, 3, 3);
  EXPECT_EQ(w.units_.size(), none);
}

TEST_F(Paradrop, AtTheDefaultFallRateATrooperFrom1500LandsAfter300Frames) {
  // The comma expression adds the trooper first and then takes its index.
  const int u = w.an_.types.empty() ? -1 : (w.add_unit(5, 5, "E1", 0), last());
  w.para_start(u, 1500);
  EXPECT_EQ(unit(u).carrier, World::kParachuteCarrier);
  // The fall is 1500 / 300 = 5 a frame, so 299 frames leave a height of 5 and the next one lands
  // the trooper. The small tolerance allows for rounding over the many steps.
  for (int frame = 1; frame < 300; ++frame) w.an_step_parachutes(kFrame);
  EXPECT_EQ(unit(u).carrier, World::kParachuteCarrier);
  EXPECT_NEAR(unit(u).air_naval.chute_height, 5, 1e-9);
  w.an_step_parachutes(kFrame);
  EXPECT_EQ(unit(u).carrier, -1);
  EXPECT_EQ(unit(u).air_naval.chute_height, 0);
  EXPECT_TRUE(w.occ_.holds_cell(u, 5, 5));
  // A height below 1 still falls from 1.
  w.para_start(u, -3);
  EXPECT_EQ(unit(u).air_naval.chute_height, 1);
}

TEST_F(Paradrop, ATrooperLandingOnATakenCellMovesToTheNearestFreeOne) {
  w.add_unit(5, 5, "ROCK", 0);
  w.add_unit(9, 9, "E1", 0);
  const int u = last();
  // The trooper is moved by hand, so it must first give up the cell it took at (9, 9). Its cell
  // fields then name the one ROCK holds.
  w.occ_.release_all_of(u, -1, -1);
  unit(u).cell_x = unit(u).cell_y = 5;
  // A height of 1 is less than one frame's fall, so a single step brings the landing.
  w.para_start(u, 1);
  w.an_step_parachutes(kFrame);
  EXPECT_EQ(unit(u).carrier, -1);
  // (4, 4) is the upper left of the first ring. Position, anchor and occupancy must all move along
  // with the cell.
  EXPECT_EQ((Cellxy{unit(u).cell_x, unit(u).cell_y}), (Cellxy{4, 4}));
  EXPECT_EQ(unit(u).pos_x, 4);
  EXPECT_EQ(unit(u).anchor_x, 4);
  EXPECT_TRUE(w.occ_.holds_cell(u, 4, 4));
  EXPECT_EQ(w.occ_.at(5, 5), 0);
}

TEST_F(Paradrop, ADeadFallerLeavesTheFall) {
  w.add_unit(5, 5, "E1", 0);
  w.para_start(0, 900);
  unit(0).alive = false;
  // One frame would take only 5 off the 900, so the zero height below shows that the fall was
  // ended and not finished.
  w.an_step_parachutes(kFrame);
  EXPECT_EQ(unit(0).carrier, -1);
  EXPECT_EQ(unit(0).air_naval.chute_height, 0);
}

// The number of jumpers left after this one picks the side: odd gives (10, 5), even gives (10, 6).
// The two therefore never compete for one cell.
TEST_F(Paradrop, JumpersLandOnAlternateSidesOfTheTrack) {
  const int pl = plane_over(2);
  ASSERT_TRUE(w.an_para_jump(pl));
  const int first = last();
  EXPECT_EQ(unit(first).type_name, "E1");
  EXPECT_EQ((Cellxy{unit(first).cell_x, unit(first).cell_y}), (Cellxy{10, 5}));  // n = 1
  EXPECT_EQ(unit(first).carrier, World::kParachuteCarrier);
  EXPECT_EQ(unit(first).air_naval.chute_height, 1500);
  EXPECT_EQ(unit(pl).air_naval.drops_left, 1);
  EXPECT_EQ(unit(pl).air_naval.drop_approach, 5);
  ASSERT_FALSE(w.an_.sw_events.empty());
  const SwEvent& e = w.an_.sw_events.back();
  // The event names the plain paradrop and the landing cell, although this plane was spawned
  // directly and not by a superweapon.
  EXPECT_EQ(e, (SwEvent{1, 8, 0, static_cast<std::int32_t>(kParaDrop), 10, 5, -1, -1}));
  ASSERT_TRUE(w.an_para_jump(pl));
  EXPECT_EQ((Cellxy{unit(last()).cell_x, unit(last()).cell_y}), (Cellxy{10, 6}));  // n = 0
  EXPECT_EQ(unit(pl).air_naval.drops_left, 0);
  EXPECT_FALSE(w.an_para_jump(pl));
}

TEST_F(Paradrop, ABlockedJumpPointMakesNoJumpThisTime) {
  const struct {
    const char* name;
    // A plain function pointer, so the cases cannot capture the fixture and get the world as an
    // argument.
    void (*block)(World&);
  } cases[] = {
      {"building", [](World& w) { w.add_building(0, 10, 5, 1, 1, 1, 100, 0, 0, true, 0, false); }},
      {"unwalkable", [](World& w) { w.passable_[5 * 20 + 10] = 0; }},
      {"held", [](World& w) { w.add_unit(10, 5, "ROCK", 0); }},
      {"off the playfield", [](World& w) { w.set_playfield(true, true, 20, 0, 0, 8, 8); }},
  };
  for (const auto& c : cases) {
    World fresh{map};
    std::swap(w, fresh);
    SetUp();
    const int pl = plane_over(2);  // the next jumper is for (10, 5)
    c.block(w);
    // Counted after the obstacle is in place, because the "held" case adds a unit of its own.
    const std::size_t units = w.units_.size();
    EXPECT_FALSE(w.an_para_jump(pl)) << c.name;
    EXPECT_EQ(w.units_.size(), units) << c.name;
    // The count is left alone, so the next try is for the same jumper on the same side.
    EXPECT_EQ(unit(pl).air_naval.drops_left, 2) << c.name;
  }
}

TEST_F(Paradrop, EverySpotOfTheJumpCellTakenFailsTheJump) {
  w.enable_subcells();
  const int pl = plane_over(2);
  // With sub-cells on, a cell has room for three infantry, and these two leave one spot.
  for (int k = 0; k < 2; ++k) w.add_unit(10, 5, "E2", 0);
  ASSERT_TRUE(w.an_para_jump(pl));  // the third spot
  EXPECT_EQ(unit(last()).cell_y, 5);
  EXPECT_TRUE(w.occ_.holds_cell(last(), 10, 5));
  unit(pl).air_naval.drops_left = 2;  // the next jumper is for (10, 5) again
  EXPECT_FALSE(w.an_para_jump(pl));
  EXPECT_EQ(unit(pl).air_naval.drops_left, 2);
}

TEST_F(Paradrop, APassengerOfADropPlaneJumpsLikeAParatrooper) {
  const int pl = w.spawn_drop_plane("PDPLANE", 0, 10, 5, 15, 5, 25, -3);
  ASSERT_GE(pl, 0);
  // Read only before the passenger is added below, which may move the units.
  const Unit& plane = unit(pl);
  EXPECT_EQ(plane.air_naval.route[2], 19);  // clamped into the map
  EXPECT_EQ(plane.air_naval.route[3], 0);
  EXPECT_EQ(plane.air_naval.drops_left, 0);
  EXPECT_EQ(plane.air_naval.wing_state, 5);
  EXPECT_NEAR(plane.body_facing, 16384, 0.01);  // table arctangent
  EXPECT_EQ(plane.facing, facing_from_delta(5, 0));
  unit(pl).pos_y = 5.25;
  w.add_unit(2, 2, "E1", 0);
  const int p = last();
  // Somebody aboard holds no cell on the ground. Boarding also needs both links, the passenger's
  // carrier and the plane's cargo entry.
  w.occ_.release_all_of(p, -1, -1);
  unit(p).carrier = pl;
  unit(pl).cargo.push_back(p);
  ASSERT_TRUE(w.an_para_jump(pl));  // n = 0: the +quarter side
  // The passenger itself is put on the ground, where a paratrooper would be a new unit.
  EXPECT_EQ(w.units_.size(), 2u);
  EXPECT_TRUE(unit(pl).cargo.empty());
  EXPECT_EQ((Cellxy{unit(p).cell_x, unit(p).cell_y}), (Cellxy{10, 6}));
  EXPECT_EQ(unit(p).carrier, World::kParachuteCarrier);
  EXPECT_TRUE(w.occ_.holds_cell(p, 10, 6));
  // A stale passenger entry is dropped without a jump.
  unit(pl).pos_y = 4.75;
  // Index 99 lies beyond the two units. Row 4.75 + 0.5 rounds to the free row 5, so the refusal
  // comes from the entry and not from the passenger standing in (10, 6).
  unit(pl).cargo.push_back(99);
  EXPECT_FALSE(w.an_para_jump(pl));
  EXPECT_TRUE(unit(pl).cargo.empty());
  EXPECT_EQ(w.spawn_drop_plane("NOPLANE", 0, 1, 1, 2, 2, 3, 3), -1);
}

TEST_F(Paradrop, APlaneDropsItsLoadOverTheZoneAndLeavesTheMap) {
  w.an_paradrop(0, kParaDrop, 6, 5);
  const int pl = last();
  int frames = 0;
  // The limit ends the test if the plane never leaves. A plane that is gone keeps its place in the
  // list, so its index still works afterwards.
  while (unit(pl).alive && frames < 900) {
    w.step(kFrame);
    ++frames;
  }
  EXPECT_FALSE(unit(pl).alive);
  EXPECT_EQ(unit(pl).air_naval.drops_left, 0);
  // At 5 a frame, 300 frames are enough for a jumper who left at height 1500 on the plane's last
  // frame.
  for (int k = 0; k < 300; ++k) w.step(kFrame);  // the last jumpers come down
  int landed = 0;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const Unit& u = w.units_[i];
    if (u.type_name != "E1") continue;
    EXPECT_NE(u.carrier, World::kParachuteCarrier);
    // The column and row distances are each held to five cells from the target.
    EXPECT_LE(std::max(std::abs(u.cell_x - 6), std::abs(u.cell_y - 5)), 5) << i;
    ++landed;
  }
  EXPECT_EQ(landed, 6);
}

}  // namespace
}  // namespace qv7engine
