// The demo trigger host and the map set-up on crafted Worlds and maps: the host's answers and
// actions, the reinforcement search with its cap, the house set-up, the placing of map objects
// and the action categories of the trigger demo's count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "engine/scenario/map_trigger.h"
#include "engine/world/building.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "game/assets/unit_roster.h"
#include "play/demo/demo_trigger_host.h"
#include "play/demo/demo_triggers.h"
#include "tests/engine/world_fixture.h"

namespace demo_trigger_host_test {

using qv7engine::TriggerDemoTables;
using qv7engine::TriggerEffect;
using qv7engine::World;
using qv7engine::WorldTriggerHost;

// Tests the layer through which map triggers read and change a World, on small worlds built from
// INI text. The rig parses the triggers, fills the tables from them and sets up the houses; the
// host then answers questions by house type and carries out effects on the World. Some tests write
// the World's or the host's fields directly to reach a state such as a dying unit. The later tests
// place the map's own objects, look up building types and check the report that compares two runs.
// House types, numbered here, and the World's house indices are separate numberings that agree for
// the first three.
constexpr int kAmericans = 0, kRussians = 1, kCivilian = 2, kNobody = 3;  // house types

// The foundation is fixed at 2 by 2 cells, so a building at (2, 2) also holds (3, 3). The map
// object test relies on that overlap for its blocked entry.
qv7engine::BuildingTypeDef trig_type(const std::string& name, int power, int strength = 100) {
  qv7engine::BuildingTypeDef t;
  t.name = name;
  t.foundation_w = 2;
  t.foundation_h = 2;
  t.strength = strength;
  t.power = power;
  return t;
}

// A 24 by 24 flat map with waypoints 8 (middle), 9 (corner) and its own INI; three houses whose
// countries are the first three house types, a fourth type with no house.
struct TriggerHostRig {
  // The order matters: the building types, their art and the roster must be filled before the
  // tables are made from them, and the houses are set up from the finished tables. The extra text
  // is added at the end of the map INI, so it should open with a section header of its own.
  explicit TriggerHostRig(const std::string& extra_map = "") {
    map.waypoints = {{8, 12, 12}, {9, 2, 2}, {10, 18, 4}};
    map_ini = qv7assets::Ini::parse(
        "[Houses]\n0=Blue Band\n1=Red Band\n2=Town\n"
        "[Blue Band]\nCountry=Americans\nAllies=blue band,town\n"
        "[Red Band]\nCountry=russians\n[Town]\nCountry=Civilian\n"
        "[Americans]\nSide=diz\n[Russians]\nSide=VUV\n[Civilian]\nSide=Civilian\n"
        "[TeamTypes]\n0=TEAMA\n[TEAMA]\nHouse=Americans\nTaskForce=TFA\nWaypoint=I\n"
        "[TFA]\nName=Two soldiers\n0=2,E1\nGroup=-1\n" +
        extra_map);
    rules_ini = qv7assets::Ini::parse(
        "[General]\nRevealTriggerRadius=3\n[GAPOWR]\nPower=100\n[GAPILE]\nFactory=InfantryType\n[NADRAIN]\n[E1]\n");
    // The positions in the first list are the house type numbers. The second list has three
    // building names while the rig has four building types, so type 3 has no entry of its own in
    // the trigger data.
    data = qv7engine::parse_map_triggers(map_ini, {"Americans", "Russians", "Civilian", "Nobody"},
                                         {"GAPOWR", "GAPILE", "NADRAIN"});
    buildings.types = {trig_type("GAPOWR", 100), trig_type("GAPILE", 0), trig_type("NADRAIN", -50),
                       trig_type("GAPILE", -20)};
    buildings.art.resize(buildings.types.size());
    // find_roster_building passes over a type whose art lacks has_main, so without this no
    // building could be found by name.
    for (auto& a : buildings.art) a.has_main = true;
    soldier.name = "E1";
    soldier.combat.image = "E1";
    soldier.combat.strength = 100;
    roster.types = {soldier};
    qv7engine::fill_trigger_demo_tables(tables, data, map_ini, rules_ini, buildings, {&roster});
    qv7engine::configure_map_houses(world, tables);
  }

