// Tech-structure income, blackout countdown and the stolen-technology gate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/stolen_tech.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::flat_map;
using testing::kFrame;

int add_derrick(World& w, int owner) {
  return w.add_building(0, 2, 2, 1, 1, owner, 500, 0, 0.0, true, 2, false);
}

// A house past the end of house_credits_ reads as 0, so a test can ask about a house that was
// never paid. House -1 becomes the largest size_t in the cast and fails the same bound check.
double credits(const World& w, int house) {
  const std::size_t h = static_cast<std::size_t>(house);
  return h < w.house_credits_.size() ? w.house_credits_[h] : 0.0;
}

// Houses 0 and 1 play, house 2 is the neutral house.
void three_houses_with_neutral(World& w) {
  World::HouseRec neutral;
  neutral.combatant = false;
  w.set_house(0, World::HouseRec{});
  w.set_house(1, World::HouseRec{});
  w.set_house(2, neutral);
}

TEST(TechIncome, DerrickPaysItsAmountEveryIntervalToItsCurrentOwner) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  three_houses_with_neutral(w);
  const int d = add_derrick(w, 0);
  w.register_tech_income(d, 20, 150);
  for (int f = 0; f < 149; ++f) w.step_tech_structures(kFrame);
  EXPECT_EQ(credits(w, 0), 0.0);
  w.step_tech_structures(kFrame);
  EXPECT_EQ(credits(w, 0), 20.0);  // 150 frames: ten seconds
  for (int f = 0; f < 150; ++f) w.step_tech_structures(kFrame);
  EXPECT_EQ(credits(w, 0), 40.0);
  // House 0 holds the derrick for 100 of the 150 frames, yet house 1 gets the whole 20. Progress
  // belongs to the structure, and the payment goes to whoever owns it when it falls due.
  for (int f = 0; f < 100; ++f) w.step_tech_structures(kFrame);
  w.buildings_[static_cast<std::size_t>(d)].house = 1;  // captured
  for (int f = 0; f < 50; ++f) w.step_tech_structures(kFrame);
  EXPECT_EQ(credits(w, 0), 40.0);
  EXPECT_EQ(credits(w, 1), 20.0);
}

TEST(TechIncome, WhoEarns) {
  struct Case {
    bool neutral_table;  // houses 0 and 1 play, 2 is neutral; else no house table
    int owner;
    bool earns;
  };
  const Case cases[] = {
      {false, 0, true}, {false, 1, true}, {false, 2, false},  // no neutral house: 0 and 1 only
      {true, 0, true},  {true, 1, true},  {true, 2, false},   // the neutral house earns nothing
      {false, 3, false}, {false, -1, false},                  // not a house of the World
  };
  const qv7assets::MapFile map = flat_map(8, 8);
  for (const Case& c : cases) {
    World w(map);
    if (c.neutral_table) three_houses_with_neutral(w);
    const int d = add_derrick(w, c.owner);
    w.register_tech_income(d, 20, 15);
    for (int f = 0; f < 10; ++f) w.step_tech_structures(kFrame);
    // After 10 of 15 frames a non-earning owner shows 0, not 10: the counter itself stands still,
    // so time under such an owner is not saved up for a later capture. For the others the next 5
    // frames complete the interval.
    EXPECT_EQ(w.tech_income_[0].elapsed_frames, c.earns ? 10 : 0) << c.owner;
    for (int f = 0; f < 5; ++f) w.step_tech_structures(kFrame);
    EXPECT_EQ(credits(w, c.owner), c.earns ? 20.0 : 0.0) << c.neutral_table << " " << c.owner;
  }
}

TEST(TechIncome, FourthHouseEarnsWhenAnotherIsNeutral) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  World::HouseRec neutral;
  neutral.combatant = false;
  for (int h = 0; h < 3; ++h) w.set_house(h, World::HouseRec{});
  w.set_house(3, neutral);
  // House 2 earns here although it does not in a World without a house table, so the table decides
  // who is neutral, not the number 2.
  const int d = add_derrick(w, 2);
  w.register_tech_income(d, 7, 1);
  w.step_tech_structures(kFrame);
  EXPECT_EQ(credits(w, 2), 7.0);
}

