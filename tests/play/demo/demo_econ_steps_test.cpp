// The pieces of the economy and computer-player demos on crafted states: the tech-tree fold,
// the yard rectangle and buildable closure, the first unloads, the ore growth scan, the
// production cancels and launches, the AI base, team and trigger watches with their folds, and
// the trigger demo's exemplar choice and need.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/factory.h"
#include "engine/world/ore_field.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "play/demo/demo_build.h"
#include "play/demo/demo_econ_steps.h"
#include "tests/engine/world_fixture.h"

namespace demo_econ_steps_test {

using qv7engine::AimdData;
using qv7engine::AITriggerType;
using qv7engine::Building;
using qv7engine::BuildingAssets;
using qv7engine::DemoRun;
using qv7engine::TeamInstance;
using qv7engine::Unit;
using qv7engine::World;

// Each pair becomes one type, and its position in the list is the type number the tests use later.
// An art entry is added with every type because the two tables are indexed alike.
BuildingAssets econ_types(std::vector<std::pair<std::string, std::vector<std::string>>> defs) {
  BuildingAssets a;
  for (auto& [name, prereqs] : defs) {
    qv7engine::BuildingTypeDef t;
    t.name = name;
    t.prerequisites = prereqs;
    t.foundation_w = 2;
    t.foundation_h = 2;
    t.strength = 500;
    t.tech_level = 1;
    // The flag follows the exact name GACNST, so the NACNST entry of the base watch test is an
    // ordinary type here.
    t.construction_yard = name == "GACNST";
    a.types.push_back(t);
    a.art.emplace_back();
  }
  return a;
}

struct EconWorld : ::testing::Test {
  qv7assets::MapFile map = qv7engine::testing::flat_map(24, 24);
  World world{map};
};

// ---- Tech tree ------------------------------------------------------------------------------

TEST_F(EconWorld, TechtreeFoldOfAnEmptyWorldFoldsFourZeros) {
  const BuildingAssets b = econ_types({{"GACNST", {}}});
  std::uint64_t want = 0x1234;
  // An empty world adds nothing to the seed, so the expected value is 0x1234 itself followed by
  // the four flags, all false.
  for (int i = 0; i < 4; ++i) want = qv7engine::fnv_mix(want, false);
  EXPECT_EQ(qv7engine::techtree_fold(0x1234, world, b, {}, -1, -1, -1, -1, true, true), want);
}

TEST_F(EconWorld, TechtreeFoldContinuesTheWorldHashAndFoldsDeadUnits) {
  const BuildingAssets b = econ_types({{"GACNST", {}}, {"GAPOWR", {}}});
  world.add_building(0, 2, 2, 2, 2, 0, 500, 0, 0, true, 0, false);
  const int u = qv7engine::testing::add_test_tank(world, 6, 6, 0);
  qv7engine::testing::unit(world, u).alive = false;
  // The expected value starts from world_hash with the same seed, taken while the dead tank is
  // still in the unit table. The fold therefore has to pass over the world exactly as world_hash
  // does and may not drop dead units first.
  const std::uint64_t h = qv7engine::world_hash(0x99, world);
  EXPECT_NE(h, qv7engine::world_hash(world));
  EXPECT_EQ(qv7engine::world_hash(qv7engine::kFnvOffsetBasis, world), qv7engine::world_hash(world));
  // Building type 1 needs nothing beyond the yard: flag C is 1; a negative index folds 0.
  std::uint64_t want = h;
  // The four indices in the call match the four flags by position: the third index is 1 and the
  // third flag is true, while each -1 gives false. Mixing the flags in another order would change
  // the hash.
  for (bool v : {false, false, true, false}) want = qv7engine::fnv_mix(want, v);
  EXPECT_EQ(qv7engine::techtree_fold(0x99, world, b, {}, -1, -1, 1, -1, true, false), want);
  // Without the type in the roster (no GATECH) flag C stays 0.
  std::uint64_t without = h;
  for (int i = 0; i < 4; ++i) without = qv7engine::fnv_mix(without, false);
  EXPECT_EQ(qv7engine::techtree_fold(0x99, world, b, {}, -1, -1, -1, -1, true, false), without);
}

TEST_F(EconWorld, WithoutAYardTheBaseIsLaidOutFromTheUnitRectangle) {
  const qv7engine::DemoRect r = qv7engine::demo_yard_rect(world, 0);
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, 1);
  EXPECT_EQ(r.h, 1);
  EXPECT_EQ(r.index, -1);
  world.add_building(0, 5, 7, 3, 2, 1, 500, 0, 0, true, 0, false);  // another house's yard
  // The other house's yard takes index 0, so an expected index of 1 shows that the search passes
  // over it instead of taking the first building in the table.
  world.add_building(0, 4, 6, 3, 2, 0, 500, 0, 0, true, 0, false);
  const qv7engine::DemoRect mine = qv7engine::demo_yard_rect(world, 0);
  EXPECT_EQ(mine.x, 4);
  EXPECT_EQ(mine.w, 3);
  EXPECT_EQ(mine.index, 1);
}

