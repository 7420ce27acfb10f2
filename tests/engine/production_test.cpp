/*
 * Checks how production turns a cost into time, takes the money in steps, and decides what a house
 * may build. An item is started on a queue, then ticks add time to an accumulator; when enough
 * frames are gathered a step is paid from the credits, and after 54 steps the item is ready. The
 * category queues each hold a copy of the house's credits, which must stay equal after a joint
 * tick. The remaining tests cover the inputs around that: low power factor, prerequisites, start
 * conditions and power totals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "econ_world.h"
#include "engine/world/production.h"

namespace qv7engine {
namespace {

using testing::unit_def;

// One row of the build time table: cost and speed go in; out come the raw frames, the total stored
// in the queue and the frames between two payments.
struct FramesCase {
  int cost;
  double speed;
  std::int64_t frames;
  int total;
  int per_step;
};

TEST(Production, BuildTimeAndFramesPerStep) {
  // The rows fit cost * speed * 0.9, truncated: 59 gives 53.1, so 53. The pace is the total over
  // 54 steps, truncated and kept within 1 to 255: 900 / 54 gives 16, while 18000 / 54 = 333 is
  // held at 255. A cost of 0 gives 0 frames but is stored as 1.
  const FramesCase cases[] = {
      {100, 1.0, 90, 90, 1},        {1000, 1.0, 900, 900, 16},   {20000, 1.0, 18000, 18000, 255},
      {50, 1.0, 45, 45, 1},         {59, 1.0, 53, 53, 1},        {60, 1.0, 54, 54, 1},
      {1000, 0.7, 630, 630, 11},    {0, 1.0, 0, 1, 1},
  };
  for (const FramesCase& c : cases) {
    SCOPED_TRACE(c.cost);
    EXPECT_EQ(build_frames(c.cost, c.speed), c.frames);
    ProductionState q;
    start(q, c.cost, c.cost, c.speed, 1.0);
    EXPECT_EQ(q.total_frames, c.total);
    EXPECT_EQ(q.frames_per_step, c.per_step);
    EXPECT_EQ(q.price, c.cost);
  }
  // A product too large for the integer result gives 0 instead of an undefined conversion.
  EXPECT_EQ(build_frames(1000, 1e300), 0);
}

TEST(Production, TimesOutOfRangeOrNotANumberTakeOneFrame) {
  ProductionState q;
  start(q, 1000, 1000, 1e300, 1.0);
  EXPECT_EQ(q.total_frames, 1);
  EXPECT_EQ(q.frames_per_step, 1);
  // NaN fails ordinary comparisons, so a plain clamp could let it through to the integer
  // conversion. It ends as one frame like the overlarge time above.
  start(q, 1000, 1000, 1.0, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(q.total_frames, 1);
  EXPECT_EQ(q.frames_per_step, 1);
  start(q, 1000, 1000, 1.0, 2.0);  // 900 frames doubled
  EXPECT_EQ(q.total_frames, 1800);
  EXPECT_EQ(q.frames_per_step, 33);
  // A time beyond the 32-bit field saturates instead of wrapping negative.
  start(q, 2000000000, 0, 100.0, 1.0);
  EXPECT_EQ(q.total_frames, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(q.frames_per_step, 255);
  EXPECT_EQ(q.price, 2000000000);  // a price of 0 or less takes the cost
}

// The stored total is 90 frames, but 90 / 54 truncates to 1 frame a step, so the 54 steps are done
// after 54 frames.
TEST(Production, CostOneHundredAtFullSpeedTakesFiftyFourFrames) {
  ProductionState q;
  q.credits = 1000;
  start(q, 100, 100, 1.0, 1.0);
  const std::vector<BuildingTypeDef> types;
  for (int f = 1; f <= 53; ++f) {
    // A tick of 1/15 second is one frame at full pace.
    tick(q, 1.0 / 15, 1.0, types);
    ASSERT_FALSE(q.ready) << f;
    ASSERT_EQ(q.step, f);
  }
  tick(q, 1.0 / 15, 1.0, types);
  EXPECT_TRUE(q.ready);
  EXPECT_EQ(q.step, 54);
  // The 54 payments of 100 / 54 must add up to the full price without a rounding remainder.
  EXPECT_DOUBLE_EQ(q.paid, 100);
  EXPECT_DOUBLE_EQ(q.credits, 900);
  tick(q, 1.0 / 15, 1.0, types);  // a ready item takes nothing more
  EXPECT_DOUBLE_EQ(q.credits, 900);
}

TEST(Production, SeveralStepsInOneTickAndStallWithoutMoney) {
  const std::vector<BuildingTypeDef> types;
  ProductionState q;
  q.credits = 1000;
  start(q, 100, 100, 1.0, 1.0);
  // Three frames' worth of time at one frame a step: a long tick must not lose steps.
  tick(q, 3.0 / 15, 1.0, types);
  EXPECT_EQ(q.step, 3);

  // No credits are given to this queue. Its gathered time is dropped at each failed payment
  // instead of being saved up, so money arriving later cannot release a burst of steps.
  ProductionState poor;
  start(poor, 100, 100, 1.0, 1.0);
  for (int f = 0; f < 10; ++f) {
    tick(poor, 1.0 / 15, 1.0, types);
    EXPECT_EQ(poor.accum, 0.0);
    EXPECT_EQ(poor.step, 0);
  }
  EXPECT_EQ(poor.credits, 0.0);
}

TEST(Production, CancelRefundsAllThatWasPaid) {
  const std::vector<BuildingTypeDef> types;
  ProductionState q;
  q.credits = 5000;
  // 900 / 54 truncates to 16 frames a step. Stopping at step 27 of 54 means exactly half the
  // price, 500, has been paid.
  start(q, 1000, 1000, 1.0, 1.0);  // 16 frames a step
  while (q.step < 27) tick(q, 1.0 / 15, 1.0, types);
  EXPECT_EQ(q.step, 27);
  EXPECT_NEAR(q.paid, 500, 1e-9);
  // Cancel returns the balance after the refund, 4500 + 500, and not the refund itself. It also
  // empties the queue for the next item.
  EXPECT_NEAR(cancel(q), 5000, 1e-9);
  EXPECT_EQ(q.item, -1);
  EXPECT_EQ(q.price, 0);
  EXPECT_EQ(q.paid, 0.0);
  EXPECT_NEAR(q.credits, 5000, 1e-9);
}

TEST(Production, LowerCategoriesPayFirstWhenMoneyIsShort) {
  const std::vector<BuildingTypeDef> types;
  ProductionQueues qs;
  // Each queue holds its own copy of the one house balance, so all start equal.
  for (ProductionState& s : qs.q) s.credits = 150;
  start(qs[QueueCat::Structure], 5400, 5400, 1.0, 1.0);  // 100 a step
  start(qs[QueueCat::Vehicle], 5400, 5400, 1.0, 1.0);
  // 5400 * 0.9 = 4860 frames over 54 steps is 90 frames a step. Structure takes 100 of the 150
  // first; the 50 left cannot pay for Vehicle, whose time is dropped. Every queue must then show
  // the same 50, or the money could be spent twice.
  qs.tick_all(90.0 / 15, 1.0, {1, 1, 1, 1, 1, 1}, types);  // one step each is due
  EXPECT_EQ(qs[QueueCat::Structure].step, 1);
  EXPECT_EQ(qs[QueueCat::Vehicle].step, 0);
  EXPECT_EQ(qs[QueueCat::Vehicle].accum, 0.0);
  for (const ProductionState& s : qs.q) EXPECT_DOUBLE_EQ(s.credits, 50);
}

TEST(Production, FactorsAndMultiplierScaleThePace) {
  const std::vector<BuildingTypeDef> types;
  ProductionQueues qs;
  for (ProductionState& s : qs.q) s.credits = 10000;
  qs.start_unit(QueueCat::Vehicle, 0, {unit_def("T", 100, 1)}, 1.0);
  EXPECT_EQ(qs[QueueCat::Vehicle].item, 0);
  // The factor 0.5 and the multiplier 2.0 cancel out, so one frame of time yields exactly one step
  // with nothing left over.
  qs.tick(1.0 / 15, 0.5, 1, 1, 1, 2.0, types);
  EXPECT_DOUBLE_EQ(qs[QueueCat::Vehicle].accum, 0.0);
  EXPECT_EQ(qs[QueueCat::Vehicle].step, 1);
}

TEST(Production, StartUnitTakesTheTypesTimeMultiplier) {
  UnitTypeDef slow = unit_def("S", 1000, 1);
  slow.combat.w7.build_time_multiplier = 0.5;
  ProductionQueues qs;
  qs.start_unit(QueueCat::Infantry, 0, {slow}, 1.0);
  // 1000 * 0.9 = 900 frames, halved by the type's own multiplier.
  EXPECT_EQ(qs[QueueCat::Infantry].total_frames, 450);
  qs.start_unit(QueueCat::Infantry, 3, {slow}, 1.0);  // out of range: nothing changes
  EXPECT_EQ(qs[QueueCat::Infantry].item, 0);
}

// One row of the low power table: output and drain, the weight given to the shortage, and the
// expected build pace.
struct MultCase {
  int output;
  int drain;
  double mod;
  double factor;
};

TEST(Production, LowPowerFactor) {
  // The rows fit 1 - (1 - output / drain) * mod, held between 0.5 and 0.8 during a shortage. So
  // 190 of 200 gives 0.8 and not 0.95, 0 of 100 gives 0.5, and half the power at weight 0.5 gives
  // 0.75. Without a shortage, or without drain, the pace is 1.
  const MultCase cases[] = {
      {100, 200, 1.0, 0.5}, {190, 200, 1.0, 0.8}, {200, 200, 1.0, 1.0}, {0, 100, 1.0, 0.5},
      {150, 200, 1.0, 0.75}, {100, 200, 0.5, 0.75}, {300, 0, 1.0, 1.0},
  };
  for (const MultCase& c : cases)
    EXPECT_DOUBLE_EQ(build_speed_multiplier({c.output, c.drain}, c.mod), c.factor)
        << c.output << "/" << c.drain;
}

// Four building types whose index is their position in SetUp: PLANT 0, DOME 1, NUKE 2, YARD 3. The
// tests refer to them by these numbers, so the order must be kept.
class Prereq : public ::testing::Test {
 protected:
  std::vector<BuildingTypeDef> types;
  std::vector<Building> buildings;
  std::vector<PrereqGroup> groups{{"POWER", {"NUKE", "PLANT"}}, {"RADAR", {"DOME"}}};
  void SetUp() override {
    for (const char* n : {"PLANT", "DOME", "NUKE", "YARD"}) {
      BuildingTypeDef t;
      t.name = n;
      t.tech_level = 1;
      types.push_back(t);
    }
  }
  // The reference points into the vector and becomes invalid when the next building is added, so
  // use it at once.
  Building& own(int type, int state, int owner = 0) {
    Building b;
    b.type = type;
    b.house = owner;
    b.state = state;
    buildings.push_back(b);
    return buildings.back();
  }
  // Asks both ways of checking prerequisites and requires the same answer, so each expectation
  // below covers the two implementations.
  bool met(std::vector<std::string> names) {
    const bool each = prerequisites_met(names, buildings, types, 0, groups);
    // The owned types gathered once answer as the check that walks the structures itself.
    EXPECT_EQ(OwnedTypes(buildings, types, 0).prerequisites_met(names, groups), each);
    return each;
  }
};

// Every name in the list must be met, while a group is met by a single member. Owned structures
// count while still building up, but not when destroyed, dead or held by another house.
TEST_F(Prereq, NamesAndGroups) {
  EXPECT_TRUE(met({}));
  EXPECT_FALSE(met({"PLANT"}));
  own(2, kBuildingUp);  // a nuclear plant still building up counts
  EXPECT_TRUE(met({"POWER"}));
  EXPECT_TRUE(met({"NUKE"}));
  EXPECT_FALSE(met({"PLANT"}));
  EXPECT_FALSE(met({"POWER", "RADAR"}));
  EXPECT_FALSE(met({"TECH"}));  // neither owned nor a group
  own(1, kBuildingComplete, 1);  // another house's dome
  EXPECT_FALSE(met({"RADAR"}));
  own(1, kBuildingDestroyed);  // a dying one
  EXPECT_FALSE(met({"DOME"}));
  own(1, kBuildingComplete).alive = false;
  EXPECT_FALSE(met({"DOME"}));
  own(1, kBuildingComplete);
  EXPECT_TRUE(met({"POWER", "RADAR"}));
}

// Each refusal changes one condition from a call that succeeds: the final flag, the index, the
// queue or the tech level. A tech level of 0 cannot be built even when the prerequisites are met.
TEST_F(Prereq, CanStartNeedsYardTechLevelAndAnIdleQueue) {
  types[3].prerequisites = {"POWER"};
  ProductionState idle_q;
  EXPECT_FALSE(can_start(idle_q, 3, types, buildings, 0, groups, true));
  own(0, kBuildingComplete);
  EXPECT_TRUE(can_start(idle_q, 3, types, buildings, 0, groups, true));
  EXPECT_FALSE(can_start(idle_q, 3, types, buildings, 0, groups, false));
  EXPECT_FALSE(can_start(idle_q, -1, types, buildings, 0, groups, true));
  EXPECT_FALSE(can_start(idle_q, 4, types, buildings, 0, groups, true));
  ProductionState busy;
  busy.item = 1;
  EXPECT_FALSE(can_start(busy, 3, types, buildings, 0, groups, true));
  types[3].tech_level = 0;
  EXPECT_FALSE(can_start(idle_q, 3, types, buildings, 0, groups, true));

  std::vector<UnitTypeDef> units{unit_def("E1", 100, 1), unit_def("LOCKED", 100, 0)};
  units[0].prerequisites = {"RADAR"};
  EXPECT_FALSE(can_start_unit(idle_q, 0, units, buildings, types, 0, groups, true));
  own(1, kBuildingComplete);
  EXPECT_TRUE(can_start_unit(idle_q, 0, units, buildings, types, 0, groups, true));
  EXPECT_FALSE(can_start_unit(idle_q, 0, units, buildings, types, 0, groups, false));
  EXPECT_FALSE(can_start_unit(idle_q, 1, units, buildings, types, 0, groups, true));
  // Index 2 is one past the last unit and must be refused before the list is read.
  EXPECT_FALSE(can_start_unit(idle_q, 2, units, buildings, types, 0, groups, true));
}

// The output 266 is 200 from the undamaged plant and 66 from the damaged one. The drain of 50
// comes from the single consumer left on; type 2 has no power and adds nothing.
TEST(Production, PowerTotalsCountCompleteStructuresOfTheHouse) {
  std::vector<BuildingTypeDef> types(3);
  types[0].power = 200;
  types[1].power = -50;
  std::vector<Building> b(7);
  for (Building& s : b) {
    s.state = kBuildingComplete;
    s.max_strength = s.strength = 100;
  }
  b[0].type = 0;
  b[1].type = 0;
  b[1].strength = 33;  // trunc(0.33 x 200) = 66
  b[2].type = 1;
  b[3].type = 1;
  b[3].powered_down = true;  // switched off: no drain
  b[4].type = 0;
  b[4].warping = true;  // being warped: no output
  b[5].type = 0;
  b[5].state = kBuildingUp;
  b[6].type = 2;
  const PowerTotals t = power_totals(b, types, 0);
  EXPECT_EQ(t.output, 266);
  EXPECT_EQ(t.drain, 50);
  // A maximum of 0 would otherwise divide by zero, so strength is ignored here.
  b[0].max_strength = 0;  // no maximum: the full power
  b[0].strength = 5;
  EXPECT_EQ(power_totals(b, types, 0).output, 266);
  EXPECT_EQ(power_totals(b, types, 1), (PowerTotals{0, 0}));
}

}  // namespace
}  // namespace qv7engine
