/*
 * Drives the harvester cycle frame by frame: seek ore, move to it, load, return to a refinery,
 * wait for the dock, unload and seek again. The first tests call step_harvest through
 * HarvestWorld::frame, which collects requested moves without carrying them out, so harvesters are
 * placed where a state needs them. The later ones use World::step, which also turns moves into
 * paths, pays the houses and queues events. Time advances by kFrame, 15 to the second, so
 * durations are checked as frame counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/world/harvest.h"
#include "engine/world/ore_search.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::kFrame;
constexpr int kRefinery = 0;
constexpr int kPurifier = 1;

struct HarvestWorld {
  qv7assets::MapFile map = testing::flat_map(30, 30);
  World w{map};
  // Holds building type numbers, not indices of buildings.
  std::vector<std::int32_t> refineries{kRefinery};
  std::vector<BuildingTypeDef> types = std::vector<BuildingTypeDef>(2);
  std::vector<double> credits = std::vector<double>(3, 0.0);
  std::vector<std::int32_t> purifiers;
  bool pass_purifiers = false;
  double bonus = 0;
  std::vector<HarvestMove> moves;
  std::vector<HarvestEvent> events;

  HarvestWorld() { types[kPurifier].ore_purifier = true; }

  int harvester(int x, int y, int owner = 0, bool chrono = false, int capacity = 20) {
    UnitCombat p;
    p.vehicle = true;
    w.add_harvester(x, y, owner, p, chrono, capacity);
    return static_cast<int>(w.units_.size()) - 1;
  }
  Unit& unit(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  int refinery_at(int x, int y, int owner = 0) {
    return w.add_building(kRefinery, x, y, 4, 3, owner, 900, 0, 10.0, true, 3, false);
  }
  void frame() {
    // Moves are cleared each frame while events pile up, so a test sees the last frame's moves but
    // the whole history of events. A harvester stays in its cell unless the chrono jump moves it.
    moves.clear();
    step_harvest(w.units_, w.buildings_, types, refineries, w.ore_, w.passable_, w.grid_w_,
                 w.grid_h_, w.occ_, kFrame, OreValues{25, 50}, credits, moves, events,
                 pass_purifiers ? &purifiers : nullptr, bonus, w.harvest_scan_);
  }
  void frames(int n) {
    for (int k = 0; k < n; ++k) frame();
  }
};

TEST(HarvestLoading, OwnCellThenNeighboursClockwiseUntilFull) {
  HarvestWorld s;
  const int h = s.harvester(10, 10);
  s.w.ore_.set(10, 10, kOreOre, 5, 0);
  for (int y = 9; y <= 11; ++y)
    for (int x = 9; x <= 11; ++x)
      if (x != 10 || y != 10) s.w.ore_.set(x, y, kOreOre, 11, 0);
  // Overwrites one neighbour with gems, the second one clockwise from the top, so that the loading
  // order shows in the split between ore and gems.
  s.w.ore_.set(11, 9, kOreGems, 11, 0);
  s.frame();
  ASSERT_EQ(s.unit(h).harvest_state, kHarvestMoveToOre);
  EXPECT_EQ(s.moves, (std::vector<HarvestMove>{{h, 10, 10}}));
  s.frame();
  ASSERT_EQ(s.unit(h).harvest_state, kHarvestHarvesting);

  int bales = 0;
  int frames = 0;
  while (s.unit(h).harvest_state == kHarvestHarvesting && frames < 1000) {
    s.frame();
    ++frames;
    EXPECT_TRUE(s.moves.empty());
    const int now = static_cast<int>(s.unit(h).ore_bales + s.unit(h).gem_bales);
    if (now == bales) continue;
    ASSERT_EQ(now, bales + 1);
    bales = now;
    // The own cell holds 5 and (10, 9) holds 11, so they run out at bales 5 and 16. The last 4 of
    // the 20 come from the gems at (11, 9), which drop from 11 to 7.
    if (bales == 5) {
      EXPECT_FALSE(s.w.ore_.has_ore(10, 10));
    }
    if (bales == 16) {
      EXPECT_FALSE(s.w.ore_.has_ore(10, 9));
      EXPECT_EQ(s.w.ore_.density_at(11, 9), 11);
    }
  }
  EXPECT_EQ(bales, 20);
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestReturnToRef);
  EXPECT_EQ(s.unit(h).ore_bales, 16);
  EXPECT_EQ(s.unit(h).gem_bales, 4);
  EXPECT_EQ(s.w.ore_.density_at(11, 9), 7);
  EXPECT_EQ(s.w.ore_.density_at(11, 10), 11);
  // One bale a second.
  EXPECT_GE(frames, 20 * 15);
  EXPECT_LE(frames, 20 * 16);
}

TEST(HarvestUnloading, BalesPayTheOwnerEveryTwoFrames) {
  struct Case {
    bool pass;
    std::vector<std::int32_t> counts;
    double bonus;
    int owner;
    std::vector<double> credits;
  };
  // 20 bales at 25 make 500. Purifiers are looked up by owner and each adds a quarter: 1 gives
  // 625, 2 give 750, and another house's give nothing. A list too short for the owner means no
  // bonus, as for house 2 with {1}.
  const Case cases[] = {
      {false, {}, 0.25, 0, {500, 0, 0}},
      {true, {1, 0, 0}, 0.25, 0, {625, 0, 0}},
      {true, {0, 2, 0}, 0.25, 0, {500, 0, 0}},
      {true, {0, 2, 0}, 0.25, 1, {0, 750, 0}},
      {true, {1}, 0.25, 2, {0, 0, 500}},
      {true, {1, 1, 1}, 0.25, 3, {0, 0, 0}},   // outside the credit table: nobody
      {false, {}, 0.0, 7, {0, 0, 0}},
      {false, {}, 0.0, -1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    HarvestWorld s;
    s.pass_purifiers = c.pass;
    s.purifiers = c.counts;
    s.bonus = c.bonus;
    const int r = s.refinery_at(10, 10, c.owner);
    const int h = s.harvester(12, 13, c.owner);
    s.unit(h).harvest_state = kHarvestWaitDock;
    s.unit(h).refinery = r;
    s.unit(h).ore_bales = 20;
    s.frame();
    EXPECT_EQ(s.unit(h).harvest_state, kHarvestUnloading);
    EXPECT_EQ(s.events, (std::vector<HarvestEvent>{{kHarvestUnloadBegin, h}}));
    // The frame above was spent on leaving the wait state. After 39 more, 19 bales are out at one
    // per two frames; the fortieth pays the last one and lets go of the refinery.
    s.frames(39);
    EXPECT_EQ(s.unit(h).ore_bales, 1.0);
    s.frame();
    EXPECT_EQ(s.unit(h).ore_bales, 0.0) << "the last bale lands on the fortieth frame";
    EXPECT_EQ(s.unit(h).harvest_state, kHarvestSeekOre);
    EXPECT_EQ(s.unit(h).refinery, -1);
    EXPECT_EQ(s.credits, c.credits) << c.owner << " " << c.pass;
    EXPECT_EQ(s.events.back(), (HarvestEvent{kHarvestUnloadEnd, h}));
  }
}

TEST(HarvestUnloading, FortyFramesForTwentyBales) {
  HarvestWorld s;
  const int r = s.refinery_at(10, 10);
  const int h = s.harvester(12, 13);
  s.unit(h).harvest_state = kHarvestUnloading;
  s.unit(h).refinery = r;
  s.unit(h).ore_bales = 18;
  s.unit(h).gem_bales = 2;
  // Ore goes before gems: the 19 bales paid by now are 18 of ore and 1 of gems, 450 + 50 = 500,
  // and the second gem bale brings 550.
  s.frames(39);
  EXPECT_EQ(s.credits[0], 18 * 25.0 + 50.0);
  EXPECT_EQ(s.unit(h).gem_bales, 1.0);
  s.frame();
  EXPECT_EQ(s.credits[0], 18 * 25.0 + 2 * 50.0);
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestSeekOre);
}

TEST(HarvestUnloading, EmptyCreditTableCreditsNobody) {
  HarvestWorld s;
  s.credits.clear();
  const int r = s.refinery_at(10, 10);
  const int h = s.harvester(12, 13);
  s.unit(h).harvest_state = kHarvestUnloading;
  s.unit(h).refinery = r;
  s.unit(h).ore_bales = 2;
  // The cargo is still used up and the cycle goes on; the payment is dropped and the table does
  // not grow to make room for it.
  s.frames(4);
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestSeekOre);
  EXPECT_TRUE(s.credits.empty());
}

TEST(HarvestUnloading, RefineryLostMidwaySendsItBack) {
  HarvestWorld s;
  const int r = s.refinery_at(10, 10);
  const int h = s.harvester(12, 13);
  s.unit(h).harvest_state = kHarvestUnloading;
  s.unit(h).refinery = r;
  s.unit(h).ore_bales = 10;
  s.frames(4);
  s.w.buildings_[0].state = kBuildingDestroyed;
  // 4 frames sold 2 of the 10 bales. Losing the refinery keeps the other 8 on board and clears the
  // index, so the next frame looks for another one.
  s.frame();
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestReturnToRef);
  EXPECT_EQ(s.unit(h).refinery, -1);
  EXPECT_EQ(s.unit(h).ore_bales, 8);
  s.frame();
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestSeekOre) << "no refinery left";
}

TEST(HarvestDocking, EqualDistanceLowerIndexDocksFirst) {
  HarvestWorld s;
  s.refinery_at(10, 10);  // dock (12, 13), waiting cell (14, 11)
  const int a = s.harvester(10, 15);
  const int b = s.harvester(14, 15);
  for (int i : {a, b}) {
    s.unit(i).harvest_state = kHarvestReturnToRef;
    s.unit(i).ore_bales = 20;
  }
  // Both stand 2 cells from the dock, so the lower index decides: a gets the dock itself and b the
  // waiting cell to the right of the foundation.
  s.frame();
  EXPECT_EQ(s.unit(a).refinery, 0);
  EXPECT_EQ(s.unit(b).refinery, 0);
  EXPECT_EQ(s.moves, (std::vector<HarvestMove>{{a, 12, 13}, {b, 14, 11}}));

  // With the waiting cell taken the second one parks around it, off the dock area.
  HarvestWorld t;
  t.refinery_at(10, 10);
  const int c = t.harvester(10, 15);
  const int d = t.harvester(14, 15);
  testing::add_domain_unit(t.w, 14, 11);
  for (int i : {c, d}) {
    t.unit(i).harvest_state = kHarvestReturnToRef;
    t.unit(i).ore_bales = 20;
  }
  t.frame();
  ASSERT_EQ(t.moves.size(), 2u);
  EXPECT_EQ(t.moves[0], (HarvestMove{c, 12, 13}));
  int px = -1;
  int py = -1;
  // The expected cell comes from the same search on the same occupancy, which is unchanged because
  // frame() moved nobody.
  ASSERT_TRUE(parking_cell(t.w.buildings_, t.refineries, t.w.passable_, t.w.grid_w_, t.w.grid_h_,
                           t.w.occ_, 14, 11, px, py));
  EXPECT_EQ(t.moves[1], (HarvestMove{d, px, py}));
  EXPECT_GE(chebyshev(px, py, 14, 11), 2);
}

TEST(HarvestDocking, DockedHarvesterUnloadsAloneAndFarOnesDriveFirst) {
  HarvestWorld s;
  const int r = s.refinery_at(10, 10);
  const int first = s.harvester(12, 13);
  s.unit(first).harvest_state = kHarvestReturnToRef;
  s.unit(first).ore_bales = 3;
  const int far = s.harvester(25, 25);
  s.unit(far).harvest_state = kHarvestReturnToRef;
  s.unit(far).ore_bales = 3;
  s.frame();
  EXPECT_EQ(s.unit(first).harvest_state, kHarvestWaitDock);
  EXPECT_EQ(s.unit(far).refinery, -1) << "far away: it drives towards the dock and chooses again";
  EXPECT_EQ(s.moves, (std::vector<HarvestMove>{{far, 12, 13}}));
  s.frame();
  EXPECT_EQ(s.unit(first).harvest_state, kHarvestUnloading);
  // A second harvester at the dock waits while the first unloads.
  const int second = s.harvester(13, 14);
  s.unit(second).harvest_state = kHarvestWaitDock;
  s.unit(second).refinery = r;
  s.unit(second).ore_bales = 1;
  // 3 bales take 6 frames, so first is still unloading and holds the dock in this frame.
  s.frame();
  EXPECT_EQ(s.unit(second).harvest_state, kHarvestWaitDock);
  // A harvester that dies on the dock does not keep it closed.
  s.unit(first).alive = false;
  s.frame();
  EXPECT_EQ(s.unit(second).harvest_state, kHarvestUnloading);
}

TEST(HarvestChrono, VanishesThenAppearsBelowTheRefinery) {
  HarvestWorld s;
  s.refinery_at(10, 10);
  const int h = s.harvester(25, 25, 0, true);
  s.unit(h).harvest_state = kHarvestReturnToRef;
  s.unit(h).ore_bales = 20;
  s.frame();
  EXPECT_EQ(s.events, (std::vector<HarvestEvent>{{kHarvestVanish, h}}));
  int frames = 1;
  while (s.unit(h).harvest_state == kHarvestReturnToRef && frames < 30) {
    s.frame();
    ++frames;
  }
  // The harvester is gone for about a second, 15 frames, with one frame of slack.
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 16);
  EXPECT_EQ(s.events, (std::vector<HarvestEvent>{{kHarvestVanish, h}, {kHarvestAppear, h}}));
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestWaitDock);
  EXPECT_EQ((Cellxy{s.unit(h).cell_x, s.unit(h).cell_y}), (Cellxy{12, 13}));
  // The jump must move the claim on the map as well: the new cell is held and the old one
  // released, or (25, 25) would stay blocked.
  EXPECT_EQ(s.w.occ_.at(12, 13), h);
  EXPECT_EQ(s.w.occ_.at(25, 25), -1);
  EXPECT_TRUE(s.moves.empty());

  // With the cell below the middle held it lands next to it.
  HarvestWorld t;
  t.refinery_at(10, 10);
  testing::add_domain_unit(t.w, 12, 13);
  const int c = t.harvester(25, 25, 0, true);
  t.unit(c).harvest_state = kHarvestReturnToRef;
  t.unit(c).ore_bales = 1;
  t.frames(16);
  EXPECT_EQ(t.unit(c).harvest_state, kHarvestWaitDock);
  EXPECT_EQ(chebyshev(t.unit(c).cell_x, t.unit(c).cell_y, 12, 13), 1);
}

TEST(HarvestSearch, StoppedShortAvoidsTheTargetNextTime) {
  HarvestWorld s;
  const int h = s.harvester(10, 10);
  s.w.ore_.set(12, 10, kOreOre, 3, 0);
  s.w.ore_.set(10, 14, kOreOre, 3, 0);
  s.unit(h).harvest_state = kHarvestMoveToOre;
  s.unit(h).harvest_x = 12;
  s.unit(h).harvest_y = 10;
  s.frame();  // path done one short of the target, no ore underfoot
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestSeekOre);
  EXPECT_EQ(s.unit(h).last_harvest_x, 12);
  // The nearer ore at (12, 10) is passed over for (10, 14), 4 cells away. The avoided cell is
  // forgotten after this one search, so it can be chosen again later.
  s.frame();
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestMoveToOre);
  EXPECT_EQ(s.moves, (std::vector<HarvestMove>{{h, 10, 14}}));
  EXPECT_EQ(s.unit(h).last_harvest_x, -1);
}

TEST(HarvestSearch, SearchesEveryThreeSecondsAndReturnsWhenLoaded) {
  HarvestWorld s;
  const int h = s.harvester(10, 10);
  s.frame();
  EXPECT_EQ(s.unit(h).harvest_timer, 3.0);
  // Placed after the first search failed, so it goes unnoticed until the timer runs out: 3 seconds
  // are 45 frames, with 44 allowed for rounding.
  s.w.ore_.set(20, 20, kOreOre, 3, 0);
  int frames = 0;
  while (s.unit(h).harvest_state == kHarvestSeekOre && frames < 100) {
    s.frame();
    ++frames;
  }
  EXPECT_GE(frames, 44);
  EXPECT_LE(frames, 45);
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestMoveToOre) << "found by the far scan";
  EXPECT_EQ(s.unit(h).harvest_x, 20);

  HarvestWorld t;
  const int l = t.harvester(10, 10);
  t.unit(l).gem_bales = 2;
  t.frame();
  EXPECT_EQ(t.unit(l).harvest_state, kHarvestReturnToRef);
}

TEST(HarvestSearch, IdleHarvesterLeavesTheDockArea) {
  HarvestWorld s;
  s.refinery_at(10, 10);
  const int h = s.harvester(12, 13);
  // There is no ore to drive to, yet a move is requested, since a unit idling at (12, 13) would
  // keep others from the dock.
  s.frame();
  ASSERT_EQ(s.moves.size(), 1u);
  EXPECT_EQ(s.moves[0].unit, h);
  EXPECT_FALSE(on_dock_area(s.w.buildings_, s.refineries, s.w.passable_, s.w.grid_w_,
                            s.w.grid_h_, s.moves[0].x, s.moves[0].y));
}

TEST(HarvestStep, SkipsOthersAndHoldsTheCycleForADirectMove) {
  HarvestWorld s;
  s.w.ore_.set(11, 10, kOreOre, 3, 0);
  const int dead = s.harvester(10, 10);
  s.unit(dead).alive = false;
  const int carried = s.harvester(12, 12);
  s.unit(carried).carrier = 0;
  const int flying = s.harvester(14, 14);
  s.unit(flying).flier = true;
  const int moved = s.harvester(16, 16);
  s.unit(moved).harvest_paused = true;
  s.unit(moved).harvest_state = kHarvestHarvesting;
  s.unit(moved).path = {{16, 16}, {17, 16}};
  // Step 1 of a two-cell path means the direct move is still under way, so the harvest state is
  // frozen. At step 2 the path is used up: the pause ends and the cycle restarts from the search,
  // with the timer at 0.
  s.unit(moved).path_step = 1;
  s.frame();
  for (int i : {dead, carried, flying}) EXPECT_EQ(s.unit(i).harvest_timer, 0.0);
  EXPECT_TRUE(s.moves.empty());
  EXPECT_EQ(s.unit(moved).harvest_state, kHarvestHarvesting);
  s.unit(moved).path_step = 2;
  s.frame();
  EXPECT_FALSE(s.unit(moved).harvest_paused);
  EXPECT_EQ(s.unit(moved).harvest_state, kHarvestSeekOre);
  EXPECT_EQ(s.unit(moved).harvest_timer, 0.0);
}

// ---- The World's side -------------------------------------------------------------------

TEST(WorldHarvest, FrameBlockPaysIncomeWithPurifiersAndQueuesEvents) {
  HarvestWorld s;
  s.w.set_economy(s.types, {kRefinery}, OreValues{25, 50}, 300, 0, 0);
  s.w.purifier_bonus_ = 0.25;
  const int r = s.refinery_at(10, 10);
  s.w.add_building(kPurifier, 20, 20, 2, 2, 0, 500, 0, 1.0, true, 2, false);
  s.w.add_building(kPurifier, 24, 20, 2, 2, 1, 500, 0, 1.0, true, 2, false);  // house 1's
  const int h = s.harvester(12, 13);
  s.unit(h).harvest_state = kHarvestWaitDock;
  s.unit(h).refinery = r;
  s.unit(h).ore_bales = 20;
  // One frame to start unloading plus 40 for the 20 bales. The income is 500 x 1.25 = 625, as
  // house 1's purifier does not count for house 0.
  for (int f = 0; f < 41; ++f) s.w.step(kFrame);
  EXPECT_DOUBLE_EQ(s.w.house_credits_[0], 625);
  ASSERT_GE(s.w.harvest_income_.size(), 1u);
  EXPECT_DOUBLE_EQ(s.w.harvest_income_[0], 625);
  // Taking the income returns the house's credits and sets them to 0. A house number outside the
  // table gives 0.
  EXPECT_DOUBLE_EQ(s.w.take_income(0), 625);
  EXPECT_DOUBLE_EQ(s.w.house_credits_[0], 0);
  EXPECT_DOUBLE_EQ(s.w.take_income(5), 0);
  EXPECT_DOUBLE_EQ(s.w.take_income(-1), 0);
  const auto events = s.w.take_harvest_events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, kHarvestUnloadBegin);
  EXPECT_EQ(events[1].kind, kHarvestUnloadEnd);
  EXPECT_EQ(events[1].unit, h);
  EXPECT_TRUE(s.w.take_harvest_events().empty());
}

TEST(WorldHarvest, MovesAreCarriedOutAndOreGrowsOnlyWithAnEconomy) {
  HarvestWorld s;
  const int h = s.harvester(5, 5);
  s.w.ore_.set(9, 5, kOreOre, 3, 0);
  s.w.growth_interval_ = 1.0 / 15;
  s.w.growth_pct_ = 1.0;
  s.w.step(kFrame);
  EXPECT_EQ(s.w.ore_.density_at(9, 5), 3) << "no building table: no ore step";
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestSeekOre);
  // With a growth interval of one frame and a rate of 1.0, a single step raises the ore from 3 to
  // 4. The same step sends the harvester off, and the World lays the path that frame() would
  // merely have recorded as a move.
  s.w.set_economy(s.types, {kRefinery}, OreValues{25, 50}, 1.0 / 15, 1.0, 0);
  s.w.step(kFrame);
  EXPECT_EQ(s.w.ore_.density_at(9, 5), 4);
  EXPECT_EQ(s.unit(h).harvest_state, kHarvestMoveToOre);
  EXPECT_FALSE(s.unit(h).path.empty());
  EXPECT_EQ(s.unit(h).path.back(), (Cellxy{9, 5}));
}

TEST(WorldHarvest, GrowthIntervalOfZeroDoesNotHang) {
  HarvestWorld s;
  s.w.ore_.set(9, 5, kOreOre, 3, 0);
  // A loop that takes the interval off the elapsed time would never end with 0. An interval of 0
  // means no growth here, so the density stays at 3 even with both rates at 1.0.
  s.w.set_economy(s.types, {kRefinery}, OreValues{25, 50}, 0, 1.0, 1.0);
  s.w.step(kFrame);
  EXPECT_EQ(s.w.ore_.density_at(9, 5), 3);
}

TEST(WorldHarvest, OrdersOnlyForTheHousesOwnHarvesters) {
  HarvestWorld s;
  const int mine = s.harvester(5, 5, 0);
  const int theirs = s.harvester(7, 5, 1);
  const int tank = testing::add_domain_unit(s.w, 9, 5);
  s.unit(mine).harvest_paused = true;
  s.unit(mine).boarding = 4;
  // A full copy, so a change to any field of the other house's unit shows up, not just to the
  // harvest ones.
  const Unit before = s.unit(theirs);
  // Beside mine, the list holds another house's harvester, a unit that is no harvester and two
  // indices without a unit, which are skipped. For mine the order also ends the pause and the
  // pending boarding.
  s.w.group_harvest(0, {mine, theirs, tank, 99, -1}, 5, 9);
  EXPECT_EQ(s.unit(mine).harvest_state, kHarvestMoveToOre);
  EXPECT_EQ(s.unit(mine).harvest_y, 9);
  EXPECT_FALSE(s.unit(mine).harvest_paused);
  EXPECT_EQ(s.unit(mine).boarding, -1);
  EXPECT_FALSE(s.unit(mine).path.empty());
  EXPECT_EQ(s.unit(theirs), before);
  // Given for house 1, so the same two units now split the other way: theirs turns back and mine
  // keeps its order to move to the ore.
  s.w.group_return(1, {mine, theirs});
  EXPECT_EQ(s.unit(theirs).harvest_state, kHarvestReturnToRef);
  EXPECT_EQ(s.unit(mine).harvest_state, kHarvestMoveToOre);
}

}  // namespace
}  // namespace qv7engine