TEST(EconClosure, ATypeFoundOnALaterPassIsListedInTabOrder) {
  // GAPOWR needs nothing, GAREFN becomes buildable once GAPOWR is in, and GAWEAP once GAREFN is.
  // They are found in the order 3, 2, 1 but returned as 1, 2, 3, the order of the list passed in.
  // GATECH names a type that does not exist and so never qualifies.
  const BuildingAssets b = econ_types({{"GACNST", {}},
                                       {"GAWEAP", {"GAREFN"}},
                                       {"GAREFN", {"GAPOWR"}},
                                       {"GAPOWR", {}},
                                       {"GATECH", {"NOSUCH"}}});
  EXPECT_EQ(qv7engine::buildable_closure(b, {1, 2, 3, 4}), (std::vector<int>{1, 2, 3}));
  // Here 4 can't be built, and -1 and 99 lie outside the five types; such indices must be dropped
  // before the table is read.
  EXPECT_EQ(qv7engine::buildable_closure(b, {4, -1, 99}), std::vector<int>{});
}

// ---- Economy --------------------------------------------------------------------------------

TEST(EconUnloads, OnlyEachHousesFirstUnloadIsRecordedWithTheMoneyGiven) {
  std::vector<Unit> units(4);
  units[0].house = 0;
  units[1].house = 1;
  units[2].house = 2;
  units[3].house = 0;
  qv7engine::EconUnloads rec;
  // A house-2 miner, another kind and a unit outside the table never set a record.
  qv7engine::econ_record_unloads(rec, {{3, 2}, {2, 0}, {3, 9}, {3, -1}}, units, 100, 50);
  EXPECT_FALSE(rec.player);
  EXPECT_FALSE(rec.enemy);
  // Units 0 and 3 both belong to house 0, so the second unload in this call changes nothing. The
  // credits kept are the 150 and 75 of this call: the earlier 100 and 50 came without a matching
  // unload, and the later 900s come too late.
  qv7engine::econ_record_unloads(rec, {{3, 0}, {3, 1}, {3, 3}}, units, 150, 75);
  qv7engine::econ_record_unloads(rec, {{3, 0}, {3, 1}}, units, 900, 900);
  EXPECT_TRUE(rec.player);
  EXPECT_DOUBLE_EQ(rec.player_credits, 150);
  EXPECT_TRUE(rec.enemy);
  EXPECT_DOUBLE_EQ(rec.enemy_credits, 75);
}

TEST_F(EconWorld, EconomyStepCancelsABusyQueueWhenTheYardIsLost) {
  const BuildingAssets b = econ_types({{"GACNST", {}}, {"GAPOWR", {}}});
  const int yard = world.add_building(0, 2, 2, 2, 2, 0, 500, 0, 0, true, 0, false);
  qv7engine::EconStep step(world, b);
  step.queue.credits = 1000;
  step();
  EXPECT_FALSE(step.queue.busy());  // an idle queue has nothing to cancel
  qv7engine::start(step.queue, 100, 100, 1.0, 1.0);
  step.queue.item = 1;
  // The 40 paid and 960 left are set by hand so that a refund of what was paid gives 1000. Paying
  // back the 100 passed to start would give 1060 instead.
  step.queue.paid = 40;
  step.queue.credits = 960;
  // The building stays in the table with its flag cleared, so the step has to test alive and can't
  // go by the entry's presence.
  world.buildings_[static_cast<std::size_t>(yard)].alive = false;
  step();
  EXPECT_FALSE(step.queue.busy());
  EXPECT_DOUBLE_EQ(step.queue.credits, 1000);
  // Both calls count as frames, including the one that cancelled the queue.
  EXPECT_EQ(step.frame, 2);
}

