// AI trigger conditions, filters, the weighted choice and weight learning.
#include "engine/ai/ai_trigger.h"

#include <algorithm>

#include "engine/ai/ai_base.h"
#include "engine/ai/aimd_text.h"
#include "engine/world/om.h"

namespace qv7engine {

namespace {

// The count of the condition's object in one of the two lists, or -1 when it cannot be read.
std::int64_t trigger_object_count(const AITriggerType& t, const std::vector<std::int32_t>& units,
                                  const std::vector<std::int32_t>& buildings) {
  const std::vector<std::int32_t>* list = t.object_kind == 1 ? &units : t.object_kind == 2 ? &buildings : nullptr;
  if (list == nullptr || t.object_type < 0 || static_cast<std::size_t>(t.object_type) >= list->size()) return -1;
  return (*list)[static_cast<std::size_t>(t.object_type)];
}

bool trigger_charge_reached(double charge, double threshold) {
  // A negative charge does not qualify. The comparison runs in single precision, so differences
  // too small for a float vanish: a charge of 0.99999999 rounds to 1 and reaches a threshold of 1.
  return charge >= 0 && 1.0f - static_cast<float>(threshold) >= 1.0f - static_cast<float>(charge);
}

bool trigger_team_full(std::int32_t type, const AimdData& aimd, const std::vector<TeamInstance>& teams) {
  // A type index outside the list counts as full, which bars a trigger whose first team is not
  // valid. Below, a negative max sets no limit and a max of 0 is full from the start.
  if (type < 0 || static_cast<std::size_t>(type) >= aimd.team_types.size()) return true;
  const std::int32_t max = aimd.team_types[static_cast<std::size_t>(type)].max;
  if (max < 0) return false;
  return std::count_if(teams.begin(), teams.end(), [&](const TeamInstance& x) { return x.type == type; }) >= max;
}

// An index outside the list is not off, so an empty list leaves all types on.
bool trigger_team_off(std::int32_t type, const std::vector<bool>& enabled) {
  return type >= 0 && static_cast<std::size_t>(type) < enabled.size() && !enabled[static_cast<std::size_t>(type)];
}

}  // namespace

// The three lists run parallel to the trigger types. Weights are copied so that learning changes
// this state and leaves aimd as loaded.
AiTriggerState make_trigger_state(const AimdData& aimd) {
  AiTriggerState s;
  for (const AITriggerType& t : aimd.ai_trigger_types) s.weights.push_back(t.weight);
  s.successes.assign(aimd.ai_trigger_types.size(), 0);
  s.outcomes.assign(aimd.ai_trigger_types.size(), 0);
  return s;
}

bool compare_count(std::int64_t count, const TriggerComparator& c) {
  switch (c.op) {
    case 0: return count < c.count;
    case 1: return count <= c.count;
    case 2: return count == c.count;
    case 3: return count >= c.count;
    case 4: return count > c.count;
    case 5: return count != c.count;
    default: return false;
  }
}

bool trigger_condition_true(const AITriggerType& t, const TriggerView& view) {
  std::int64_t count = -1;
  switch (t.condition) {
    case -1: return true;
    case 0: count = trigger_object_count(t, view.enemy_units, view.enemy_buildings); break;
    case 1: count = trigger_object_count(t, view.own_units, view.own_buildings); break;
    case 7: count = trigger_object_count(t, view.neutral_units, view.neutral_buildings); break;
    case 4: return compare_count(om::ftol(view.credits), t.comparator);
    case 5: return trigger_charge_reached(view.iron_curtain_charge, view.charge_threshold);
    case 6: return trigger_charge_reached(view.chronosphere_charge, view.charge_threshold);
    default: return false;
  }
  // The test for -1 must come first: an unreadable object would otherwise satisfy a condition such
  // as fewer than 1.
  return count >= 0 && compare_count(count, t.comparator);
}

bool trigger_filters_pass(const AITriggerType& t, const TriggerView& view) {
  if (t.blocked || !t.enabled || !t.usable) return false;
  // The flags are stored in reverse, so difficulty 0 reads flag 2. The range test before it keeps
  // the index within 0 to 2.
  if (view.difficulty < 0 || view.difficulty > 2 || !t.difficulty_flags[static_cast<std::size_t>(2 - view.difficulty)])
    return false;
  const std::string house = aimd_text::upper(t.owner);
  // An empty owner or <NONE> matches no house here, the opposite of house_matches for team types.
  if (house != "<ALL>" && (house.empty() || house == "<NONE>" || house != aimd_text::upper(view.house_name)))
    return false;
  if (t.side != 0 && t.side != view.side) return false;
  return view.tech_level >= t.tech_level;
}

bool trigger_eligible(const AITriggerType& t, const TriggerView& view) {
  return trigger_condition_true(t, view) && trigger_filters_pass(t, view);
}

// Gathers the eligible triggers, then spends one draw on a choice in proportion to their rounded
// weights. Without candidates nothing is drawn and the default choice is returned.
TriggerChoice select_trigger(const AimdData& aimd, const std::vector<double>& weights,
                             const std::vector<TeamInstance>& teams, const TriggerView& view,
                             std::uint32_t& seed) {
  struct Candidate {
    std::int32_t index;
    std::int32_t weight;
  };
  std::vector<Candidate> candidates;
  std::uint64_t sum = 0;
  bool forced = false;
  const std::size_t n = std::min(weights.size(), aimd.ai_trigger_types.size());
  for (std::size_t i = 0; i < n; ++i) {
    std::int32_t w = 0;
    // Weights are rounded before use, so one that rounds to zero or below drops out.
    if (!ai_round32(weights[i], w) || w <= 0) continue;
    const AITriggerType& t = aimd.ai_trigger_types[i];
    if (!trigger_condition_true(t, view) || !trigger_filters_pass(t, view)) continue;
    // The first team must be valid and have room; a negative second team means there is none and
    // is not tested.
    if (trigger_team_full(t.team1, aimd, teams) || (t.team2 >= 0 && trigger_team_full(t.team2, aimd, teams))) continue;
    if (trigger_team_off(t.team1, view.team_enabled) || trigger_team_off(t.team2, view.team_enabled)) continue;
    // The first trigger at the forced weight throws out the candidates gathered so far, and from
    // then on only others at that weight join. Their equal weights give them equal chances.
    if (w == ai_trigger_rules::kForcedWeight && !forced) {
      forced = true;
      candidates.clear();
      sum = 0;
    } else if (forced && w != ai_trigger_rules::kForcedWeight) {
      continue;
    }
    candidates.push_back({static_cast<std::int32_t>(i), w});
    sum += static_cast<std::uint64_t>(w);
  }
  if (candidates.empty() || sum == 0) return {};
  // k lies from 0 to sum - 1, and the first running total above it wins. With weights 30, 50 and
  // 20, k = 30 is not below the first total of 30, so the second trigger is taken at 80.
  const std::uint64_t k = ai_rand(seed) % sum;
  std::uint64_t running = 0;
  for (const Candidate& c : candidates) {
    running += static_cast<std::uint64_t>(c.weight);
    if (running > k) {
      const AITriggerType& t = aimd.ai_trigger_types[static_cast<std::size_t>(c.index)];
      return {c.index, t.team1, t.team2};
    }
  }
  return {};
}

void adjust_weight(AiTriggerState& state, const AimdData& aimd, std::int32_t trigger, bool success) {
  if (trigger < 0) return;
  const auto i = static_cast<std::size_t>(trigger);
  if (i >= state.weights.size() || i >= aimd.ai_trigger_types.size()) return;
  // Save-loaded states may carry shorter count lists; they grow with zeros.
  if (state.successes.size() <= i) state.successes.resize(i + 1, 0);
  if (state.outcomes.size() <= i) state.outcomes.resize(i + 1, 0);
  const double old = state.weights[i];
  const std::int32_t s = state.successes[i];
  const std::int32_t t = state.outcomes[i];
  // This works out as successes minus half the outcomes: 3 of 4 gives +1, 1 of 4 gives -1. A good
  // record enlarges only the success step and a poor one only the failure step. The cast keeps the
  // division from dropping the fraction.
  const double g = t > 0 ? (static_cast<double>(s) / t - 0.5) * t : 0;
  double step = 0;
  if (success)
    step = t > 0 ? ai_trigger_rules::kSuccessStep + std::max(g, 0.0) : ai_trigger_rules::kSuccessStep;
  else
    step = t > 0 ? std::min(g, 0.0) + ai_trigger_rules::kFailureStep : ai_trigger_rules::kFailureStep;
  const AITriggerType& type = aimd.ai_trigger_types[i];
  double w = old + step;
  if (w < type.min_weight) w = type.min_weight;
  // The upper bound is applied last, so it wins if the two bounds cross.
  if (w > type.max_weight) w = type.max_weight;
  state.weights[i] = w;
  // The counts grow only after the step is worked out, so an outcome first affects the adjustment
  // that follows it.
  if (success) ++state.successes[i];
  ++state.outcomes[i];
  ++state.adjustments;
  state.last_adjusted = trigger;
  state.last_success = success;
  state.weight_before = old;
  state.weight_after = w;
}

}  // namespace qv7engine