  // Goes straight to the World without the host, so the owner is a house index and not a house
  // type.
  int build(int type, int x, int y, int owner) {
    const qv7engine::BuildingTypeDef& d = buildings.types[static_cast<std::size_t>(type)];
    return world.add_building(type, x, y, d.foundation_w, d.foundation_h, owner, d.strength, d.armor, 0.0, true,
                              d.sight, false);
  }
  // Closes the cells from -half to +half on both axes, so half 6 covers 13 by 13 cells. The index
  // is row by row and is not clipped, so the square must lie inside the grid.
  void block_square(int cx, int cy, int half) {
    for (int y = cy - half; y <= cy + half; ++y)
      for (int x = cx - half; x <= cx + half; ++x)
        world.passable_[static_cast<std::size_t>(y) * static_cast<std::size_t>(world.grid_w_) +
                        static_cast<std::size_t>(x)] = 0;
  }
  // The default waypoint of -1 suits action 7, which takes the waypoint from the team; actions 80
  // and 107 need one given here.
  TriggerEffect effect(int kind, const std::string& team = "TEAMA", int waypoint = -1, const std::string& text = "",
                       int house = kAmericans) {
    TriggerEffect e;
    e.kind = kind;
    e.team = team;
    e.waypoint = waypoint;
    e.text = text;
    e.house = house;
    return e;
  }