TEST_F(EconWorld, GrowthScanFindsTheFirstCellThatRoseRowByRow) {
  world.ore_.set(5, 3, qv7engine::kOreOre, 7, 0);
  world.ore_.set(2, 4, qv7engine::kOreOre, 4, 0);
  world.ore_.set(1, 1, qv7engine::kOreOre, 11, 0);
  // The copy has to be taken before any density is raised, because ore_rise compares the world
  // with it cell by cell.
  const std::vector<int> before = qv7engine::ore_densities(world);
  // No cell rose: growth NONE.
  EXPECT_FALSE(qv7engine::ore_rise(before, world).has_value());
  // A cell that had no ore does not count; the first riser row by row does.
  world.ore_.set(0, 0, qv7engine::kOreOre, 3, 0);
  world.ore_.set(2, 4, qv7engine::kOreOre, 5, 0);
  // Cells (2, 4) and (5, 3) both rose by one. Row 3 is scanned before row 4, so (5, 3) is reported
  // although its column is larger and it was changed last.
  world.ore_.set(5, 3, qv7engine::kOreOre, 8, 0);
  const auto rise = qv7engine::ore_rise(before, world);
  ASSERT_TRUE(rise.has_value());
  EXPECT_EQ(rise->x, 5);
  EXPECT_EQ(rise->y, 3);
  EXPECT_EQ(rise->before, 7);
  EXPECT_EQ(rise->after, 8);
  // A copy of another size is never read past its end.
  EXPECT_FALSE(qv7engine::ore_rise({0, 0}, world).has_value());
}

TEST_F(EconWorld, OreIsSeededBelowTheRefineryOnFreeCells) {
  world.ore_.set(4, 6, qv7engine::kOreGems, 2, 0);
  qv7engine::seed_ore_below(world, 3, 2, 3, 4);  // rows 6..12, columns 1..7
  // Cells (1, 6) and (7, 12) are opposite corners of the seeded area; (0, 6) and (1, 13) below lie
  // one step outside it.
  EXPECT_EQ(world.ore_.density_at(1, 6), qv7engine::kOreMaxDensity);
  EXPECT_EQ(world.ore_.density_at(7, 12), qv7engine::kOreMaxDensity);
  EXPECT_EQ(world.ore_.kind_at(4, 6), qv7engine::kOreGems);  // ore already there stays
  EXPECT_FALSE(world.ore_.has_ore(0, 6));
  EXPECT_FALSE(world.ore_.has_ore(1, 13));
  // The first row is y + h, as 2 + 4 = 6 above; here 20 + 4 = 24 is already past the last row, 23.
  qv7engine::seed_ore_below(world, 20, 20, 4, 4);  // off the grid: nothing, no fault
}

// ---- Production -----------------------------------------------------------------------------

struct ProdWorld : EconWorld {
  // The step is built from this table and the unit roster, and members are initialised in
  // declaration order, so both must stay declared above it.
  BuildingAssets b = econ_types({{"GACNST", {}}, {"GAPILE", {}}, {"GAWEAP", {}}});
  // The roster has a single default entry, so item 0 is the one valid unit and the 7 used further
  // down lies outside it.
  std::vector<qv7engine::UnitTypeDef> units = std::vector<qv7engine::UnitTypeDef>(1);
  qv7engine::ProdStep step{world, b, units};
  ProdWorld() {
    step.yard_types = {0};
    step.barracks_types = {1};
    step.factory_types = {2};
    // The world gets the same type table as the step, so that a building's type number means the
    // same to both.
    world.refresh_building_types(b.types);
  }
};

