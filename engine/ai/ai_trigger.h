// The AI trigger decisions: whether a trigger's condition and filters hold for a house, the
// weighted draw of one trigger, and the learning rule that moves a trigger's weight by the
// outcome of its teams. Pure apart from the trigger state and random state handed to them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ai/ai_team.h"
#include "engine/ai/aimd.h"

namespace qv7engine {

// The per-house trigger state, saved with the house record in this member order.
struct AiTriggerState {
  std::vector<double> weights;          // per trigger type
  std::vector<std::int32_t> successes;  // per trigger type
  std::vector<std::int32_t> outcomes;   // per trigger type
  std::uint32_t rng = 0x2545F491u;
  std::int32_t fired = 0;
  std::int32_t last_fired = -1;
  std::int32_t adjustments = 0;
  std::int32_t last_adjusted = -1;
  bool last_success = false;
  double weight_before = 0;
  double weight_after = 0;
  friend bool operator==(const AiTriggerState&, const AiTriggerState&) = default;
};

// What a trigger choice sees of the match for one house.
struct TriggerView {
  std::vector<std::int32_t> own_units;  // by roster unit type
  std::vector<std::int32_t> own_buildings;
  std::vector<std::int32_t> enemy_units;
  std::vector<std::int32_t> enemy_buildings;
  std::vector<std::int32_t> neutral_units;  // empty without a neutral house
  std::vector<std::int32_t> neutral_buildings;
  double credits = 0;
  std::int32_t difficulty = 0;  // 2 minus the configured difficulty
  std::string house_name;
  std::int32_t side = 0;
  std::int32_t tech_level = 0;
  std::vector<bool> team_enabled;  // per team type
  double iron_curtain_charge = -1;
  double chronosphere_charge = -1;
  double charge_threshold = 0;
};

struct TriggerChoice {
  std::int32_t trigger = -1;
  std::int32_t team1 = -1;
  std::int32_t team2 = -1;
  friend bool operator==(const TriggerChoice&, const TriggerChoice&) = default;
};

namespace ai_trigger_rules {
// A weight of exactly this much wins over every other.
inline constexpr std::int32_t kForcedWeight = 5000;
inline constexpr double kSuccessStep = 20;
inline constexpr double kFailureStep = -50;
}  // namespace ai_trigger_rules

AiTriggerState make_trigger_state(const AimdData& aimd);

bool compare_count(std::int64_t count, const TriggerComparator& c);
bool trigger_condition_true(const AITriggerType& t, const TriggerView& view);
bool trigger_filters_pass(const AITriggerType& t, const TriggerView& view);
bool trigger_eligible(const AITriggerType& t, const TriggerView& view);

// One trigger by weighted draw (one draw when there is a candidate, none otherwise).
TriggerChoice select_trigger(const AimdData& aimd, const std::vector<double>& weights,
                             const std::vector<TeamInstance>& teams, const TriggerView& view,
                             std::uint32_t& seed);

void adjust_weight(AiTriggerState& state, const AimdData& aimd, std::int32_t trigger, bool success);

}  // namespace qv7engine
