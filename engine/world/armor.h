// The fixed list of armour classes; warhead Verses lists are indexed by it.
#pragma once

#include <string_view>

namespace qv7engine {

inline constexpr int kArmorCount = 11;
inline constexpr std::string_view kArmorNames[kArmorCount] = {
    "none", "flak", "plate", "light", "medium", "heavy",
    "wood", "steel", "concrete", "special_1", "special_2",
};

// Index of the armour name, compared without regard to case; 0 for an unknown name.
int armor_index(std::string_view name);

}  // namespace qv7engine