TEST_F(ProdWorld, LosingTheYardCancelsBusyQueuesAndEmptyCategoriesAreLost) {
  world.add_building(1, 8, 8, 2, 2, 0, 500, 0, 0, true, 0, false);
  for (int c : {0, 2, 4}) {
    step.queues[c].item = 0;
    // The amounts paid are 10, 30 and 50 for queues 0, 2 and 4, all different, so that the final
    // credits tell which refunds were made and in what order they were shared.
    step.queues[c].paid = 10.0 * (c + 1);
    step.queues[c].credits = 100;
  }
  // The argument says that no yard stands. Queue 0 pays back 10, making 110 everywhere; queue 2
  // keeps its 30; queue 4 then adds 50 to the shared 110. Without the copying in between it would
  // end at 150 and not 160.
  step.cancel_lost(false);
  EXPECT_FALSE(step.queues[0].busy());
  EXPECT_TRUE(step.queues[2].busy());  // its barracks stands
  EXPECT_FALSE(step.queues[4].busy());
  // Each refund was copied to every queue before the next cancel.
  EXPECT_DOUBLE_EQ(step.queues[4].credits, 110 + 50);
}

TEST_F(ProdWorld, AReadyVehicleWaitsForAFactoryAndABlockedExitIsNone) {
  step.queues[3].item = 0;
  step.queues[3].ready = true;
  // With no factory standing the finished item has to stay ready, neither lost nor turned into a
  // unit, so that the same call can launch it once the factory is added below.
  step.launch_ready();
  EXPECT_TRUE(step.queues[3].ready);
  EXPECT_TRUE(world.units_.empty());
  world.add_building(2, 8, 8, 2, 2, 0, 500, 0, 0, true, 0, false);
  step.launch_ready();
  EXPECT_FALSE(step.queues[3].ready);
  EXPECT_EQ(world.units_.size(), 1u);
  // An item outside the roster is dropped without a unit.
  step.queues[3].item = 7;
  step.queues[3].ready = true;
  step.launch_ready();
  EXPECT_FALSE(step.queues[3].busy());
  EXPECT_EQ(world.units_.size(), 1u);
  // A factory covering its whole map has no exit cell.
  const qv7assets::MapFile tiny = qv7engine::testing::flat_map(2, 2);
  // The factory fills all four cells, so any cell beside it is off the grid, and DemoExitCellFree
  // refuses those.
  World small(tiny);
  const int f = small.add_building(2, 0, 0, 2, 2, 0, 500, 0, 0, true, 0, false);
  EXPECT_FALSE(qv7engine::exit_cell(small.buildings_[static_cast<std::size_t>(f)], b.types[2],
                                    qv7engine::DemoExitCellFree{small})
                   .has_value());
}

// ---- AI base --------------------------------------------------------------------------------

TEST(AiBaseWatch, StartsAfterAnIdleFrameLogTwiceAndEveryNewBuildingOnce) {
  const BuildingAssets b = econ_types({{"NACNST", {}}, {"NAPOWR", {}}, {"NAHAND", {}}});
  // The one building present from the start stands for the yard: no line is ever written for it,
  // and reporting begins with the second entry.
  std::vector<Building> buildings(1);
  qv7engine::AiBaseWatch watch;
  DemoRun run;
  watch.observe(1, -1, buildings, b.types, 0, 0, run);
  watch.observe(1, -1, buildings, b.types, 0, 1, run);   // no idle frame: one line
  watch.observe(-1, -1, buildings, b.types, 0, 2, run);  // idle: no line
  // The structure queue holds the same item as at frame 0 but was idle at frame 2, so it counts as
  // a new start. The defense queue gets its first item in the same frame and is reported after it.
  watch.observe(1, 2, buildings, b.types, 0, 3, run);
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0], "[ai-base] start NAPOWR queue=structure frame=0");
  EXPECT_EQ(run.lines[1], "[ai-base] start NAPOWR queue=structure frame=3");
  EXPECT_EQ(run.lines[2], "[ai-base] start NAHAND queue=defense frame=3");
  run.lines.clear();
  for (int t : {1, 2, 1}) {
    Building x;
    x.type = t;
    x.cell_x = 10 + t;
    x.cell_y = 4;
    x.house = t == 2 ? 0 : 1;  // buildings of every house are reported
    buildings.push_back(x);
  }
  // The credits are an exact half and appear as 1235, so they are rounded away from zero; plain
  // printf formatting with no decimals would round to even and give 1234.
  watch.observe(-1, -1, buildings, b.types, 1234.5, 9, run);
  // The watch remembers how far it has read the building list, so a second look at the same list
  // adds no lines.
  watch.observe(-1, -1, buildings, b.types, 0, 10, run);
  ASSERT_EQ(run.lines.size(), 3u);
  EXPECT_EQ(run.lines[0], "[ai-base] placed NAPOWR at (11,4) frame=9 credits=1235");
  EXPECT_EQ(run.lines[1], "[ai-base] placed NAHAND at (12,4) frame=9 credits=1235");
  // Three besides the yard make four entries: the check passes; two would not.
  EXPECT_EQ(watch.next_building, 4u);
}

