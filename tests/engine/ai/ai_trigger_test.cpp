/*
 * Checks how the computer player picks a trigger and learns from the result, with hand-built data
 * and no World. always makes a trigger that passes the filters for an ordinary house, data_with
 * puts such triggers beside two team types, and make_trigger_state supplies the weights that
 * select_trigger draws from and adjust_weight changes. The random seed is passed by reference and
 * moves on with a draw, so tests that need the old value draw on a copy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ai/ai_base.h"
#include "engine/ai/ai_trigger.h"

namespace {

using qv7engine::AimdData;
using qv7engine::AITriggerType;
using qv7engine::TeamInstance;
using qv7engine::TriggerChoice;
using qv7engine::TriggerView;

AITriggerType always(double weight, int team1 = 0) {
  AITriggerType t;
  t.team1 = team1;
  t.owner = "<all>";
  t.condition = -1;
  t.weight = weight;
  t.min_weight = 10;
  t.max_weight = 100;
  t.usable = true;
  t.difficulty_flags = {true, true, true};
  return t;
}

AimdData data_with(std::vector<AITriggerType> triggers) {
  AimdData d;
  qv7engine::TeamType tt;
  // A max of -1 does not count as a reached limit, whereas 0 does.
  tt.max = -1;
  d.team_types = {tt, tt};
  d.ai_trigger_types = std::move(triggers);
  return d;
}

std::vector<double> weights_of(const AimdData& d) { return qv7engine::make_trigger_state(d).weights; }

TEST(AiTrigger, StateStartsFromTheStartingWeights) {
  const AimdData d = data_with({always(30), always(70)});
  const auto s = qv7engine::make_trigger_state(d);
  EXPECT_EQ(s.weights, (std::vector<double>{30, 70}));
  EXPECT_EQ(s.rng, 0x2545F491u);
  EXPECT_EQ(s.last_fired, -1);
  EXPECT_EQ(s.outcomes, (std::vector<std::int32_t>{0, 0}));
}

TEST(AiTrigger, WeightedDrawByRemainder) {
  const AimdData d = data_with({always(30), always(70, 1)});
  // Find seeds whose next draw leaves remainders 29 and 30.
  auto seed_for = [](std::uint32_t remainder) {
    // ai_rand changes its argument, so the trial runs on a copy and the seed from before the draw
    // is returned. The modulus is the total weight, 30 + 70.
    for (std::uint32_t s = 1;; ++s) {
      std::uint32_t x = s;
      if (qv7engine::ai_rand(x) % 100 == remainder) return s;
    }
  };
  std::uint32_t s29 = seed_for(29);
  std::uint32_t s30 = seed_for(30);
  // Remainders 0 to 29 belong to the first trigger and 30 to 99 to the second, so 29 and 30 sit on
  // either side of the boundary.
  EXPECT_EQ(qv7engine::select_trigger(d, weights_of(d), {}, TriggerView{}, s29), (TriggerChoice{0, 0, -1}));
  EXPECT_EQ(qv7engine::select_trigger(d, weights_of(d), {}, TriggerView{}, s30), (TriggerChoice{1, 1, -1}));
}

TEST(AiTrigger, RoundingForcedWeightAndLimits) {
  std::uint32_t seed = 7;
  // 0.49 rounds to 0 and 0.5 to 1, so the second trigger holds the whole total and wins whatever
  // the seed.
  AimdData low = data_with({always(0.49), always(0.5)});
  EXPECT_EQ(qv7engine::select_trigger(low, weights_of(low), {}, TriggerView{}, seed).trigger, 1);

  AimdData forced = data_with({always(40), always(5000), always(60)});
  // By share alone, 100 of the 5100 remainders would go to the other two triggers; a weight of
  // 5000 wins regardless of the draw.
  for (std::uint32_t s = 1; s < 50; ++s) {
    std::uint32_t x = s;
    EXPECT_EQ(qv7engine::select_trigger(forced, weights_of(forced), {}, TriggerView{}, x).trigger, 1);
    EXPECT_NE(x, s);  // the draw still happens
  }

  // A learned weight rounds before the test: 4999.6 counts as the forcing 5000.
  AimdData near = data_with({always(40), always(4999.6), always(60)});
  for (std::uint32_t s = 1; s < 20; ++s) {
    std::uint32_t x = s;
    EXPECT_EQ(qv7engine::select_trigger(near, weights_of(near), {}, TriggerView{}, x).trigger, 1);
  }

  // With max 0 no trigger is eligible, and the unchanged seed shows that nothing is drawn in that
  // case.
  AimdData capped = data_with({always(50)});
  capped.team_types[0].max = 0;
  std::uint32_t before = seed;
  EXPECT_EQ(qv7engine::select_trigger(capped, weights_of(capped), {}, TriggerView{}, seed), TriggerChoice{});
  EXPECT_EQ(seed, before);
  capped.team_types[0].max = 1;
  TeamInstance one;
  one.type = 0;
  EXPECT_EQ(qv7engine::select_trigger(capped, weights_of(capped), {one}, TriggerView{}, seed), TriggerChoice{});
  TriggerView off;
  // No team is running in this call, so the cap of 1 is not reached and the disabled team type
  // alone empties the choice.
  off.team_enabled = {false};
  EXPECT_EQ(qv7engine::select_trigger(capped, weights_of(capped), {}, off, seed), TriggerChoice{});
}

TEST(AiTrigger, Filters) {
  AITriggerType t = always(50);
  TriggerView v;
  v.house_name = "Russians";
  v.difficulty = 0;  // a brutal house uses the third flag
  t.difficulty_flags = {true, true, false};
  EXPECT_FALSE(qv7engine::trigger_filters_pass(t, v));
  t.difficulty_flags = {false, false, true};
  EXPECT_TRUE(qv7engine::trigger_filters_pass(t, v));
  for (const char* house : {"<ALL>", "<aLl>", "russians"}) {
    t.owner = house;
    EXPECT_TRUE(qv7engine::trigger_filters_pass(t, v)) << house;
  }
  for (const char* house : {"<None>", "", "Americans"}) {
    t.owner = house;
    EXPECT_FALSE(qv7engine::trigger_filters_pass(t, v)) << house;
  }
  t.owner = "<all>";
  t.side = 2;
  v.side = 1;
  EXPECT_FALSE(qv7engine::trigger_filters_pass(t, v));
  v.side = 2;
  // The sides match now, so the refusal comes from the tech level: 11 is needed and the house has
  // 10.
  t.tech_level = 11;
  v.tech_level = 10;
  EXPECT_FALSE(qv7engine::trigger_filters_pass(t, v));
}

TEST(AiTrigger, Conditions) {
  AITriggerType t = always(50);
  TriggerView v;
  t.condition = 4;
  // The comparator holds a count and an operator, and operator 3 means at least. Credits of 4999.9
  // are not rounded up to 5000, unlike the weights in the draw.
  t.comparator = {5000, 3};
  v.credits = 5000.9;
  EXPECT_TRUE(qv7engine::trigger_condition_true(t, v));
  v.credits = 4999.9;
  EXPECT_FALSE(qv7engine::trigger_condition_true(t, v));

  t.condition = 5;
  v.charge_threshold = 0.7;
  v.iron_curtain_charge = 0.7;
  EXPECT_TRUE(qv7engine::trigger_condition_true(t, v));
  v.iron_curtain_charge = -1;
  EXPECT_FALSE(qv7engine::trigger_condition_true(t, v));

  t.condition = 1;
  t.object_kind = 1;
  t.object_type = 2;
  t.comparator = {2, 2};
  // own_units is indexed by object type. Type 2 has the two units asked for, while type 3 lies
  // past the end of the list and makes the condition false.
  v.own_units = {0, 0, 2};
  EXPECT_TRUE(qv7engine::trigger_condition_true(t, v));
  t.object_type = 3;
  EXPECT_FALSE(qv7engine::trigger_condition_true(t, v));
  t.object_type = 2;
  t.comparator.op = 6;
  EXPECT_FALSE(qv7engine::trigger_condition_true(t, v));
  t.condition = 8;
  EXPECT_FALSE(qv7engine::trigger_condition_true(t, v));
}

TEST(AiTrigger, WeightLearning) {
  AimdData d = data_with({always(50)});
  auto s = qv7engine::make_trigger_state(d);
  qv7engine::adjust_weight(s, d, 0, true);
  // With no earlier outcomes a success adds 20, from 50 to 70, and a failure lands on 10, which is
  // also min_weight.
  EXPECT_DOUBLE_EQ(s.weights[0], 70);
  s = qv7engine::make_trigger_state(d);
  qv7engine::adjust_weight(s, d, 0, false);
  EXPECT_DOUBLE_EQ(s.weights[0], 10);
  EXPECT_EQ(s.last_adjusted, 0);
  EXPECT_DOUBLE_EQ(s.weight_before, 50);

  // The higher maximum leaves room above 100. After three successes in four outcomes a success
  // adds 21, from 50 to 71, and the failure that follows takes 50, down to 21.
  d.ai_trigger_types[0].max_weight = 1000;
  s = qv7engine::make_trigger_state(d);
  s.successes = {3};
  s.outcomes = {4};
  qv7engine::adjust_weight(s, d, 0, true);
  EXPECT_DOUBLE_EQ(s.weights[0], 71);
  qv7engine::adjust_weight(s, d, 0, false);
  EXPECT_DOUBLE_EQ(s.weights[0], 21);
  EXPECT_EQ(s.outcomes[0], 6);
  EXPECT_EQ(s.adjustments, 2);

  const auto before = s;
  // Both indexes lie outside the single trigger. Comparing whole states shows that the counters
  // and last_adjusted stay as they were too.
  qv7engine::adjust_weight(s, d, 1, true);
  qv7engine::adjust_weight(s, d, -1, true);
  EXPECT_EQ(s, before);
}

}  // namespace