  qv7assets::MapFile map = qv7engine::testing::flat_map(24, 24);
  // Members are built in this order and before the constructor's body runs, so the World starts
  // from a map without the waypoints and the host from empty tables. The tests see what the body
  // fills in later, so map and tables must come before their users and live as long as they do.
  World world{map};
  qv7assets::Ini map_ini;
  qv7assets::Ini rules_ini;
  qv7engine::MapTriggerData data;
  qv7engine::BuildingAssets buildings;
  qv7engine::UnitTypeDef soldier;
  qv7engine::UnitRoster roster;
  TriggerDemoTables tables;
  WorldTriggerHost host{world, tables};
};

// GoogleTest makes a new fixture object for each test, so changes to the World do not carry over.
// The rig is a plain struct of its own so that a test can also build one with extra map text.
struct TriggerHostWorld : ::testing::Test, TriggerHostRig {};

// ---- Tables and houses --------------------------------------------------------------------

TEST_F(TriggerHostWorld, TablesNameEachMapHouseAndItsCountrysHouseType) {
  EXPECT_EQ(tables.house_names, (std::vector<std::string>{"Blue Band", "Red Band", "Town"}));
  // The position is the house index and the value is the house type of its country.
  EXPECT_EQ(tables.house_types, (std::vector<int>{kAmericans, kRussians, kCivilian}));
  EXPECT_EQ(tables.reveal_radius, 3);
  ASSERT_EQ(tables.unit_types.size(), 1u);
  EXPECT_EQ(host.player_house_type(), kAmericans);
  EXPECT_EQ(host.house_instances(), tables.house_types);
}

TEST_F(TriggerHostWorld, HousesTakeSideInAnyCaseAndTheFirstHousesAlliesShareItsTeam) {
  struct Want {
    int side, team;
    bool combatant;
  };
  // Blue Band lists Town as an ally, so Town takes team 0 while Red Band keeps its own index, 1.
  // The side names are matched without regard to case.
  const Want want[3] = {{0, 0, true}, {1, 1, true}, {3, 0, false}};
  for (int h = 0; h < 3; ++h) {
    SCOPED_TRACE(h);
    EXPECT_EQ(world.house_side(h), want[h].side);
    EXPECT_EQ(world.house_team(h), want[h].team);
    EXPECT_EQ(world.house_combatant(h), want[h].combatant);
    EXPECT_EQ(world.house_color(h), h);
  }
}

// With no [Houses] section the player's house type is -1, and without RevealTriggerRadius in the
// rules the radius falls back to 9.
TEST(TriggerHostTables, AMapWithoutHousesHasNoPlayerHouse) {
  const qv7assets::Ini map_ini = qv7assets::Ini::parse("[Basic]\nName=x\n");
  const qv7assets::Ini rules_ini = qv7assets::Ini::parse("");
  const qv7engine::MapTriggerData data = qv7engine::parse_map_triggers(map_ini, {"Americans"}, {});
  const qv7engine::BuildingAssets buildings;
  TriggerDemoTables tables;
  qv7engine::fill_trigger_demo_tables(tables, data, map_ini, rules_ini, buildings, {});
  const qv7assets::MapFile map = qv7engine::testing::flat_map(4, 4);
  World world{map};
  qv7engine::configure_map_houses(world, tables);
  const WorldTriggerHost host(world, tables);
  EXPECT_EQ(host.player_house_type(), -1);
  EXPECT_EQ(tables.reveal_radius, 9);
  EXPECT_FALSE(host.house_exists(0));
}

// ---- Answers ------------------------------------------------------------------------------

TEST_F(TriggerHostWorld, PowerRatioIsOutputOverDrainAndOneWithoutDrain) {
  EXPECT_DOUBLE_EQ(host.house_power_ratio(kAmericans), 1.0) << "no buildings at all";
  build(0, 2, 2, 0);   // +100
  build(1, 6, 2, 0);   // power 0 adds nothing
  EXPECT_DOUBLE_EQ(host.house_power_ratio(kAmericans), 1.0) << "no drain";
  build(2, 10, 2, 0);  // -50
  // 100 of output over 50 of drain is 2.0.
  EXPECT_DOUBLE_EQ(host.house_power_ratio(kAmericans), 2.0);
  EXPECT_DOUBLE_EQ(host.house_power_ratio(kRussians), 1.0) << "a house without buildings";
  // With the drain gone, the divisor would be zero; the ratio goes back to the fixed 1.0.
  world.buildings_[2].state = qv7engine::kBuildingDestroyed;
  EXPECT_DOUBLE_EQ(host.house_power_ratio(kAmericans), 1.0) << "a dying drain counts no more";
}

TEST_F(TriggerHostWorld, AHouseTypeWithoutAWorldHouseOwnsNothing) {
  build(0, 2, 2, 0);
  world.add_combat_unit(5, 5, 0, soldier.combat);
  // One type that exists but has no house, and two numbers outside the list. House 0 does own a
  // building and a soldier, so an answer that fell back to it would fail here.
  for (int t : {kNobody, -1, 99}) {
    SCOPED_TRACE(t);
    EXPECT_FALSE(host.house_exists(t));
    EXPECT_EQ(host.house_buildings(t), 0);
    EXPECT_EQ(host.house_infantry(t), 0);
    EXPECT_EQ(host.house_vehicles(t), 0);
    EXPECT_EQ(host.house_credits(t), 0);
    EXPECT_DOUBLE_EQ(host.house_power_ratio(t), 1.0);
    EXPECT_FALSE(host.house_has_factory(t));
    EXPECT_EQ(host.house_building_type_count(t, 0), 0);
  }
}

// Ships and tanks count as vehicles, but a flier counts as neither infantry nor vehicle even with
// its vehicle flag set. The total of four does include the plane: five units less the dying one.
TEST_F(TriggerHostWorld, UnitCountsFollowTheFlagsAndLeaveTheDyingOut) {
  qv7engine::UnitCombat ship = soldier.combat;
  ship.naval = true;
  qv7engine::UnitCombat tank = soldier.combat;
  tank.vehicle = true;
  qv7engine::UnitCombat plane = tank;
  plane.flier = true;
  world.add_combat_unit(2, 2, 0, soldier.combat);
  world.add_combat_unit(3, 2, 0, ship);
  world.add_combat_unit(4, 2, 0, tank);
  world.add_combat_unit(5, 2, 0, plane);
  world.add_combat_unit(6, 2, 0, soldier.combat);
  world.units_[4].death_clock = 0.5;
  world.units_[0].carrier = 2;  // a passenger still counts
  EXPECT_EQ(host.house_infantry(kAmericans), 1);
  EXPECT_EQ(host.house_vehicles(kAmericans), 2) << "the ship and the tank";
  EXPECT_EQ(host.techno_count(""), 4);
}

TEST_F(TriggerHostWorld, BuildingTypeCountFactoryAndTechnoCountReadTheRules) {
  build(0, 2, 2, 0);
  build(1, 6, 2, 0);
  build(3, 10, 2, 1);  // the second GAPILE entry, of the other house
  EXPECT_EQ(host.house_building_type_count(kAmericans, 1), 1);
  // The index is turned into a name through the trigger data and buildings are compared by that
  // name. Index 1 is GAPILE, so Red Band's building of type 3, also named GAPILE, is counted.
  EXPECT_EQ(host.house_building_type_count(kRussians, 1), 1) << "by name, whatever the entry";
  EXPECT_EQ(host.house_building_type_count(kAmericans, 3), 0) << "past the trigger data's list";
  EXPECT_EQ(host.house_building_type_count(kAmericans, -1), 0);
  EXPECT_TRUE(host.house_has_factory(kAmericans));
  EXPECT_FALSE(host.house_has_factory(kCivilian));
  // The search ignores case and spans all houses: one GAPILE of Blue Band and one of Red Band.
  EXPECT_EQ(host.techno_count("gapile"), 2);
  EXPECT_EQ(host.techno_count("NOSUCH"), -1);
  // A placed unit counts by its name; the same name that is no rules section is -1.
  ASSERT_TRUE(host.place_unit(12, 12, 0, soldier, "e1"));
  EXPECT_EQ(host.techno_count("E1"), 1);
  // unit_types_ holds the name of each unit placed through the host. Changing it leaves a unit
  // that bears the name, yet the answer is -1, because the rules are asked first whether the name
  // exists.
  host.unit_types_.back() = "NOSUCH";
  EXPECT_EQ(host.techno_count("NOSUCH"), -1);
}

TEST_F(TriggerHostWorld, CreditsRoundHalvesAwayFromZero) {
  // The credits are stored by house index, while the host is asked by house type.
  world.house_credits_.assign(3, 0.0);
  world.house_credits_[0] = 2.5;
  world.house_credits_[1] = -2.5;
  EXPECT_EQ(host.house_credits(kAmericans), 3);
  EXPECT_EQ(host.house_credits(kRussians), -3);
  EXPECT_EQ(host.house_credits(kCivilian), 0);
}

TEST_F(TriggerHostWorld, WaypointCellIsTheFirstEntryOfItsNumber) {
  int x = -7, y = -7;
  EXPECT_TRUE(host.waypoint_cell(9, x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 2);
  x = y = -7;
  EXPECT_FALSE(host.waypoint_cell(44, x, y));
  // A missing waypoint leaves the caller's coordinates as they were.
  EXPECT_EQ(x, -7);
}

// ---- Actions ------------------------------------------------------------------------------

TEST_F(TriggerHostWorld, ATaskForceOfTwoSoldiersLandsOnTheWaypointAndTheFirstFreeRingCell) {
  EXPECT_TRUE(host.apply(effect(7)));
  ASSERT_EQ(world.units_.size(), 2u);
  EXPECT_EQ(world.units_[0].cell_x, 12);
  EXPECT_EQ(world.units_[0].cell_y, 12);
  EXPECT_EQ(world.units_[1].cell_x, 11);
  EXPECT_EQ(world.units_[1].cell_y, 11);
  EXPECT_EQ(world.units_[0].house, 0);
  EXPECT_EQ(host.unit_types_, (std::vector<std::string>{"E1", "E1"}));
  EXPECT_EQ(host.take_note(), "[house=0 wp=8(12,12) placed=2 skipped=0]");
  EXPECT_EQ(host.take_note(), "") << "a note is handed over once";
}

TEST_F(TriggerHostWorld, ABlockedSquarePlacesNothingAndStillLeavesItsNote) {
  // Half 6 closes the whole area that the search covers around the waypoint, so both soldiers are
  // skipped although cells further out are free.
  block_square(12, 12, 6);
  EXPECT_FALSE(host.apply(effect(7)));
  EXPECT_TRUE(world.units_.empty());
  EXPECT_EQ(host.take_note(), "[house=0 wp=8(12,12) placed=0 skipped=2]");
}

TEST_F(TriggerHostWorld, ReinforcementsAtTakeTheEffectsWaypointAndRefuseWhatIsMissing) {
  struct Case {
    const char* name;
    int kind;
    std::string team;
    int waypoint;
    bool result;
    std::string note;
  };
  // The cases share one World, so each successful one uses a waypoint of its own and finds its
  // cells free. The note tells a team or waypoint that was not found from a force that found no
  // room.
  const Case cases[] = {
      {"at a waypoint", 80, "TEAMA", 9, true, "[house=0 wp=9(2,2) placed=2 skipped=0]"},
      {"by chrono", 107, "TEAMA", 10, true, "[house=0 wp=10(18,4) placed=2 skipped=0]"},
      {"missing waypoint", 80, "TEAMA", 55, false, "[no house/waypoint]"},
      {"unknown team", 7, "NOSUCH", -1, false, "[no house/waypoint]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(host.apply(effect(c.kind, c.team, c.waypoint)), c.result);
    EXPECT_EQ(host.take_note(), c.note);
  }
}

TEST(TriggerHostForces, TaskForceLinesAreSplitWithoutTrustingTheirCounts) {
  struct Case {
    const char* name;
    const char* force;
    std::string note;
  };
  // A 13 by 13 square holds 169 soldiers; a huge count stops at the cap, the rest skipped.
  const Case cases[] = {
      {"no comma, a name key", "Name=2\n0=3\n", "placed=0 skipped=0"},
      {"zero and negative counts", "0=0,E1\n1=-5,E1\n", "placed=0 skipped=0"},
      {"unknown type", "0=3,XX\n", "placed=0 skipped=3"},
      {"count with spaces and junk", "0=2x,E1\n", "placed=2 skipped=0"},
      {"huge count", "0=99999999999,E1\n", "placed=169 skipped=831"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case keeps earlier soldiers from taking the cells. TEAMB is found through
    // its own section, although the [TeamTypes] list does not name it.
    TriggerHostRig w(std::string("[TFB]\n") + c.force + "[TEAMB]\nHouse=Americans\nTaskForce=TFB\nWaypoint=I\n");
    w.host.apply(w.effect(7, "TEAMB"));
    EXPECT_NE(w.host.take_note().find(c.note), std::string::npos) << c.force;
  }
}

TEST_F(TriggerHostWorld, RevealsGoToTheFirstHouse) {
  world.enable_shroud(true);
  EXPECT_FALSE(host.apply(effect(17, "", 55)));
  EXPECT_FALSE(world.explored_at(0, 2, 2));
  // The effect names the Russians, yet house 0 gets the view and house 1 does not. The radius of 3
  // from the rules reaches (2, 2) but not (20, 20), which only action 16 uncovers.
  EXPECT_TRUE(host.apply(effect(17, "", 9, "", kRussians)));
  EXPECT_TRUE(world.explored_at(0, 2, 2));
  EXPECT_FALSE(world.explored_at(1, 2, 2));
  EXPECT_FALSE(world.explored_at(0, 20, 20));
  EXPECT_TRUE(host.apply(effect(16)));
  EXPECT_TRUE(world.explored_at(0, 20, 20));
}

TEST_F(TriggerHostWorld, CreateBuildingStandsCompleteOrGivesItsVerdict) {
  EXPECT_TRUE(host.apply(effect(125, "", 9, "gapowr")));
  ASSERT_EQ(world.buildings_.size(), 1u);
  EXPECT_EQ(world.buildings_[0].state, qv7engine::kBuildingComplete);
  EXPECT_EQ(world.buildings_[0].strength, 100);
  // The first building holds the cells at waypoint 9, so the same request is refused; unlike
  // reinforcements, a building does not look for another place nearby.
  EXPECT_FALSE(host.apply(effect(125, "", 9, "GAPOWR"))) << "the footprint is taken";
  EXPECT_FALSE(host.apply(effect(125, "", 10, "NOSUCH")));
  EXPECT_FALSE(host.apply(effect(125, "", 10, "GAPOWR", kNobody)));
  EXPECT_FALSE(host.apply(effect(125, "", 55, "GAPOWR")));
  EXPECT_FALSE(host.apply(effect(4))) << "CreateTeam is left to a campaign";
  EXPECT_EQ(world.buildings_.size(), 1u);
  EXPECT_EQ(host.take_note(), "");
}

// ---- Map objects ----------------------------------------------------------------------------

struct TriggerObjectsWorld : ::testing::Test, TriggerHostRig {
  // The fields are owner, type, strength out of 256, x and y, with anything after them optional.
  // Owners are matched without regard to case, so RED BAND and town find their houses.
  TriggerObjectsWorld()
      : TriggerHostRig(
            "[Structures]\n"
            "0=Blue Band,GAPOWR,128,2,2,0,None\n"   // half strength
            "1=RED BAND,GAPOWR,256,3,3\n"           // blocked by the first
            "2=Blue Band,NOSUCH,256,8,8\n"          // unknown type
            "3=Blue Band,GAPOWR,256,8\n"            // four fields: passed over
            "4=Nobody,GAPOWR,256,14,2\n"            // unknown owner
            "5=Red Band,GAPOWR,1,20,20\n"           // 1 of 100 gives 1
            "6=Red Band,GAPOWR,x,16,16\n"           // not a number: full strength
            "7=Town,GAPOWR,256,12,16\n"              // 256 and up: full strength
            "[Units]\n0=Blue Band,E1,256,10,10,0,Guard\n1=Red Band,E1,256,10,10\n2=Town,E1,256,11,10\n"
            "[Infantry]\n0=town,E1,256,12,10\n1=Blue Band,NOSUCH,256,13,10\n") {}
};

TEST_F(TriggerObjectsWorld, StructuresAndUnitsArePlacedCountedOrSkipped) {
  int structures = 0, units = 0, skipped = 0;
  // Structures go in first, then [Units], then [Infantry], which fixes the indices checked below.
  // The structure line with four fields is neither placed nor skipped, so its eight lines give 4 +
  // 3.
  qv7engine::place_map_objects(world, host, tables, structures, units, skipped);
  EXPECT_EQ(structures, 4);
  EXPECT_EQ(units, 3);
  // A map unit stays on its own cell or is skipped: Red Band's soldier at (10, 10) is dropped
  // although neighbouring cells are free.
  EXPECT_EQ(skipped, 3 + 2) << "blocked, unknown type, unknown owner; a unit on a held cell, an unknown type";
  ASSERT_EQ(world.buildings_.size(), 4u);
  EXPECT_EQ(world.buildings_[0].strength, 50) << "128 of 256 is half";
  // 1 x 100 / 256 comes to zero in whole numbers, so the result is raised to 1 and the building
  // still stands.
  EXPECT_EQ(world.buildings_[1].strength, 1) << "1 x 100 is at most 511";
  EXPECT_EQ(world.buildings_[2].strength, 100);
  EXPECT_EQ(world.buildings_[3].strength, 100);
  EXPECT_EQ(world.buildings_[3].state, qv7engine::kBuildingComplete);
  EXPECT_EQ(world.buildings_[1].house, 1);
  ASSERT_EQ(world.units_.size(), 3u);
  EXPECT_EQ(world.units_[1].cell_x, 11) << "each unit on its own cell";
  EXPECT_EQ(world.units_[2].house, 2);
  EXPECT_EQ(host.unit_types_, (std::vector<std::string>{"E1", "E1", "E1"}));
}

TEST(TriggerHostRoster, ABuildingWithoutArtIsNeverFound) {
  qv7engine::BuildingAssets b;
  b.types = {trig_type("GAPOWR", 1), trig_type("GAPOWR", 1), trig_type("NAPOWR", 1)};
  // The art list is shorter than the type list on purpose: entry 0 has art without has_main, entry
  // 1 is usable and entry 2 has no record. The lookup must check the length of the art list before
  // reading it, and goes on past entry 0 to answer 1.
  b.art.resize(2);
  b.art[1].has_main = true;
  EXPECT_EQ(qv7engine::find_roster_building(b, "gapowr"), 1);
  EXPECT_EQ(qv7engine::find_roster_building(b, "NAPOWR"), -1) << "no art record at all";
  EXPECT_EQ(qv7engine::find_roster_building(b, ""), -1);
}

TEST(TriggerHostCategories, EveryActionIdHasItsCategory) {
  struct Case {
    int id;
    const char* category;
  };
  // The negative and very large ids check that a number outside the known range gets an answer
  // too, and that -131 is not taken for 131.
  const Case cases[] = {{0, "engine"},   {56, "engine"},   {75, "engine"},         {7, "host"},
                        {125, "host"},   {131, "recorded"}, {11, "recorded"},     {30, "unimplemented"},
                        {-1, "unimplemented"}, {-131, "unimplemented"}, {9999, "unimplemented"}};
  for (const Case& c : cases) EXPECT_STREQ(qv7engine::trigger_action_category(c.id), c.category) << c.id;
}

// The report: run 2's lines and hash; equal lines with different hashes are not
// deterministic; agreeing runs of which one failed are deterministic and still exit 1.
TEST(TriggerDemoReport, PrintsTheHeadlessRunAndPassesOnlyAgreeingGoodRuns) {
  struct Case {
    const char* name;
    std::uint64_t hash1;
    bool ok2;
    int code;
    const char* out;
    const char* err;
  };
  // Run 2 always has the hash 0xabc, so only a first hash of 0xabc agrees. The output shows run
  // 2's hash as sixteen hex digits, padded with zeros.
  const Case cases[] = {
      {"different hashes", 1, true, 1,
       "[trig] two\n[demo-triggers] deterministic=no lines=1 trigger_hash=0000000000000abc\n",
       "[demo-triggers] run1 lines=1 run2 lines=1 ok(r1/r2)=Y/Y\n"},
      {"run 2 failed", 0xabc, false, 1,
       "[trig] two\n[demo-triggers] deterministic=yes lines=1 trigger_hash=0000000000000abc\n",
       "[demo-triggers] run1 lines=1 run2 lines=1 ok(r1/r2)=Y/n\n"},
      {"both good", 0xabc, true, 0,
       "[trig] two\n[demo-triggers] deterministic=yes lines=1 trigger_hash=0000000000000abc\n",
       "[demo-triggers] run1 lines=1 run2 lines=1 ok(r1/r2)=Y/Y\n"},
  };
  const auto text = [](std::FILE* f) {
    // The report leaves the position at the end of the file, so it must go back to the start
    // before reading; C also requires such a step between writing and reading the same stream.
    std::rewind(f);
    std::string s;
    // The character is kept as an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
    // Closing a file from tmpfile also deletes it, so each stream can be read just once.
    std::fclose(f);
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qv7engine::DemoRun r1, r2;
    r1.lines = r2.lines = {"[trig] two"};
    r1.hash = c.hash1;
    r2.hash = 0xabc;
    // Only run 2's flag is set; the Y expected for run 1 in each case relies on a DemoRun starting
    // out as ok.
    r2.ok = c.ok2;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out && err);
    EXPECT_EQ(qv7engine::trigger_demo_report(r1, r2, out, err), c.code);
    EXPECT_EQ(text(out), c.out);
    EXPECT_EQ(text(err), c.err);
  }
}

}  // namespace demo_trigger_host_test