// ---- AI team --------------------------------------------------------------------------------

AimdData team_aimd() {
  // Type 0 is TT-A and type 1 is TT-B; both the team instances and the triggers below refer to
  // them by these positions.
  AimdData a;
  for (const char* id : {"TT-A", "TT-B"}) {
    qv7engine::TeamType t;
    t.id = id;
    a.team_types.push_back(t);
  }
  return a;
}

TeamInstance team_of(int type, int state, int pc, std::vector<std::int32_t> members) {
  TeamInstance t;
  t.type = type;
  t.state = state;
  t.script_step = pc;
  t.members = std::move(members);
  return t;
}

TEST(AiTeamWatch, CreatedLinesSnapshotsAndTheFirstAttack) {
  const AimdData aimd = team_aimd();
  std::vector<Unit> units(2);
  units[0].house = 1;
  units[1].house = 1;
  qv7engine::AiTeamWatch watch;
  DemoRun run;
  // Created while the list is empty: no created line, the count is taken.
  std::vector<TeamInstance> teams;
  // The arguments say one team was created, yet the list is empty, so there is nothing to name.
  // The count is still stored; otherwise the next call would treat that team as new again.
  watch.observe(&teams, 1, aimd, units, 0, run);
  EXPECT_TRUE(run.lines.empty());
  EXPECT_EQ(watch.created_seen, 1);
  // Two created in one frame: one line naming the later one; then every team's line.
  teams = {team_of(0, 0, 0, {}), team_of(1, 0, 0, {})};
  // The count goes from 1 to 3, and still only one created line appears, naming the last team in
  // the list. The state lines follow because the watch has not yet written these teams.
  watch.observe(&teams, 3, aimd, units, 5, run);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"[ai-team] created teamtype=TT-B frame=5",
                                                 "[ai-team] team=TT-A state=0 pc=0 members=0 frame=5",
                                                 "[ai-team] team=TT-B state=0 pc=0 members=0 frame=5"}));
  // Members alone change: nothing.
  run.lines.clear();
  // A change of members writes nothing by itself, but the new number shows up in the next line
  // written for another reason: members=2 at frame 7.
  teams[0].members = {0, 1};
  watch.observe(&teams, 3, aimd, units, 6, run);
  EXPECT_TRUE(run.lines.empty());
  // One team's script position moves: both teams are written again.
  teams[1].script_step = 2;
  watch.observe(&teams, 3, aimd, units, 7, run);
  EXPECT_EQ(run.lines, (std::vector<std::string>{"[ai-team] team=TT-A state=0 pc=0 members=2 frame=7",
                                                 "[ai-team] team=TT-B state=0 pc=2 members=0 frame=7"}));
  // A move without a target, a house-0 attacker and a dead one are no attack.
  run.lines.clear();
  units[0].attack_ordered = true;
  Unit enemy;
  enemy.house = 0;
  enemy.attack_ordered = true;
  enemy.target_unit = 1;
  // The copy keeps the order and the target and moves to house 1, so being dead is the one thing
  // that rules it out.
  Unit dead = enemy;
  dead.house = 1;
  dead.alive = false;
  units.push_back(enemy);
  units.push_back(dead);
  watch.observe(&teams, 3, aimd, units, 8, run);
  EXPECT_TRUE(run.lines.empty());
  // Unit 0 already had an attack order and now gets a target as well, which makes it the first
  // attack. The call for frame 10 sees the same state and writes nothing, since this line comes
  // once per watch.
  units[0].target_building = 4;
  watch.observe(&teams, 3, aimd, units, 9, run);
  watch.observe(&teams, 3, aimd, units, 10, run);
  EXPECT_EQ(run.lines, std::vector<std::string>{"[ai-team] FIRST ATTACK ORDER frame=9"});
}