TEST(TechIncome, StructureGoneOrDyingStopsEarningAndKeepsProgress) {
  const qv7assets::MapFile map = flat_map(8, 8);
  for (const int how : {0, 1, 2}) {
    World w(map);
    const int d = add_derrick(w, 0);
    w.register_tech_income(d, 20, 30);
    for (int f = 0; f < 10; ++f) w.step_tech_structures(kFrame);
    Building& b = w.buildings_[static_cast<std::size_t>(d)];
    if (how == 0) b.alive = false;
    if (how == 1) b.state = kBuildingDestroyed;
    if (how == 2) w.tech_income_[0].building = 5;  // no such structure
    // 10 + 40 frames would pass the interval of 30, so a counter still at 10 shows that it was
    // frozen, neither reset nor left to run. Index 5 lies past the only building, so the step has
    // to check the range before it reads the record.
    for (int f = 0; f < 40; ++f) w.step_tech_structures(kFrame);
    EXPECT_EQ(w.tech_income_[0].elapsed_frames, 10) << how;
    EXPECT_EQ(credits(w, 0), 0.0) << how;
  }
}

TEST(TechIncome, LongStepPaysEveryIntervalItCovers) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  const int d = add_derrick(w, 1);
  w.register_tech_income(d, 20, 4);
  w.step_tech_structures(1.0);  // 15 frames: three payments, 3 frames toward the next
  EXPECT_EQ(credits(w, 1), 60.0);
  EXPECT_EQ(w.tech_income_[0].elapsed_frames, 3);
  // A negative or NaN step must count as no frames before it becomes an integer: converting NaN is
  // undefined in C++, and a negative count would take progress away.
  w.step_tech_structures(-1.0);  // no time passes
  EXPECT_EQ(w.tech_income_[0].elapsed_frames, 3);
  w.step_tech_structures(std::nan(""));
  EXPECT_EQ(w.tech_income_[0].elapsed_frames, 3);
  EXPECT_EQ(credits(w, 1), 60.0);
}

TEST(TechIncome, AbsurdStepIsCutShortWithoutOverflow) {
  const qv7assets::MapFile map = flat_map(8, 8);
  World w(map);
  const int d = add_derrick(w, 0);
  w.register_tech_income(d, 1, 2147483647);
  w.tech_income_[0].elapsed_frames = 2147483000;
  w.capture_any_ = true;
  w.blackout_frames_ = {2147483647, 5, 0};
  // The expected values show a step cut to 2^20 = 1048576 frames. The sum 2147483000 + 1048576 =
  // 2148531576 does not fit in a signed 32-bit integer, so it needs a wider type before the one
  // interval is taken off. The blackout of 5 stops at 0 instead of going below.
  w.step_tech_structures(1e300);
  EXPECT_EQ(credits(w, 0), 1.0);
  EXPECT_EQ(w.tech_income_[0].elapsed_frames, 1047929);  // 2147483000 + 2^20 - 2147483647
  EXPECT_EQ(w.blackout_frames_, (std::vector<std::int32_t>{2147483647 - (1 << 20), 0, 0}));
}

TEST(RegisterTechIncome, IgnoresBadAndRepeatedRecords) {
  struct Case {
    int building, amount, interval;
    bool kept;
  };
  const Case cases[] = {
      {0, 20, 150, true}, {0, 0, 150, false}, {0, -5, 150, false},
      {0, 20, 0, false},  {0, 20, -1, false}, {-1, 20, 150, false},
  };
  const qv7assets::MapFile map = flat_map(4, 4);
  for (const Case& c : cases) {
    World w(map);
    // Building 0 is accepted although this World has no buildings: only a negative index is
    // refused here, and the step copes with an index that names nothing.
    w.register_tech_income(c.building, c.amount, c.interval);
    EXPECT_EQ(w.tech_income_.size(), c.kept ? 1u : 0u) << c.amount << " " << c.interval;
    // capture_any_ is the switch that lets the tech step run, so a refused record must leave it
    // off.
    EXPECT_EQ(w.capture_any_, c.kept);
  }
  World w(map);
  w.register_tech_income(3, 20, 150);
  // A building has one record at most. The later call is dropped whole, so 20 every 150 frames
  // stays and no second payment is added.
  w.register_tech_income(3, 50, 10);
  ASSERT_EQ(w.tech_income_.size(), 1u);
  EXPECT_EQ(w.tech_income_[0].amount, 20);
  EXPECT_EQ(w.tech_income_[0].interval_frames, 150);
}

TEST(TechStructuresStep, NothingRunsBeforeAnyCaptureOrIncome) {
  const qv7assets::MapFile map = flat_map(4, 4);
  World w(map);
  // The countdowns are above zero, yet nothing moves until capture_any_ is set; code that writes
  // blackout_frames_ directly must raise the flag too.
  w.blackout_frames_ = {5, 5, 5};
  w.step_tech_structures(kFrame);
  EXPECT_EQ(w.blackout_frames_, (std::vector<std::int32_t>{5, 5, 5}));
  w.capture_any_ = true;
  w.step_tech_structures(kFrame);
  EXPECT_EQ(w.blackout_frames_, (std::vector<std::int32_t>{4, 4, 4}));
}

