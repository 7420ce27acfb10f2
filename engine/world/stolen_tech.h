// Unit types that a house may build only after a spy stole a side's technology.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv7assets {
class Rules;
}

namespace qv7engine {

inline constexpr std::uint8_t kStolenAlliedTech = 1;
inline constexpr std::uint8_t kStolenSovietTech = 2;
inline constexpr std::uint8_t kStolenThirdTech = 4;

// The stolen-technology bits a unit type's rules section requires.
std::uint8_t requires_stolen_bits(const qv7assets::Rules& rules, std::string_view section);

}  // namespace qv7engine