TEST(AiTeamFold, MembersOutsideTheUnitTableAreSkipped) {
  std::vector<Unit> units(1);
  units[0].house = 1;
  units[0].type_name = "E2";
  // The table holds one unit, so member 0 is valid while 1 and -3 lie past either end. Neither may
  // be used to read a unit, though both still count as members, which is why c, with one member,
  // must differ.
  const std::vector<TeamInstance> a = {team_of(0, 2, 1, {0, 1})};
  const std::vector<TeamInstance> b = {team_of(0, 2, 1, {0, -3})};
  const std::vector<TeamInstance> c = {team_of(0, 2, 1, {0})};
  // Same member count, the outside member skipped: a and b agree; c has one member fewer.
  EXPECT_EQ(qv7engine::ai_team_fold(&a, 1, units, 10), qv7engine::ai_team_fold(&b, 1, units, 10));
  EXPECT_NE(qv7engine::ai_team_fold(&a, 1, units, 10), qv7engine::ai_team_fold(&c, 1, units, 10));
  // A null list is accepted and folds differently from a list that holds a team.
  EXPECT_NE(qv7engine::ai_team_fold(nullptr, 1, units, 10), qv7engine::ai_team_fold(&a, 1, units, 10));
}

// ---- AI trigger -----------------------------------------------------------------------------

TEST(AiTriggerWatch, ReportsTheLastFiringAndAdjustmentOfAFrame) {
  AimdData aimd = team_aimd();
  AITriggerType t;
  t.id = "AT-X";
  t.team1 = 1;
  aimd.ai_trigger_types = {t};
  qv7engine::AiTriggerState ts;
  // 42.25 is exactly halfway between two printed values and comes out as 42.2, the even digit, in
  // the lines expected below.
  ts.weights = {42.25};
  qv7engine::AiTriggerWatch watch;
  DemoRun run;
  // A null state is accepted and writes nothing, and neither does a state whose counters have not
  // moved.
  watch.observe(nullptr, aimd, 0, run);
  watch.observe(&ts, aimd, 1, run);
  EXPECT_TRUE(run.lines.empty());
  // Two firings since the last look still give one pair of lines, for the trigger in last_fired.
  // The watch compares counters, so firings before the last of a frame go unreported, and frame 4,
  // with the same counters, is silent.
  ts.fired = 2;
  ts.last_fired = 0;
  ts.adjustments = 1;
  ts.last_adjusted = 0;
  ts.last_success = false;
  ts.weight_before = 42.25;
  ts.weight_after = 10;
  watch.observe(&ts, aimd, 3, run);
  watch.observe(&ts, aimd, 4, run);
  EXPECT_EQ(run.lines,
            (std::vector<std::string>{"[ai-trigger] condition met -> trigger=AT-X selected weight=42.2 frame=3",
                                      "[ai-trigger] team(s) created team1=TT-B team2=<none> frame=3",
                                      "[ai-trigger] outcome=failure trigger=AT-X weight 42.2 -> 10.0 frame=3"}));
}

// An adaptive, Soviet-usable trigger with a six-unit task force.
AimdData exemplar_aimd() {
  // The task forces hold 4 + 2 = 6 units, 4 + 3 = 7 units, and two maximal counts plus 2. In 32
  // bits the last sum would wrap to exactly 0 and pass as an empty force, so the total needs a
  // wider type. Team i uses task force i.
  AimdData a;
  a.task_forces.resize(3);
  a.task_forces[0].members = {{4, 0}, {2, 1}};
  a.task_forces[1].members = {{4, 0}, {3, 1}};
  a.task_forces[2].members = {{std::numeric_limits<std::int32_t>::max(), 0}, {std::numeric_limits<std::int32_t>::max(), 0},
                              {2, 1}};
  for (int i = 0; i < 3; ++i) {
    qv7engine::TeamType t;
    t.id = "TT-" + std::to_string(i);
    t.task_force = i;
    a.team_types.push_back(t);
  }
  return a;
}

