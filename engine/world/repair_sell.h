// The arithmetic of click repair and selling: step costs, refunds, survivors and the
// backwards build-up a sale plays. Pure functions; the World applies them.
#pragma once

#include <cstdint>

#include "engine/world/building.h"
#include "engine/world/world_records.h"

namespace qv7engine {

// Logic frames between repair steps for a rate in minutes; at least 1.
std::int32_t repair_interval_frames(double minutes);

bool repair_due(std::uint64_t frame, std::int32_t interval);

// What one step of `step` strength costs, when a full repair of `strength` costs `percent` of
// `cost`; at least 1.
std::int32_t repair_step_cost(std::int32_t cost, std::int32_t strength, std::int32_t step,
                              double percent);

// A fixed amount, when the type has one, beats the share of the cost.
std::int32_t sell_refund(std::int32_t cost, std::int32_t fixed, double percent, bool apply_percent,
                         double a, double b);

// 0 for a side that has no divisor.
std::int32_t survivor_divisor(const RepairSellRules& rules, int side);

// Between 1 and 5 for a crewed type with a divisor, else 0.
std::int32_t survivor_count(std::int32_t refund, std::int32_t divisor, bool crewed, bool halve);

bool can_be_click_repaired(const Building& b, const BuildingTypeDef& t);
bool can_be_sold(const Building& b, const BuildingTypeDef& t, bool refuse);

// The build-up frame a selling structure shows: the build-up played backwards over the sale.
std::int32_t mirrored_buildup_frame(const Building& b, std::int32_t frame_count);

}  // namespace qv7engine
