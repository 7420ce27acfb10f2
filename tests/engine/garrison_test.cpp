/*
 * Checks how units enter, hold, fire from and leave a garrisoned structure, by driving a small
 * flat World directly and reading its fields afterwards. Entry fills the structure's occupant list
 * and can change its owner, firing works through that list in turn, and unloading empties it and
 * hands the structure back to the neutral house. Units and buildings are named by index, with -1
 * for none. An order sets a target and a later step call acts on it, while occupy_now skips the
 * walk. Taking events empties their queue, so a check sees what happened since the last take.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/commands/apply_command.h"
#include "engine/world/world.h"
#include "combat_fixture.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using GE = World::GarrisonEvent;

// Houses 0 and 1 fight; house 2 is the neutral house. Building 0 is a 2x2 occupiable
// structure of capacity 3 at (6, 6) owned by the neutral house.
class Garrison : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};
  int bunker = -1;

  void SetUp() override {
    bunker = testing::add_neutral_bunker(w, true);
  }
  // Adds a unit that meets the entry rules and returns its index, which is the last slot since
  // add_unit appends. Tests keep the index and look the unit up again, because a reference could
  // stop being valid once another unit is added.
  int soldier(int x, int y, int owner) {
    Unit& u = w.add_unit(x, y, "E1", 0);
    u.house = owner;
    u.occupier = true;
    u.infantry = true;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Building& b() { return w.buildings_[static_cast<std::size_t>(bunker)]; }
};

TEST_F(Garrison, NeutralHouseIsFirstNonCombatant) {
  EXPECT_EQ(w.neutral_house(), 2);
  // Rewriting house 2 with the fifth field true takes away the one house that qualified, and the
  // lookup then answers -1 rather than falling back to house 0 or 1.
  w.set_house(2, HouseRec{3, 2, "", 2, true, false});
  EXPECT_EQ(w.neutral_house(), -1);
}

TEST_F(Garrison, CapacityIsAHardLimit) {
  for (int i = 0; i < 3; ++i) {
    const int u = soldier(5, 5 + i, 0);
    ASSERT_TRUE(w.can_occupy(u, bunker));
    w.occupy_now(u, bunker);
  }
  const int fourth = soldier(5, 9, 0);
  EXPECT_FALSE(w.can_occupy(fourth, bunker));
  EXPECT_FALSE(w.campaign_can_occupy(bunker));
  // Over capacity (the type shrank under a full structure) still admits nobody.
  auto types = w.building_types();
  // types is a local copy, so the new limit has no effect before refresh_building_types. Three
  // occupants against a limit of 2 must still read as full, which a test for equality with the
  // limit would miss.
  types[0].max_occupants = 2;
  w.refresh_building_types(types);
  EXPECT_FALSE(w.can_occupy(fourth, bunker));
  types[0].max_occupants = 0;
  w.refresh_building_types(types);
  b().occupants.clear();
  EXPECT_FALSE(w.can_occupy(fourth, bunker));
}

TEST_F(Garrison, EntryRulesPerUnitAndStructure) {
  struct Case {
    const char* name;
    void (*change)(Unit&, Building&);
    bool admits;
  };
  // The first row is the admitted baseline, and the later rows change the unit or the structure
  // from there. Strength 100 is refused and 101 admitted, so the threshold itself belongs to the
  // refused side.
  const Case cases[] = {
      {"plain", [](Unit&, Building&) {}, true},
      {"not occupier", [](Unit& u, Building&) { u.occupier = false; }, false},
      {"vehicle", [](Unit& u, Building&) { u.vehicle = true; }, false},
      {"dying", [](Unit& u, Building&) { u.death_clock = 0.5; }, false},
      {"dead", [](Unit& u, Building&) { u.alive = false; }, false},
      {"selling", [](Unit&, Building& s) { s.selling = true; }, false},
      {"not built", [](Unit&, Building& s) { s.state = kBuildingUp; }, false},
      {"wrong type", [](Unit&, Building& s) { s.type = 1; }, false},
      {"at condition red", [](Unit&, Building& s) { s.strength = 100; }, false},
      {"above condition red", [](Unit&, Building& s) { s.strength = 101; }, true},
      {"enemy owned", [](Unit&, Building& s) { s.house = 1; }, false},
      {"own, red",
       [](Unit&, Building& s) {
         s.house = 0;
         s.strength = 50;
       },
       false},
      {"own", [](Unit&, Building& s) { s.house = 0; }, true},
  };
  for (const Case& c : cases) {
    // Each case works on its own copy of the World, so a change such as selling or a lower
    // strength cannot leak into the next row.
    World fresh = w;
    Unit& u = fresh.add_unit(4, 4, "E1", 0);
    // infantry is not set here and the plain row is still admitted, so entry goes by occupier and
    // not by infantry. The house is not set either; the unit counts as house 0's, which the two
    // "own" rows rely on.
    u.occupier = true;
    c.change(u, fresh.buildings_[0]);
    const int ui = static_cast<int>(fresh.units_.size()) - 1;
    EXPECT_EQ(fresh.can_occupy(ui, 0), c.admits) << c.name;
  }
  EXPECT_FALSE(w.can_occupy(-1, bunker));
  EXPECT_FALSE(w.can_occupy(0, 7));
}

TEST_F(Garrison, EnemyStructureOpensOnlyWhenItsHouseIsPassive) {
  const int u = soldier(4, 4, 0);
  b().house = 1;
  EXPECT_FALSE(w.can_occupy(u, bunker));
  // The list is indexed by house, so {0, 2} leaves house 0 active and makes house 1 passive.
  w.passive_houses_ = {0, 2};  // any non-zero entry marks a passive house
  EXPECT_TRUE(w.can_occupy(u, bunker));
  b().strength = 80;
  EXPECT_FALSE(w.can_occupy(u, bunker));
}

TEST_F(Garrison, EntryTakesUnitOffTheMapAndClaimsNeutralStructure) {
  w.track_entered_ = true;
  const int a = soldier(5, 5, 0);
  const int c = soldier(5, 6, 1);  // a second house's unit in an own-house structure later
  w.units_[static_cast<std::size_t>(a)].path = {{5, 4}};
  ASSERT_TRUE(w.campaign_occupy_now(a, bunker));
  EXPECT_TRUE(w.garrison_any_);
  const Unit& ua = w.units_[static_cast<std::size_t>(a)];
  EXPECT_EQ(ua.garrisoned, bunker);
  // garrisoned holds the building's index, while carrier takes a fixed value other than -1.
  // Unloading has to reset both to -1.
  EXPECT_EQ(ua.carrier, 1073741823);
  EXPECT_TRUE(ua.path.empty());
  EXPECT_NE(w.occ_.at(5, 5, 0), a);
  EXPECT_FALSE(w.occ_.holds_cell(a, 5, 5));
  EXPECT_EQ(b().house, 0);
  EXPECT_EQ(b().occupants, std::vector<std::int32_t>{a});
  // An entry that also claims the structure queues two events, in this order. Taking them empties
  // the queue, so the second take returns nothing.
  EXPECT_EQ(w.take_garrison_events(), (std::vector<GE>{{0, bunker, 0}, {1, bunker, 0}}));
  EXPECT_TRUE(w.take_garrison_events().empty());
  ASSERT_EQ(w.entered_events_.size(), 1u);
  EXPECT_EQ(w.entered_events_[0], (World::EnteredEvent{3, a, bunker, 0, 0}));
  // Now house 0's: house 1 cannot enter (house 0 is not passive).
  EXPECT_FALSE(w.campaign_occupy_now(c, bunker));
}

TEST_F(Garrison, OnlyComputerPlayersWalkingInAreCountedAsTheirGarrisons) {
  w.enable_ai_house(1, AiHouseConfig{});
  const int human = soldier(5, 5, 0);
  const int computer = soldier(5, 6, 1);
  w.order_occupy(human, bunker);
  // (5, 5) touches the corner of the foundation at (6, 6), so a single frame is enough to turn the
  // order into an entry.
  w.step_depth(kFrame);
  ASSERT_EQ(w.units_[static_cast<std::size_t>(human)].garrisoned, bunker);
  EXPECT_EQ(w.w5_.counter(kW5AiGarrisons), 0u);
  // The structure is house 0's now; house 1 gets in only while house 0 is passive.
  w.passive_houses_ = {1, 0, 0};
  w.order_occupy(computer, bunker);
  w.step_depth(kFrame);
  ASSERT_EQ(w.units_[static_cast<std::size_t>(computer)].garrisoned, bunker);
  EXPECT_EQ(w.w5_.counter(kW5AiGarrisons), 1u);
  // A refused entry counts nothing.
  const int late = soldier(5, 7, 1);
  b().selling = true;
  w.order_occupy(late, bunker);
  w.step_depth(kFrame);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(late)].garrisoned, -1);
  EXPECT_EQ(w.w5_.counter(kW5AiGarrisons), 1u);
}

TEST_F(Garrison, EmptiedStructureFallsBackToNeutral) {
  b().house = 1;
  // The occupant list is empty, so the structure goes to the neutral house, 2. The event's last
  // number is the owner that lost it, 1, not the new one.
  w.sync_garrison_owner(bunker);
  EXPECT_EQ(b().house, 2);
  EXPECT_EQ(w.take_garrison_events(), (std::vector<GE>{{2, bunker, 1}}));
  // Without a non-combatant house it keeps its owner.
  b().house = 1;
  w.set_house(2, HouseRec{3, 2, "", 2, true, false});
  w.sync_garrison_owner(bunker);
  EXPECT_EQ(b().house, 1);
  EXPECT_TRUE(w.take_garrison_events().empty());
}

TEST_F(Garrison, OccupiedForeignStructureKeepsItsOwner) {
  b().house = 1;
  w.passive_houses_ = {0, 1, 0};
  const int u = soldier(5, 5, 0);
  // House 1 is passive, so the unit gets in, but being let in is not a claim: the owner changes on
  // entry when the structure was neutral, not when it belongs to another house.
  w.occupy_now(u, bunker);
  EXPECT_EQ(b().house, 1);
}

TEST_F(Garrison, WalkInOrderFromAfarAndNextToTheStructure) {
  const int far = soldier(1, 1, 0);
  Unit& f = w.units_[static_cast<std::size_t>(far)];
  f.target_unit = 4;
  f.attack_ordered = true;
  f.attack_cell_x = 3;
  w.order_occupy(far, bunker);
  EXPECT_EQ(f.occupy_target, bunker);
  EXPECT_EQ(f.target_unit, -1);
  EXPECT_EQ(f.attack_cell_x, -1);
  EXPECT_FALSE(f.attack_ordered);
  EXPECT_FALSE(f.path.empty());
  // f is not used after this call, since adding a unit may move the list it points into.
  const int near = soldier(5, 5, 0);
  w.order_occupy(near, bunker);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(near)].occupy_target, bunker);
  // Already next to the structure, the unit gets the target but no path; the entry itself is left
  // to a later step.
  EXPECT_TRUE(w.units_[static_cast<std::size_t>(near)].path.empty());
  // A refused order changes nothing.
  const int enemy_vehicle = soldier(1, 2, 1);
  // The structure is still neutral, since neither walker has entered yet, so it is the vehicle
  // flag that causes the refusal and not the owner.
  w.units_[static_cast<std::size_t>(enemy_vehicle)].vehicle = true;
  w.order_occupy(enemy_vehicle, bunker);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(enemy_vehicle)].occupy_target, -1);
}

TEST_F(Garrison, GroupOrderStopsWhenTheStructureWouldBeFull) {
  // One occupant leaves room for two of the capacity of 3. Going through the group in order,
  // other_house is skipped because the order is house 0's, a and b2 take the places, c finds none
  // left, and 99 names no unit.
  w.occupy_now(soldier(5, 5, 0), bunker);
  const int other_house = soldier(1, 1, 1);
  const int a = soldier(1, 2, 0);
  const int b2 = soldier(1, 3, 0);
  const int c = soldier(1, 4, 0);
  const std::vector<int> group{other_house, a, b2, c, 99};
  EXPECT_EQ(w.group_occupy_count(0, group, bunker), 2);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(a)].occupy_target, -1);  // counting orders nobody
  EXPECT_EQ(w.group_occupy(0, group, bunker), 2);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(a)].occupy_target, bunker);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(b2)].occupy_target, bunker);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(c)].occupy_target, -1);
  EXPECT_EQ(w.group_occupy(0, {}, bunker), 0);
  EXPECT_EQ(w.group_occupy(0, group, 5), 0);
}

TEST_F(Garrison, FireOrdersAndRange) {
  EXPECT_FALSE(w.garrison_firing(bunker));
  const int in = soldier(5, 5, 0);
  w.occupy_now(in, bunker);
  EXPECT_TRUE(w.garrison_firing(bunker));
  const int enemy = soldier(10, 10, 1);
  const int friendly = soldier(10, 11, 0);
  EXPECT_FALSE(w.garrison_attack(1, bunker, enemy, -1));  // house 1 cannot command house 0
  EXPECT_FALSE(w.garrison_attack(0, bunker, friendly, -1));
  // The order is accepted although (10, 10) lies well outside the range of 1.0 measured below, so
  // being in range is not a condition for giving it.
  EXPECT_TRUE(w.garrison_attack(0, bunker, enemy, -1));
  EXPECT_EQ(b().garrison_target_unit, enemy);
  const int depot = w.add_building(1, 12, 12, 1, 1, 1, 100, 0, 0, true, 0, false);
  EXPECT_FALSE(w.garrison_attack(0, bunker, -1, bunker));
  EXPECT_TRUE(w.garrison_attack(0, bunker, -1, depot));
  // The structure has one target at a time: naming a building clears the unit, and -1 marks the
  // slot that is not in use.
  EXPECT_EQ(b().garrison_target_unit, -1);
  EXPECT_EQ(b().garrison_target_building, depot);
  EXPECT_DOUBLE_EQ(w.garrison_range(bunker), 1.0);
  w.depth_rules_.occupy_weapon_range = 4;
  EXPECT_DOUBLE_EQ(w.garrison_range(bunker), 5.0);
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

// A 2x2 structure at (6, 6) on a 16x16 map, its two occupants of house 0.
class GarrisonExit : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};
  int bunker = -1;
  int first = -1, second = -1;

  void SetUp() override {
    bunker = testing::add_neutral_bunker(w, false);
    first = enter(1, 1);
    second = enter(1, 2);
    w.take_garrison_events();
  }
  // infantry is left unset, so an occupant needs a whole cell when it comes out. The order of the
  // calls matters too, since unloading starts with the one that entered last.
  int enter(int x, int y) {
    Unit& u = w.add_unit(x, y, "E1", 0);
    u.occupier = true;
    const int i = static_cast<int>(w.units_.size()) - 1;
    w.occupy_now(i, bunker);
    return i;
  }
  const Unit& unit(int i) const { return w.units_[static_cast<std::size_t>(i)]; }
  // Fills every cell within Chebyshev radius r of the structure with blockers of house 1.
  void wall_in(int r) {
    // The foundation covers 6 to 7 on both axes, so r = 1 spans 5 to 8: 16 cells less the 4 of the
    // foundation gives 12 blockers.
    for (int y = 6 - r; y <= 7 + r; ++y)
      for (int x = 6 - r; x <= 7 + r; ++x)
        if (w.building_at_cell(x, y) < 0) w.add_unit(x, y, "B", 0).house = 1;
  }
};

TEST_F(GarrisonExit, OccupantsLeaveOntoTheFirstRingCellLastInFirstPlaced) {
  w.unload_occupants(bunker, false);
  // The ring starts at the bottom-right corner outside the foundation: (8, 8).
  EXPECT_EQ(unit(second).cell_x, 8);
  EXPECT_EQ(unit(second).cell_y, 8);
  EXPECT_TRUE(w.occ_.holds_cell(second, 8, 8));
  EXPECT_EQ(unit(second).garrisoned, -1);
  EXPECT_EQ(unit(second).carrier, -1);
  EXPECT_DOUBLE_EQ(unit(second).pos_x, 8.0);
  // The exit is taken now: radius 1 around it from the top row, (7, 7) being foundation.
  EXPECT_TRUE(unit(first).alive);
  EXPECT_EQ(unit(first).garrisoned, -1);
  EXPECT_EQ(unit(first).cell_x, 8);
  EXPECT_EQ(unit(first).cell_y, 7);
  EXPECT_TRUE(w.buildings_[0].occupants.empty());
  // With the list empty the structure returns to house 2. Leaving queues kind 3 first, then kind 2
  // with the former owner, 0.
  EXPECT_EQ(w.buildings_[0].house, 2);
  EXPECT_EQ(w.take_garrison_events(),
            (std::vector<World::GarrisonEvent>{{3, bunker, 0}, {2, bunker, 0}}));
}

TEST_F(GarrisonExit, SearchSkipsTheFoundationAndWalksTheRingsFromTheTop) {
  // With (8, 8) taken the exit is the next ring cell up the right column, (8, 7); the second
  // occupant stands there, and the first searches radius 1 around it from the top row:
  // (7, 6) is foundation, so (8, 6).
  w.add_unit(8, 8, "B", 0).house = 1;
  w.unload_occupants(bunker, false);
  EXPECT_EQ(unit(second).cell_x, 8);
  EXPECT_EQ(unit(second).cell_y, 7);
  EXPECT_EQ(unit(first).cell_x, 8);
  EXPECT_EQ(unit(first).cell_y, 6);
}

TEST_F(GarrisonExit, NoExitErasesUnlessForced) {
  // Copied before the blockers go in, so both halves start from the same garrison, and first and
  // second name the same units in each World.
  World forced = w;
  wall_in(1);
  w.unload_occupants(bunker, false);
  // The exit must touch the foundation. With all 12 ring cells held there is none, even though
  // cells two away are free, so both occupants die. Their position is still set to (7, 7) and they
  // no longer count as inside.
  EXPECT_FALSE(unit(first).alive);
  EXPECT_FALSE(unit(second).alive);
  EXPECT_EQ(unit(first).cell_x, 7);
  EXPECT_EQ(unit(first).cell_y, 7);
  EXPECT_EQ(unit(first).garrisoned, -1);

  // Sold with every ring cell taken: set down at the last foundation cell.
  for (int y = 5; y <= 8; ++y)
    for (int x = 5; x <= 8; ++x)
      if (forced.building_at_cell(x, y) < 0) forced.add_unit(x, y, "B", 0).house = 1;
  forced.unload_occupants(bunker, true);
  const Unit& s = forced.units_[static_cast<std::size_t>(second)];
  EXPECT_TRUE(s.alive);
  EXPECT_EQ(s.cell_x, 7);
  EXPECT_EQ(s.cell_y, 7);
}

TEST_F(GarrisonExit, UnitsBeyondThreeRingsAreErased) {
  // Only the exit cell is free; whole-cell units cannot share it.
  wall_in(4);
  int freed = -1;
  // The blockers cover 2 to 11, which takes in the three rings around (8, 8), 5 to 11. Releasing
  // one blocker's occupancy opens that cell, although the blocker itself stays in the unit list.
  for (std::size_t i = 0; i < w.units_.size(); ++i)
    if (w.units_[i].cell_x == 8 && w.units_[i].cell_y == 8 && w.units_[i].house == 1) {
      w.occ_.release_all_of(static_cast<int>(i), -1, -1);
      freed = static_cast<int>(i);
    }
  ASSERT_GE(freed, 0);
  w.unload_occupants(bunker, false);
  EXPECT_TRUE(unit(second).alive);
  EXPECT_EQ(unit(second).cell_x, 8);
  EXPECT_FALSE(unit(first).alive);
}

TEST_F(GarrisonExit, EmptyOrInvalidDoesNothing) {
  w.unload_occupants(-1, true);
  w.unload_occupants(bunker, false);
  w.take_garrison_events();
  // A stale turn index is planted on the empty structure. Unloading puts it back to 0 even with
  // nobody to set down and no event to queue, so it cannot point past the end of a later, shorter
  // list.
  w.buildings_[0].next_occupant = 1;
  w.unload_occupants(bunker, false);
  EXPECT_EQ(w.buildings_[0].next_occupant, 0);
  EXPECT_TRUE(w.take_garrison_events().empty());
}

TEST_F(GarrisonExit, NearestExitFromHost) {
  // A copy, not a reference, because units are added below while it is in use.
  const Unit probe = unit(first);
  int layer = -7;
  EXPECT_EQ(w.nearest_exit_from_host(probe, 3, 3, 0, &layer), (Cellxy{3, 3}));
  EXPECT_EQ(layer, 0);
  w.add_unit(3, 3, "B", 0);
  // Radius 1: columns 2..4 on the top row first.
  EXPECT_EQ(w.nearest_exit_from_host(probe, 3, 3, 0, nullptr), (Cellxy{2, 2}));
  // With (2, 2) taken the answer is (3, 2) rather than (2, 3), which shows that the search moves
  // along a row before it goes down. A null layer pointer is accepted.
  w.add_unit(2, 2, "B", 0);
  w.add_unit(2, 4, "B", 0);
  EXPECT_EQ(w.nearest_exit_from_host(probe, 3, 3, 0, nullptr), (Cellxy{3, 2}));
  // The structure's cells are closed.
  EXPECT_EQ(w.nearest_exit_from_host(probe, 6, 6, 0, nullptr), (Cellxy{5, 5}));
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

// Two house-0 occupants in a 2x2 structure at (6, 6) (centre 6.5, 6.5) with range 1 + 3.
class GarrisonFire : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(20, 20);
  World w{map};
  int bunker = -1;
  std::vector<int> inside;

  void SetUp() override {
    bunker = testing::add_neutral_bunker(w, true);
    w.depth_rules_.occupy_weapon_range = 3;
    for (int i = 0; i < 2; ++i) {
      Unit& u = w.add_unit(1, 1 + i, "E1", 0);
      u.occupier = true;
      u.occupy_weapon.present = true;
      u.occupy_weapon.name = "M60";
      u.occupy_weapon.damage = 10;
      u.occupy_weapon.rof = 30;
      const int ui = static_cast<int>(w.units_.size()) - 1;
      w.occupy_now(ui, bunker);
      inside.push_back(ui);
    }
  }
  // The cell is the truncated position, while pos_x and pos_y keep the exact one that range is
  // measured from: 11.0, 6.5 gives cell (11, 6). Strength 1000 lets the target outlast many hits
  // of 10.
  int enemy_at(double x, double y) {
    Unit& u = w.add_unit(static_cast<int>(x), static_cast<int>(y), "E1", 0);
    u.house = 1;
    u.strength = u.max_strength = 1000;
    u.pos_x = x;
    u.pos_y = y;
    return static_cast<int>(w.units_.size()) - 1;
  }
  const Building& b() const { return w.buildings_[static_cast<std::size_t>(bunker)]; }
};

TEST_F(GarrisonFire, OccupantsTakeTurnsAtHalfTheRateOfFire) {
  const int e = enemy_at(11.0, 6.5);  // exactly R + 0.5 from the centre
  std::vector<int> shot_frames;
  std::vector<int> shooters;
  for (int frame = 0; frame < 60; ++frame) {
    // Read before the step, because firing moves next_occupant on to the following shooter.
    const int next = b().next_occupant;
    const auto shots = w.garrison_shots_;
    w.step_garrison_combat(1.0 / 15);
    if (w.garrison_shots_ != shots) {
      shot_frames.push_back(frame);
      shooters.push_back(next);
    }
  }
  // Needed before the loop, which would compare nothing with a single shot. Even at the longest
  // gap of 17 frames, a first shot at frame 0 is followed by others at 17 and 34, well within 60.
  ASSERT_GE(shot_frames.size(), 3u);
  for (std::size_t i = 1; i < shot_frames.size(); ++i) {
    const int gap = shot_frames[i] - shot_frames[i - 1];
    EXPECT_GE(gap, 15) << i;  // 30 / 2 frames plus 0..2 random frames
    EXPECT_LE(gap, 17) << i;
    EXPECT_NE(shooters[i], shooters[i - 1]);
  }
  EXPECT_LT(w.units_[static_cast<std::size_t>(e)].strength, 1000);
  EXPECT_EQ(b().garrison_target_unit, e);
  ASSERT_FALSE(w.fire_events_.empty());
  EXPECT_EQ(w.fire_events_[0].firing_building, bunker);
  EXPECT_EQ(w.fire_events_[0].target_unit, e);
  EXPECT_EQ(w.fire_events_[0].label, "M60");
}

TEST_F(GarrisonFire, KeepsItsTargetUntilItLeavesRangeThenTakesTheNearest) {
  const int far = enemy_at(10.5, 6.5);
  const int near = enemy_at(8.5, 6.5);
  ASSERT_TRUE(w.garrison_attack(0, bunker, far, -1));
  // The ordered target at distance 4.0 is kept although the other stands at 2.0; nearness counts
  // when a new target has to be picked, not while the present one is in reach.
  w.step_garrison_combat(1.0 / 15);
  EXPECT_EQ(b().garrison_target_unit, far);
  // Moving pos_x alone is enough: 11.01 - 6.5 = 4.51 exceeds 4.5, while the unit's cell is still
  // (10, 6).
  w.units_[static_cast<std::size_t>(far)].pos_x = 11.01;  // just beyond R + 0.5
  w.step_garrison_combat(1.0 / 15);
  EXPECT_EQ(b().garrison_target_unit, near);
}

TEST_F(GarrisonFire, IgnoresFriendsCarriedAndOutOfRangeAndNeedsAWeapon) {
  const int friendly = enemy_at(8.0, 6.5);
  w.units_[static_cast<std::size_t>(friendly)].house = 0;
  const int carried = enemy_at(8.0, 7.0);
  w.units_[static_cast<std::size_t>(carried)].carrier = 3;
  enemy_at(11.5, 6.5);
  w.step_garrison_combat(1.0 / 15);
  EXPECT_EQ(b().garrison_target_unit, -1);
  EXPECT_EQ(w.garrison_shots_, 0u);
  const int e = enemy_at(9.0, 6.5);
  for (int ui : inside) w.units_[static_cast<std::size_t>(ui)].occupy_weapon.present = false;
  w.step_garrison_combat(1.0 / 15);
  EXPECT_EQ(w.garrison_shots_, 0u);
  for (int ui : inside) w.units_[static_cast<std::size_t>(ui)].elite_occupy_weapon =
      w.units_[static_cast<std::size_t>(ui)].occupy_weapon;
  for (int ui : inside) {
    w.units_[static_cast<std::size_t>(ui)].elite_occupy_weapon.present = true;
    // The ordinary weapon is still absent, so the one shot must come from the elite weapon, which
    // rank 2 makes available.
    w.units_[static_cast<std::size_t>(ui)].rank = 2;
  }
  w.step_garrison_combat(1.0 / 15);
  EXPECT_EQ(w.garrison_shots_, 1u);
  EXPECT_EQ(b().garrison_target_unit, e);
}

TEST_F(GarrisonFire, DamageMultiplierAndKillCredit) {
  const int e = enemy_at(8.0, 6.5);
  // 15 lies between the plain damage of 10 and the doubled 20, so one shot kills when the
  // multiplier is applied and would not without it.
  w.units_[static_cast<std::size_t>(e)].strength = 15;
  w.depth_rules_.occupy_damage_multiplier = 2.0;
  w.step_garrison_combat(1.0 / 15);
  const Unit& t = w.units_[static_cast<std::size_t>(e)];
  // A clock of 0 or more marks a unit that is dying. The kill is credited to the occupant that
  // fired, here the first to enter, and not to the structure.
  EXPECT_GE(t.death_clock, 0.0);
  EXPECT_EQ(t.vet.killer, inside[0]);
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

TEST_F(GarrisonFire, HouseRateRulesDivideTheWholePauseByTheOccupants) {
  enemy_at(8.0, 6.5);
  w.w7_rules_.enabled = true;
  w.set_house_handicap(0, 1.0, 2.0);
  w.step_garrison_combat(1.0 / 15);
  // (0..2 + 30 x the house rate) / 2 occupants, truncated.
  const double mul = w.house_rof_mul(0);
  // The random 0 to 2 is added before the division here, so lo and hi are the results for its two
  // ends. With a house rate of 2, for example, they would be 60 / 2 = 30 and 62 / 2 = 31.
  const int lo = static_cast<int>((0 + 30 * mul) / 2);
  const int hi = static_cast<int>((2 + 30 * mul) / 2);
  EXPECT_GE(b().garrison_rearm_frames, lo);
  EXPECT_LE(b().garrison_rearm_frames, hi);
  // 15 is what a house rate of 1 would give, so this keeps the range checks from passing with the
  // handicap ignored.
  EXPECT_NE(lo, 15);  // the house rate is applied
}

class GarrisonFireBuildings : public GarrisonFire {};

TEST_F(GarrisonFireBuildings, ShootsArmedEnemyStructuresButNotWallsOrUnarmedOnes) {
  auto types = w.building_types();
  BuildingTypeDef wall;
  wall.wall = true;
  wall.armed = true;
  BuildingTypeDef tower;
  tower.armed = true;
  types.push_back(wall);   // 2
  types.push_back(tower);  // 3
  // Types 2 and 3 are registered before the buildings that refer to them by number are added.
  w.refresh_building_types(types);
  w.add_building(2, 9, 6, 1, 1, 1, 100, 0, 0, true, 0, false);
  w.add_building(1, 9, 7, 1, 1, 1, 100, 0, 0, true, 0, false);  // unarmed, no AI
  w.step_garrison_combat(1.0 / 15);
  EXPECT_EQ(w.garrison_shots_, 0u);
  // The tower stands farther off than the wall and is still the one chosen, so what a structure is
  // decides before how near it is.
  const int t = w.add_building(3, 10, 6, 1, 1, 1, 100, 0, 0, true, 0, false);
  w.step_garrison_combat(1.0 / 15);
  EXPECT_EQ(b().garrison_target_building, t);
  EXPECT_EQ(w.garrison_shots_, 1u);
  EXPECT_LT(w.buildings_[static_cast<std::size_t>(t)].strength, 100);
  ASSERT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(w.fire_events_[0].target_building, t);
  // A unit in range replaces a structure chosen on its own.
  const int e = enemy_at(8.0, 6.5);
  ASSERT_TRUE(w.garrison_attack(0, bunker, e, -1));
  EXPECT_EQ(b().garrison_target_building, -1);
}

TEST_F(GarrisonFire, RateOfFireMultiplierShortensThePause) {
  enemy_at(8.0, 6.5);
  w.depth_rules_.occupy_rof_multiplier = 2.0;
  w.step_garrison_combat(1.0 / 15);
  // 30 / 2 occupants = 15, then truncated 15 / 2 = 7, plus 0..2 random frames.
  EXPECT_GE(b().garrison_rearm_frames, 7);
  EXPECT_LE(b().garrison_rearm_frames, 9);
  // This value is exact: the random frames go into garrison_rearm_frames and not into
  // fire_cooldown.
  EXPECT_DOUBLE_EQ(b().fire_cooldown, 0.4);
}

}  // namespace
}  // namespace qv7engine

namespace qv7engine {
namespace {

TEST(GarrisonExitSpots, InfantryShareTheExitCellWhileItHasSpots) {
  qv7assets::MapFile map = testing::flat_map(16, 16);
  World w{map};
  w.set_house(2, HouseRec{3, 2, "", 2, false, false});
  BuildingTypeDef t;
  t.can_be_occupied = true;
  t.max_occupants = 5;
  w.refresh_building_types({t});
  const int bunker = w.add_building(0, 6, 6, 2, 2, 2, 400, 0, 0, true, 0, false);
  std::vector<int> in;
  for (int i = 0; i < 4; ++i) {
    Unit& u = w.add_unit(1, 1 + i, "E1", 0);
    u.occupier = true;
    u.infantry = true;
    in.push_back(static_cast<int>(w.units_.size()) - 1);
  }
  // Splits cells into spots before anyone leaves; without it the first one out would fill (8, 8)
  // alone, as in the whole-cell tests.
  w.enable_subcells();
  for (int u : in) w.occupy_now(u, bunker);
  w.unload_occupants(bunker, false);
  // The last three to enter fill the three spots of (8, 8); the first goes one ring out.
  for (int i = 1; i < 4; ++i) {
    const Unit& u = w.units_[static_cast<std::size_t>(in[static_cast<std::size_t>(i)])];
    EXPECT_EQ(u.cell_x, 8) << i;
    EXPECT_EQ(u.cell_y, 8) << i;
    EXPECT_TRUE(w.occ_.holds_cell(in[static_cast<std::size_t>(i)], 8, 8)) << i;
  }
  // in[0] leaves last, as the fourth for a cell of three. Around (8, 8) the top row starts with
  // (7, 7), which is foundation, so it lands on (8, 7).
  const Unit& first = w.units_[static_cast<std::size_t>(in[0])];
  EXPECT_TRUE(first.alive);
  EXPECT_EQ(first.cell_x, 8);
  EXPECT_EQ(first.cell_y, 7);
}

// Commands reach a garrison: Enter walks units in, Attack with the building in whom fires from
// it, Deploy with the building in whom empties it (only for its owner).
TEST_F(Garrison, CommandsEnterFireFromAndEmptyTheStructure) {
  const int near = soldier(5, 5, 0);
  Command enter = make_mega(w, {near}, 7, Target::building(bunker), Target{});
  enter.house = 0;
  apply_command(w, enter, nullptr);
  EXPECT_EQ(w.units_[static_cast<std::size_t>(near)].occupy_target, bunker);
  // The command set the target and no more, so the entry is completed directly here instead of
  // stepping the World. The attack below needs it, since house 0 becomes the owner by entering.
  w.occupy_now(near, bunker);
  ASSERT_EQ(b().house, 0);

  const int enemy = soldier(10, 7, 1);
  // The unit list is empty, so the structure in whom is what receives the order.
  Command attack = make_mega(w, {}, 1, Target::unit(w, enemy), Target{});
  attack.whom.push_back(Target::building(bunker));
  attack.house = 0;
  apply_command(w, attack, nullptr);
  EXPECT_EQ(b().garrison_target_unit, enemy);

  Command deploy = make_whom(w, EventType::Deploy, {});
  deploy.whom.push_back(Target::building(bunker));
  // House 1 does not own the structure, so its command is ignored and the occupant stays; the same
  // command works once it carries house 0.
  deploy.house = 1;
  apply_command(w, deploy, nullptr);
  EXPECT_EQ(b().occupants.size(), 1u);
  deploy.house = 0;
  apply_command(w, deploy, nullptr);
  EXPECT_TRUE(b().occupants.empty());
}

}  // namespace
}  // namespace qv7engine