// These defaults pass every filter, so each test changes just the field it is about. The weight of
// 50 sits between 10 and 100, which leaves it room to move both ways.
AITriggerType adaptive(const char* id, int condition, int kind, int object) {
  AITriggerType t;
  t.id = id;
  t.team1 = 0;
  t.owner = "<all>";
  t.condition = condition;
  t.object_kind = kind;
  t.object_type = object;
  t.weight = 50;
  t.min_weight = 10;
  t.max_weight = 100;
  t.usable = true;
  t.side = 2;
  t.difficulty_flags = {false, true, false};
  return t;
}

TEST(AiTriggerExemplar, FiltersOfTheChoice) {
  const AimdData a = exemplar_aimd();
  struct Case {
    const char* what;
    void (*change)(AITriggerType&);
    bool passes;
  };
  // Each row changes one field of a passing trigger, so a failure points at one filter. Setting
  // min_weight to 100 makes it equal to max_weight, and team 9 lies outside the three team types.
  // The owner is compared with case, so "<ALL>" fails where "<all>" passes.
  const Case cases[] = {
      {"as made", [](AITriggerType&) {}, true},
      {"seven units", [](AITriggerType& t) { t.team1 = 1; }, false},
      {"counts that would wrap", [](AITriggerType& t) { t.team1 = 2; }, false},
      {"owned by another country", [](AITriggerType& t) { t.owner = "Americans"; }, false},
      {"owner in other case", [](AITriggerType& t) { t.owner = "<ALL>"; }, false},
      {"Russians", [](AITriggerType& t) { t.owner = "Russians"; }, true},
      {"Allied side", [](AITriggerType& t) { t.side = 1; }, false},
      {"any side", [](AITriggerType& t) { t.side = 0; }, true},
      {"cannot adapt", [](AITriggerType& t) { t.min_weight = 100; }, false},
      {"no middle difficulty", [](AITriggerType& t) { t.difficulty_flags = {true, false, true}; }, false},
      {"blocked", [](AITriggerType& t) { t.blocked = true; }, false},
      {"not usable", [](AITriggerType& t) { t.usable = false; }, false},
      {"no team", [](AITriggerType& t) { t.team1 = 9; }, false},
  };
  for (const Case& c : cases) {
    AITriggerType t = adaptive("AT", 0, 2, 0);
    c.change(t);
    EXPECT_EQ(qv7engine::exemplar_filters_pass(a, t), c.passes) << c.what;
  }
  // An empty task force can be the exemplar.
  AimdData empty = a;
  empty.task_forces[0].members.clear();
  EXPECT_TRUE(qv7engine::exemplar_filters_pass(empty, adaptive("AT", 0, 2, 0)));
}

TEST(AiTriggerExemplar, BuildingConditionsComeFirstThenFreeOnes) {
  AimdData a = exemplar_aimd();
  a.ai_trigger_types = {adaptive("AT-UNIT", 0, 1, 0), adaptive("AT-FREE", -1, 0, -1), adaptive("AT-BIG", 0, 2, 0)};
  a.ai_trigger_types[2].team1 = 1;  // seven units
  // AT-UNIT has object kind 1 and AT-BIG has seven units, so neither qualifies, and the choice
  // falls to the trigger with condition -1 at index 1.
  EXPECT_EQ(qv7engine::choose_exemplar(a), 1);
  a.ai_trigger_types.push_back(adaptive("AT-BLDG", 0, 2, 0));
  // The new trigger stands last in the list but still wins over AT-FREE, because building
  // conditions are searched through the whole list before the free ones are considered.
  EXPECT_EQ(qv7engine::choose_exemplar(a), 3);
  AimdData credits = exemplar_aimd();
  credits.ai_trigger_types = {adaptive("AT-RICH", 4, 0, -1), adaptive("AT-POOR", 4, 0, -1)};
  // Of the two triggers with condition 4 only the one with comparator {0, 3} is taken. A count of
  // 3000 is passed over, and so is {0, 2}; once both are ruled out the result is -1, meaning no
  // exemplar.
  credits.ai_trigger_types[0].comparator = {3000, 3};
  credits.ai_trigger_types[1].comparator = {0, 3};
  EXPECT_EQ(qv7engine::choose_exemplar(credits), 1);
  credits.ai_trigger_types[1].comparator = {0, 2};
  EXPECT_EQ(qv7engine::choose_exemplar(credits), -1);
}

