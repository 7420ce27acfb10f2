/*
 * Computes whole frames, credits and survivor counts from rule values and building records,
 * changing none of them. Floating-point results pass through trunc_i32, and callers choose their
 * own fallback when it fails: 1 for repair intervals and step costs, 0 for refunds and for the
 * elapsed build-up frames.
 */
#include "engine/world/repair_sell.h"

#include <algorithm>

#include "engine/world/om.h"

namespace qv7engine {
namespace {

// Truncation toward zero into 32 bits; false when the value does not fit (or is not a number).
bool trunc_i32(double v, std::int32_t& out) {
  // The negated test also rejects NaN, which fails both comparisons. The lower bound admits
  // fractions such as -2147483648.5, which still truncate into range. On failure out keeps its old
  // value.
  if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
  out = static_cast<std::int32_t>(om::ftol(v));
  return true;
}

}  // namespace

std::int32_t repair_interval_frames(double minutes) {
  std::int32_t frames = 0;
  // A minute counts as 900 frames, so 0.001 minutes gives 0.9, truncates to 0 and is raised to 1;
  // repair_due would never fire on 0.
  if (!trunc_i32(minutes * 900.0, frames)) return 1;
  return std::max(frames, 1);
}

bool repair_due(std::uint64_t frame, std::int32_t interval) {
  return interval > 0 && frame % static_cast<std::uint64_t>(interval) == 0;
}

std::int32_t repair_step_cost(std::int32_t cost, std::int32_t strength, std::int32_t step,
                              double percent) {
  // A whole repair costs the percent of the cost, spread evenly over its steps.
  std::int64_t per_step = cost;
  if (step != 0) {
    // Strength 100 in steps of 8 counts as 12 steps, so a cost of 1000 gives 83 per step, and a
    // percent of 0.15 makes that 12. When step exceeds strength the count is 0 and the division is
    // skipped, leaving the whole cost.
    const std::int64_t steps = static_cast<std::int64_t>(strength) / step;
    if (steps != 0) per_step /= steps;
  }
  std::int32_t out = 0;
  if (!trunc_i32(percent * static_cast<double>(per_step), out)) return 1;
  return std::max(out, 1);
}

std::int32_t sell_refund(std::int32_t cost, std::int32_t fixed, double percent, bool apply_percent,
                         double a, double b) {
  std::int32_t out = 0;
  // A fixed amount is scaled by a alone; cost, b and percent play no part.
  if (fixed != 0) return trunc_i32(static_cast<double>(fixed) * a, out) ? out : 0;
  if (!trunc_i32(static_cast<double>(cost) * b * a, out)) return 0;
  if (!apply_percent) return out;
  // The percent applies to an already truncated amount. Cost 5 with b 0.5 and a 1 gives 2, and a
  // percent of 0.9 then gives 1, where a single truncation would give 2.
  return trunc_i32(percent * static_cast<double>(out), out) ? out : 0;
}

std::int32_t survivor_divisor(const RepairSellRules& rules, int side) {
  switch (side) {
    case 0: return rules.allied_survivor_divisor;
    case 1: return rules.soviet_survivor_divisor;
    case 2: return rules.third_survivor_divisor;
    default: return 0;
  }
}

std::int32_t survivor_count(std::int32_t refund, std::int32_t divisor, bool crewed, bool halve) {
  if (divisor == 0 || !crewed) return 0;
  // Doubling in 64 bits keeps a large divisor from overflowing. A refund of 1200 with divisor 500
  // gives 2 survivors, or 1 when halved.
  const std::int64_t d = halve ? std::int64_t{divisor} * 2 : std::int64_t{divisor};
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(refund / d, 1, 5));
}

bool can_be_click_repaired(const Building& b, const BuildingTypeDef& t) {
  return b.alive && b.state == kBuildingComplete && b.strength > 0 && t.click_repairable &&
         b.strength < b.max_strength;
}

bool can_be_sold(const Building& b, const BuildingTypeDef& t, bool refuse) {
  return b.alive && b.state == kBuildingComplete && !t.unsellable && !refuse && !b.selling;
}

std::int32_t mirrored_buildup_frame(const Building& b, std::int32_t frame_count) {
  if (frame_count <= 1 || !(b.buildup_duration > 0)) return 0;
  // The sprite's second half holds the shadows, so only the first half plays.
  const std::int32_t half = frame_count / 2;
  const std::int32_t last = half - 1;
  std::int32_t k = 0;
  // With 20 frames and a duration of 20, half is 10 and each frame lasts 2; an elapsed 8 gives k =
  // 4 and shows frame 5. Past the end k is held at last, so frame 0 stays. The early return keeps
  // half and the duration above zero for these divisions.
  if (!trunc_i32(b.sell_elapsed / (b.buildup_duration / half), k) || k < 0) k = 0;
  return last - std::min(k, last);
}

}  // namespace qv7engine