TEST(Blackout, HundredFramesEndAfterAHundredLogicFrames) {
  const qv7assets::MapFile map = flat_map(4, 4);
  World w(map);
  w.capture_any_ = true;
  w.blackout_frames_ = {100, 0, 3};
  for (int f = 0; f < 99; ++f) w.step(kFrame);
  EXPECT_EQ(w.blackout_frames_, (std::vector<std::int32_t>{1, 0, 0}));
  w.step(kFrame);
  EXPECT_EQ(w.blackout_frames_[0], 0);
}

TEST(Blackout, WithoutHouseTableOnlyTheFirstThreeCountDown) {
  const qv7assets::MapFile map = flat_map(4, 4);
  World w(map);
  w.capture_any_ = true;
  w.blackout_frames_ = {10, 10, 10, 10, -4};
  w.step_tech_structures(2.0 / 15.0);
  EXPECT_EQ(w.blackout_frames_, (std::vector<std::int32_t>{8, 8, 8, 10, -4}));
}

// base_tech_level keeps the level to restore, while tech_level is the one the gate rewrites. A
// type with required bits starts locked at 0.
UnitTypeDef gated_type(std::uint8_t bits, int level) {
  UnitTypeDef u;
  u.stolen_tech_bits = bits;
  u.base_tech_level = level;
  u.tech_level = bits != 0 ? 0 : level;
  return u;
}

TEST(StolenTechGate, AllRequiredBitsUnlockTheType) {
  const qv7assets::MapFile map = flat_map(4, 4);
  World w(map);
  std::vector<UnitTypeDef> units = {gated_type(2 | 4, 7), gated_type(0, 5), gated_type(1, 3)};
  units[1].tech_level = 9;  // ungated types are left alone
  w.apply_stolen_tech_gate(units, 1);
  EXPECT_EQ(units[0].tech_level, 0);
  w.grant_stolen_tech(1, 2);
  w.apply_stolen_tech_gate(units, 1);
  EXPECT_EQ(units[0].tech_level, 0);  // only one of the two
  w.grant_stolen_tech(1, 4);
  w.apply_stolen_tech_gate(units, 1);
  EXPECT_EQ(units[0].tech_level, 7);
  EXPECT_EQ(units[1].tech_level, 9);
  EXPECT_EQ(units[2].tech_level, 0);
  // The gate works from the given house's bits on each call and can lock a type again: 7 goes back
  // to 0 for house 0, and house -1 counts as having no bits.
  w.apply_stolen_tech_gate(units, 0);  // another house has stolen nothing
  EXPECT_EQ(units[0].tech_level, 0);
  w.apply_stolen_tech_gate(units, -1);
  EXPECT_EQ(units[0].tech_level, 0);
  EXPECT_EQ(units[1].tech_level, 9);
}

TEST(GrantStolenTech, BitsOnlyGrowAndTheListGrowsWithZeros) {
  const qv7assets::MapFile map = flat_map(4, 4);
  World w(map);
  w.grant_stolen_tech(-1, 1);
  w.grant_stolen_tech(2, 0);
  EXPECT_TRUE(w.w5_.stolen_tech.empty());
  // Writing house 2 fills entries 0 and 1 with zeros, and the two grants are or-ed: 4 | 1 = 5. The
  // refused calls before this must not grow the list.
  w.grant_stolen_tech(2, 4);
  w.grant_stolen_tech(2, 1);
  EXPECT_EQ(w.w5_.stolen_tech, (std::vector<std::uint8_t>{0, 0, 5}));
  EXPECT_EQ(w.stolen_tech_bits(2), 5);
  EXPECT_EQ(w.stolen_tech_bits(7), 0);
}

TEST(RequiresStolenBits, ThreeFlagsOfTheUnitSection) {
  // Allied counts 1, Soviet 2 and Third 4, so [T] gives 4 | 2 = 6. An explicit no, an unreadable
  // value such as maybe and a missing section add nothing.
  const qv7assets::Ini ini = qv7assets::Ini::parse(
      "[A]\nRequiresStolenAlliedTech=yes\n"
      "[S]\nRequiresStolenSovietTech=true\nRequiresStolenAlliedTech=no\n"
      "[T]\nRequiresStolenThirdTech=1\nRequiresStolenSovietTech=Y\n"
      "[X]\nRequiresStolenAlliedTech=maybe\n");
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  EXPECT_EQ(requires_stolen_bits(rules, "A"), 1);
  EXPECT_EQ(requires_stolen_bits(rules, "S"), 2);
  EXPECT_EQ(requires_stolen_bits(rules, "T"), 6);
  EXPECT_EQ(requires_stolen_bits(rules, "X"), 0);
  EXPECT_EQ(requires_stolen_bits(rules, "missing"), 0);
}

}  // namespace
}  // namespace qv7engine