TEST(AiTriggerExemplar, NeedFollowsTheComparatorAndFitsTheGrid) {
  const BuildingAssets b = econ_types({{"GACNST", {}}, {"GAPOWR", {}}});
  struct Case {
    int count, op;
    std::int64_t wanted;
  };
  // A count of 2 asks for 3 buildings with op 4 and for 2 with op 3 or 2. Op 5 asks for one when
  // the count is 0 and for none when it is 2. The count of -4 leaves wanted negative, and only
  // need is raised to 0.
  const Case cases[] = {{2, 4, 3}, {2, 3, 2}, {2, 2, 2}, {0, 5, 1}, {2, 5, 0}, {2, 0, 0}, {2, 1, 0}, {-4, 3, -4}};
  for (const Case& c : cases) {
    AITriggerType t = adaptive("AT", 0, 2, 1);
    t.comparator = {c.count, c.op};
    const qv7engine::ExemplarNeed n = qv7engine::exemplar_need(t, b.types, 10, 10, 200, 200);
    EXPECT_EQ(n.object, "GAPOWR");
    EXPECT_EQ(n.wanted, c.wanted) << c.count << " op " << c.op;
    EXPECT_EQ(n.need, std::max<std::int64_t>(0, c.wanted));
    EXPECT_FALSE(n.capped);
  }
  // A count near the top of the range: greater than adds one in 64 bits, and the row that
  // fits from x = 11 on a 40-cell grid holds two-cell buildings at 11, 14, ..., 38: ten.
  AITriggerType huge = adaptive("AT", 0, 2, 1);
  huge.comparator = {std::numeric_limits<std::int32_t>::max(), 4};
  // The last building starts at column 38 and covers 38 and 39, the edge of the grid: (38 - 11) /
  // 3 + 1 = 10. The wanted number stays as computed, and capped tells that need was cut to fit.
  const qv7engine::ExemplarNeed n = qv7engine::exemplar_need(huge, b.types, 10, 10, 40, 40);
  EXPECT_EQ(n.wanted, std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1);
  EXPECT_EQ(n.need, 10);
  EXPECT_TRUE(n.capped);
  // A row below the grid's bottom holds none.
  EXPECT_EQ(qv7engine::exemplar_need(huge, b.types, 10, 35, 40, 40).need, 0);
  // Second-pass exemplars and unit objects need nothing of "<none>".
  for (const AITriggerType& t : {adaptive("AT", -1, 0, -1), adaptive("AT", 0, 1, 1), adaptive("AT", 0, 2, 5)}) {
    const qv7engine::ExemplarNeed none = qv7engine::exemplar_need(t, b.types, 10, 10, 200, 200);
    EXPECT_EQ(none.object, "<none>");
    EXPECT_EQ(none.need, 0);
  }
}

TEST(AiTriggerFold, WeightsCountsAndTeamsEnter) {
  qv7engine::AiTriggerState ts;
  ts.weights = {50, 10.0005};
  const std::vector<TeamInstance> teams = {team_of(1, 2, 0, {3, 4})};
  const std::uint64_t base = qv7engine::ai_trigger_fold(&ts, &teams, 2, 100);
  // Credits of 100 and 100.4 give the same hash, so the small fraction is dropped before folding.
  EXPECT_EQ(base, qv7engine::ai_trigger_fold(&ts, &teams, 2, 100.4));
  qv7engine::AiTriggerState moved = ts;
  // The weight moves by only 0.0015 and the hash must still change, so weights are folded much
  // more finely than the one decimal the watch prints.
  moved.weights[1] = 10.002;
  EXPECT_NE(base, qv7engine::ai_trigger_fold(&moved, &teams, 2, 100));
  EXPECT_NE(base, qv7engine::ai_trigger_fold(nullptr, &teams, 2, 100));
  // With no state, no teams and zero counts the fold comes down to one zero mixed into the seed.
  // The 64-bit type is spelled out so that fnv_mix gets the same kind of value as in the fold.
  EXPECT_EQ(qv7engine::ai_trigger_fold(nullptr, nullptr, 0, 0), qv7engine::fnv_mix(qv7engine::kAiDemoSeed, std::int64_t{0}));
}

}  // namespace demo_econ_steps_test
