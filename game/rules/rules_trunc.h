// A rules number truncated toward zero into an int32. A value beyond the int32 range is held at
// the nearest end rather than wrapped, so that a stray huge number in a rules file cannot turn
// into a negative count; a value no integer can hold (not a number) gives 0.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "assets/rules.h"
#include "engine/world/om.h"

namespace qv7engine {

inline std::int32_t rules_trunc_i32(double v) {
  constexpr double kMax = double(std::numeric_limits<std::int32_t>::max());
  constexpr double kMin = double(std::numeric_limits<std::int32_t>::min());
  if (v >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (v <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(om::ftol(v));
}

// A [General] or section key read as a number and held to the int32 range as above.
inline std::int32_t rules_general_i32(const qv7assets::Rules& r, std::string_view key,
                                      double fallback) {
  return rules_trunc_i32(r.general_double(key, fallback));
}

inline std::int32_t rules_section_i32(const qv7assets::Rules& r, std::string_view section,
                                      std::string_view key, double fallback) {
  return rules_trunc_i32(r.section_double(section, key, fallback));
}

}  // namespace qv7engine
