// A rules number truncated toward zero into an int32. A value beyond the int32 range is held at
// the nearest end rather than wrapped, so that a stray huge number in a rules file cannot turn
// into a negative count; a value no integer can hold (not a number) gives 0.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/world/om.h"

namespace qv7engine {

inline std::int32_t rules_trunc_i32(double v) {
  constexpr double kMax = double(std::numeric_limits<std::int32_t>::max());
  constexpr double kMin = double(std::numeric_limits<std::int32_t>::min());
  if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (v <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(om::ftol(v));
}

}  // namespace qv7engine
