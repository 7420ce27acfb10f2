// Click repair, selling with refunds and survivors, and engineer repair in a small World.
#include <gtest/gtest.h>

#include <vector>

#include "econ_world.h"
#include "engine/world/repair_sell.h"

namespace qv7engine::testing {
namespace {


// A World with the economy test types: every type costs 1000 (the plant 100) and has 100
// strength; house 0 runs a person's economy with 10000 in its wallet.
struct RepairWorld : EconWorld {
  // Looks the structure up anew on each call, so no reference is kept across an add that may move
  // the list.
  Building& b(int i) { return w.buildings_[static_cast<std::size_t>(i)]; }
  BuildingTypeDef& type(int t) { return w.lookup_types_[static_cast<std::size_t>(t)]; }
  // The strength is lowered after adding, so the structure is otherwise complete and standing.
  int damaged(int type_index, int x, int y, int owner, int strength) {
    const int i = add(type_index, x, y, owner);
    b(i).strength = strength;
    return i;
  }
  // Runs the repair and sale step alone. Money paid into house_credits_ therefore stays there,
  // where the tests can read it, as moving it to a wallet belongs to the full World step.
  void repair_frames(int n) {
    for (int i = 0; i < n; ++i) w.step_repair_sell(EconWorld::kDt);
  }
  int live_units() const {
    int n = 0;
    for (const Unit& u : w.units()) n += u.alive ? 1 : 0;
    return n;
  }
};

TEST(RepairSellWorld, SetRepairFollowsTheModeTable) {
  // Mode -1 toggles, 0 stops and 1 starts. The result tells whether the state changed, so stopping
  // an idle repair or starting a running one returns false.
  struct Case {
    bool running;
    int mode;
    bool result;
    bool running_after;
  } const cases[] = {
      {false, -1, true, true},   {true, -1, true, false}, {false, 0, false, false},
      {true, 0, true, false},    {false, 1, true, true},  {true, 1, false, true},
  };
  for (const Case& c : cases) {
    RepairWorld r;
    const int s = r.damaged(kRadar, 10, 10, 0, 50);
    r.b(s).repairing = c.running;
    EXPECT_EQ(r.w.set_repair(s, 0, c.mode), c.result) << c.running << " " << c.mode;
    EXPECT_EQ(r.b(s).repairing, c.running_after) << c.running << " " << c.mode;
  }
}

TEST(RepairSellWorld, RepairIsRefusedForStructuresThatCannotTakeIt) {
  RepairWorld r;
  const int full = r.add(kRadar, 10, 10);
  EXPECT_FALSE(r.w.set_repair(full, 0, 1));
  const int theirs = r.damaged(kRadar, 14, 10, 1, 50);
  // House 0 asks for a structure of house 1; the asking house must be the owner.
  EXPECT_FALSE(r.w.set_repair(theirs, 0, 1));
  const int selling = r.damaged(kRadar, 18, 10, 0, 50);
  r.b(selling).selling = true;
  EXPECT_FALSE(r.w.set_repair(selling, 0, 1));
  const int up = r.damaged(kRadar, 22, 10, 0, 50);
  r.b(up).state = kBuildingUp;
  EXPECT_FALSE(r.w.set_repair(up, 0, 1));
  const int dying = r.damaged(kRadar, 26, 10, 0, 50);
  kill_building(r.b(dying));
  // Toggling is refused as well, so it is no way around the checks for starting.
  EXPECT_FALSE(r.w.set_repair(dying, 0, -1));
  r.type(kBarracks).click_repairable = false;
  const int fixed = r.damaged(kBarracks, 30, 10, 0, 50);
  EXPECT_FALSE(r.w.set_repair(fixed, 0, 1));
  // An index past the end is refused before the list is read.
  EXPECT_FALSE(r.w.set_repair(99, 0, 1));
  // The flag that wakes the repair and sale step must stay down when every request was refused.
  EXPECT_FALSE(r.w.repair_sell_any_);
}

TEST(RepairSellWorld, RepairStepsEveryFourteenFramesForItsStepCost) {
  RepairWorld r;
  const int s = r.damaged(kRadar, 10, 10, 0, 50);
  // Since the counter runs all the time, the wait for the first step depends on when the repair
  // starts: here 9 idle frames, not 14.
  r.repair_frames(5);  // the counter runs before any repair
  EXPECT_EQ(r.w.repair_frame_, 5u);
  ASSERT_TRUE(r.w.set_repair(s, 0, 1));
  // Cost 1000, strength 100, step 8: 12 steps of 83, 15 % of that is 12.
  r.repair_frames(9);  // counters 5 to 13
  EXPECT_EQ(r.b(s).strength, 50);
  EXPECT_DOUBLE_EQ(r.w.credits(0), 10000);
  r.repair_frames(1);  // counter 14
  EXPECT_EQ(r.b(s).strength, 58);
  EXPECT_DOUBLE_EQ(r.w.credits(0), 9988);
  // The build queues hold their own copy of the wallet, so paying for a repair must update both or
  // production would see the old sum.
  EXPECT_DOUBLE_EQ(r.e().queues[QueueCat::Vehicle].credits, 9988);
  // Counters 15 to 28, which hold just one more multiple of 14.
  r.repair_frames(14);
  EXPECT_EQ(r.b(s).strength, 66);
  EXPECT_TRUE(r.b(s).repairing);
}

TEST(RepairSellWorld, RepairEndsAtFullStrength) {
  RepairWorld r;
  const int s = r.damaged(kRadar, 10, 10, 0, 95);
  ASSERT_TRUE(r.w.set_repair(s, 0, 1));
  // The counter starts at 0, which is a multiple of 14, so the first step falls due at once.
  r.repair_frames(1);
  // 95 + 8 is held to the maximum of 100, yet the step costs its full 12.
  EXPECT_EQ(r.b(s).strength, 100);
  EXPECT_FALSE(r.b(s).repairing);
  EXPECT_DOUBLE_EQ(r.w.credits(0), 9988);
}

TEST(RepairSellWorld, ShortMoneyStopsTheRepairSilently) {
  RepairWorld r;
  // One less than the 12 a step costs.
  r.w.set_wallet(0, 11);
  const int s = r.damaged(kRadar, 10, 10, 0, 50);
  ASSERT_TRUE(r.w.set_repair(s, 0, 1));
  r.repair_frames(1);
  EXPECT_EQ(r.b(s).strength, 50);
  EXPECT_FALSE(r.b(s).repairing);
  // The money is checked before anything is taken, so neither a part payment nor a part repair
  // happens.
  EXPECT_DOUBLE_EQ(r.w.credits(0), 11);
}

TEST(RepairSellWorld, AHouseWithoutEconomyPaysFromItsIncomeAccount) {
  RepairWorld r;
  // House 1 has no wallet in this World, so its income account is filled by hand and pays the 12
  // for the step.
  r.w.house_credits_.assign(3, 0.0);
  r.w.house_credits_[1] = 100;
  const int s = r.damaged(kRadar, 10, 10, 1, 50);
  ASSERT_TRUE(r.w.set_repair(s, 1, 1));
  r.repair_frames(1);
  EXPECT_EQ(r.b(s).strength, 58);
  EXPECT_DOUBLE_EQ(r.w.house_credits_[1], 88);
  EXPECT_DOUBLE_EQ(r.w.credits(0), 10000);
}

TEST(RepairSellWorld, ARepairStopsForAnOwnerOutsideTheHousesOrASale) {
  RepairWorld r;
  const int outside = r.damaged(kRadar, 10, 10, 5, 50);
  // Starting works because owner and asking house agree; it is the step that finds no account for
  // house 5 and ends the repair unpaid.
  ASSERT_TRUE(r.w.set_repair(outside, 5, 1));
  const int sold = r.damaged(kRadar, 14, 10, 0, 50);
  ASSERT_TRUE(r.w.set_repair(sold, 0, 1));
  r.b(sold).selling = true;  // as another path into a sale would leave it
  // Long enough that the sale cannot finish within the one frame below and hide the result.
  r.b(sold).buildup_duration = 100;
  r.repair_frames(1);
  EXPECT_FALSE(r.b(outside).repairing);
  EXPECT_EQ(r.b(outside).strength, 50);
  EXPECT_FALSE(r.b(sold).repairing);
  EXPECT_EQ(r.b(sold).strength, 50);
}

TEST(RepairSellWorld, SellingStopsTheRepairAndCompletesAfterTheBuildupTime) {
  RepairWorld r;
  const int s = r.damaged(kRadar, 10, 10, 0, 50);
  r.b(s).buildup_duration = 1.5;
  ASSERT_TRUE(r.w.set_repair(s, 0, 1));
  ASSERT_TRUE(r.w.begin_sell(s, 0, false));
  // Starting a sale ends the repair at once, so no step is paid for a structure on its way out.
  EXPECT_FALSE(r.b(s).repairing);
  EXPECT_TRUE(r.b(s).selling);
  EXPECT_FALSE(r.w.begin_sell(s, 0, false));  // a second sell is refused
  r.repair_frames(22);
  // During the build-up time the structure still counts as complete; only the mark says it is
  // being sold.
  EXPECT_FALSE(building_sold(r.b(s)));
  EXPECT_EQ(r.b(s).state, kBuildingComplete);
  r.repair_frames(1);  // 23 frames is the first to reach 1.5 s
  EXPECT_TRUE(building_sold(r.b(s)));
  EXPECT_FALSE(r.b(s).erased);
  EXPECT_TRUE(r.b(s).selling);  // the mark stays on the dead record
  EXPECT_EQ(r.b(s).state, kBuildingDestroyed);
  // Half of the cost of 1000. The damage does not lower the refund, as the structure was at 50 of
  // 100.
  EXPECT_DOUBLE_EQ(r.w.house_credits_[0], 500);
  // The four cells of the 2 by 2 footprint are open to units again. The map is 40 cells wide and
  // stored row by row.
  for (const Cellxy& c : foundation_cells(10, 10, 2, 2))
    EXPECT_EQ(r.w.passable_[static_cast<std::size_t>(c.y * 40 + c.x)], 1);
}

TEST(RepairSellWorld, TheRefundReachesAPersonsWalletInTheSameLogicFrame) {
  RepairWorld r;
  const int s = r.add(kRadar, 10, 10);
  r.b(s).buildup_duration = 1.5;
  ASSERT_TRUE(r.w.begin_sell(s, 0, false));
  // The full World step is used here, since it is what moves the income account into the wallet.
  // The sale must run before that move within a frame, or the 500 would arrive one frame late.
  for (int f = 0; f < 22; ++f) r.w.step(EconWorld::kDt);
  EXPECT_DOUBLE_EQ(r.w.credits(0), 10000);
  r.w.step(EconWorld::kDt);
  EXPECT_TRUE(building_sold(r.b(s)));
  EXPECT_DOUBLE_EQ(r.w.credits(0), 10500);
}

TEST(RepairSellWorld, RefundDependsOnWhoSellsAndTheFixedAmount) {
  // A computer player gets the full cost and anyone else half of it, while a fixed amount goes to
  // both unchanged. The last case shows that the house number does not matter, only whether a
  // computer plays it.
  struct Case {
    int owner;
    bool computer;
    int soylent;
    double refund;
  } const cases[] = {{0, false, 0, 500}, {1, true, 0, 1000}, {0, false, 300, 300},
                     {1, true, 300, 300}, {1, false, 0, 500}};
  for (const Case& c : cases) {
    RepairWorld r;
    if (c.computer) r.w.enable_ai_house(c.owner, AiHouseConfig{});
    r.type(kRadar).soylent = c.soylent;
    const int s = r.add(kRadar, 10, 10, c.owner);
    ASSERT_TRUE(r.w.begin_sell(s, c.owner, false));  // no build-up time: sold at once
    EXPECT_TRUE(building_sold(r.b(s)));
    EXPECT_DOUBLE_EQ(r.w.house_credits_[static_cast<std::size_t>(c.owner)], c.refund)
        << c.owner << " " << c.computer << " " << c.soylent;
  }
}

TEST(RepairSellWorld, SalesAreRefusedForStructuresThatCannotBeSold) {
  RepairWorld r;
  const int up = r.add(kRadar, 10, 10);
  r.b(up).state = kBuildingUp;
  EXPECT_FALSE(r.w.begin_sell(up, 0, false));
  const int charged = r.add(kRadar, 14, 10);
  r.b(charged).delayed_kill = true;
  EXPECT_FALSE(r.w.begin_sell(charged, 0, false));
  const int theirs = r.add(kRadar, 18, 10, 1);
  EXPECT_FALSE(r.w.begin_sell(theirs, 0, false));
  const int refused = r.add(kRadar, 22, 10);
  // The same structure would be accepted with false; the third argument alone refuses it.
  EXPECT_FALSE(r.w.begin_sell(refused, 0, true));
  r.type(kBarracks).unsellable = true;
  const int unsellable = r.add(kBarracks, 26, 10);
  EXPECT_FALSE(r.w.begin_sell(unsellable, 0, false));
  EXPECT_FALSE(r.w.begin_sell(-1, 0, false));
  for (const int s : {up, charged, theirs, refused, unsellable}) {
    EXPECT_FALSE(r.b(s).selling);
    EXPECT_FALSE(building_sold(r.b(s)));
  }
  EXPECT_FALSE(r.w.repair_sell_any_);
  // The accounts may never have been sized, so an empty table also counts as nothing paid.
  EXPECT_TRUE(r.w.house_credits_.empty() || r.w.house_credits_[0] == 0);
}

TEST(RepairSellWorld, AStructureDyingDuringItsSaleIsNotPaidFor) {
  RepairWorld r;
  const int s = r.add(kRadar, 10, 10);
  r.b(s).buildup_duration = 1.0;
  ASSERT_TRUE(r.w.begin_sell(s, 0, false));
  // Three frames in, the sale is well short of its 1.0 second when the structure dies.
  r.repair_frames(3);
  kill_building(r.b(s));
  // Far beyond the time the sale would have needed, so a late payment would show.
  r.repair_frames(30);
  // A death clears the mark, whereas a finished sale keeps it on the dead record. That difference
  // is how building_sold tells the two apart.
  EXPECT_FALSE(r.b(s).selling);
  EXPECT_FALSE(building_sold(r.b(s)));
  EXPECT_FALSE(r.b(s).erased);
  EXPECT_TRUE(r.w.house_credits_.empty() || r.w.house_credits_[0] == 0);
}

// The least a survivor needs. The strength of 125 is also used to recognise the stored profile in
// the table test.
UnitCombat crew_profile() {
  UnitCombat p;
  p.image = "E1";
  p.infantry = true;
  p.strength = 125;
  return p;
}

TEST(RepairSellWorld, CrewedStructuresLeaveSurvivorsOnTheirFootprint) {
  // The refund is half the cost, then divided by the side's divisor: 2000 gives 1000, which is 2
  // survivors at 500 and 4 at 250.
  struct Case {
    int cost;
    int owner;
    int survivors;
  } const cases[] = {
      {400, 0, 1},    // refund 200, divisor 500: the minimum
      {10000, 0, 5},  // refund 5000: the maximum
      {2000, 0, 2},   // refund 1000
      {2000, 1, 4},   // house 1 counts as side 1, divisor 250
  };
  for (const Case& c : cases) {
    RepairWorld r;
    r.w.set_survivor_crew(0, crew_profile());
    r.w.set_survivor_crew(1, crew_profile());
    r.type(kYard).crewed = true;
    r.type(kYard).cost = c.cost;
    const int s = r.add(kYard, 10, 10, c.owner);
    // Counted before the sale, so that only units it created enter the comparison.
    const int before = r.live_units();
    ASSERT_TRUE(r.w.begin_sell(s, c.owner, false));
    ASSERT_EQ(r.live_units() - before, c.survivors) << c.cost << " " << c.owner;
    // One a cell, in foundation order.
    const std::vector<Cellxy> cells = foundation_cells(10, 10, 3, 3);
    for (int k = 0; k < c.survivors; ++k) {
      // Survivors are appended, so they are the last ones in the list; with 4 of them, k = 0 is
      // the unit at size - 4.
      const Unit& u = r.w.units()[r.w.units().size() - static_cast<std::size_t>(c.survivors - k)];
      EXPECT_EQ(u.house, c.owner);
      EXPECT_EQ(u.cell_x, cells[static_cast<std::size_t>(k)].x);
      EXPECT_EQ(u.cell_y, cells[static_cast<std::size_t>(k)].y);
    }
  }
}

TEST(RepairSellWorld, SurvivorsSkipHeldCellsAndNeedACrewProfile) {
  RepairWorld r;
  r.type(kYard).crewed = true;
  r.type(kYard).cost = 10000;
  // The sale itself still goes through without a crew profile; it just leaves nobody behind.
  const int bare = r.add(kYard, 20, 20);
  ASSERT_TRUE(r.w.begin_sell(bare, 0, false));
  EXPECT_EQ(r.live_units(), 0);  // no profile for the side

  r.w.set_survivor_crew(0, crew_profile());
  const int s = r.add(kYard, 10, 10);
  r.w.add_combat_unit(10, 10, 1, crew_profile());  // holds the first footprint cell
  // The index the first survivor will get.
  const std::size_t first = r.w.units().size();
  ASSERT_TRUE(r.w.begin_sell(s, 0, false));
  // A held cell is passed over without costing a survivor: all five appear, starting at the next
  // cell of the first row.
  ASSERT_EQ(r.w.units().size(), first + 5);
  EXPECT_EQ(r.w.units()[first].cell_x, 11);
  EXPECT_EQ(r.w.units()[first].cell_y, 10);
}

// Once a house is configured, its side comes from its record and no longer from its number, so
// house 0 uses the crew and divisor of side 2.
TEST(RepairSellWorld, ConfiguredHousesTakeTheSideFromTheHouseTable) {
  RepairWorld r;
  HouseRec third;
  third.side = 2;
  r.w.set_house(0, third);
  HouseRec none;
  none.side = -1;
  r.w.set_house(1, none);
  r.w.set_survivor_crew(2, crew_profile());
  // Side 0 has a crew too, so a negative side wrongly read as 0 would leave survivors and be
  // noticed.
  r.w.set_survivor_crew(0, crew_profile());
  r.type(kYard).crewed = true;
  r.type(kYard).cost = 10000;  // refund 5000: 6 at divisor 750, kept to 5
  const int s = r.add(kYard, 10, 10, 0);
  ASSERT_TRUE(r.w.begin_sell(s, 0, false));
  EXPECT_EQ(r.live_units(), 5);
  const int negative = r.add(kYard, 20, 20, 1);
  ASSERT_TRUE(r.w.begin_sell(negative, 1, false));
  EXPECT_EQ(r.live_units(), 5);
  // The missing survivors do not touch the refund, still half of 10000.
  EXPECT_DOUBLE_EQ(r.w.house_credits_[1], 5000);
}

TEST(RepairSellWorld, EngineersRestoreOwnAlliedAndNeutralRepairableStructures) {
  RepairWorld r;
  HouseRec rec;
  r.w.set_house(0, rec);
  r.w.set_house(1, rec);
  HouseRec neutral;
  // A house that does not take part in the fight counts as neutral, and its structures need the
  // type's engineer flag.
  neutral.combatant = false;
  r.w.set_house(2, neutral);
  r.w.set_house(3, rec);
  r.w.set_pair_alliance(0, 1, true);
  // Set for the barracks only. Own and allied radars are restored without the flag, while the
  // neutral radar is refused for lack of it.
  r.type(kBarracks).engineer_repairable = true;
  const int own = r.damaged(kRadar, 10, 10, 0, 40);
  const int allied = r.damaged(kRadar, 14, 10, 1, 40);
  const int neutral_ok = r.damaged(kBarracks, 18, 10, 2, 40);
  const int neutral_no = r.damaged(kRadar, 22, 10, 2, 40);
  const int enemy = r.damaged(kRadar, 26, 10, 3, 40);
  const int whole = r.add(kRadar, 30, 10, 0);
  r.b(own).repairing = true;
  // Restores the full strength in one go and ends a running click repair, which would have nothing
  // left to do.
  EXPECT_TRUE(r.w.repair_building(own, 0));
  EXPECT_EQ(r.b(own).strength, 100);
  EXPECT_FALSE(r.b(own).repairing);
  EXPECT_TRUE(r.w.capture_any_);
  EXPECT_TRUE(r.w.repair_building(allied, 0));
  EXPECT_TRUE(r.w.repair_building(neutral_ok, 0));
  EXPECT_FALSE(r.w.repair_building(neutral_no, 0));
  EXPECT_FALSE(r.w.repair_building(enemy, 0));
  EXPECT_FALSE(r.w.repair_building(whole, 0));
  EXPECT_EQ(r.b(neutral_no).strength, 40);
  EXPECT_EQ(r.b(enemy).strength, 40);
  kill_building(r.b(enemy));
  // Even its own house cannot restore a dead structure.
  EXPECT_FALSE(r.w.repair_building(enemy, 3));
}

TEST(RepairSellWorld, WithoutRepairsOrSalesOnlyTheFrameCounterRuns) {
  RepairWorld r;
  const int s = r.damaged(kRadar, 10, 10, 0, 50);
  // Setting the field directly leaves repair_sell_any_ down, and the step looks at that flag
  // before it walks the structures.
  r.b(s).repairing = true;  // not started through the World: the step stays idle
  const World before = r.w;
  r.repair_frames(30);
  EXPECT_EQ(r.w.repair_frame_, 30u);
  // Put back so that the comparison covers everything in the World but the counter.
  r.w.repair_frame_ = 0;
  EXPECT_TRUE(r.w == before);
}

TEST(RepairSellWorld, HouseRepairDelayAndSurvivorCrewGrowTheirTables) {
  RepairWorld r;
  r.w.set_house_repair_delay(-1, 5);
  EXPECT_TRUE(r.w.house_repair_delay_.empty());
  // The table grows to hold index 2. The gaps get -1, meaning no delay set, and the clocks grow
  // along with it so that both can be read with the same index.
  r.w.set_house_repair_delay(2, 90);
  EXPECT_EQ(r.w.house_repair_delay_, (std::vector<std::int32_t>{-1, -1, 90}));
  EXPECT_EQ(r.w.house_repair_clock_, (std::vector<double>{0, 0, 0}));
  // A later, smaller index changes its own entry and shrinks nothing.
  r.w.set_house_repair_delay(0, 7);
  EXPECT_EQ(r.w.house_repair_delay_, (std::vector<std::int32_t>{7, -1, 90}));

  // Sides run from 0 to 3; 4 and -1 are ignored and do not grow the table.
  r.w.set_survivor_crew(4, crew_profile());
  r.w.set_survivor_crew(-1, crew_profile());
  EXPECT_TRUE(r.w.survivor_crew_.empty());
  r.w.set_survivor_crew(3, crew_profile());
  // A separate mark tells a side with a profile from a gap filled with a default one.
  EXPECT_EQ(r.w.survivor_crew_set_, (std::vector<std::uint8_t>{0, 0, 0, 1}));
  EXPECT_EQ(r.w.survivor_crew_[3].strength, 125);
}

}  // namespace
}  // namespace qv7engine::testing
