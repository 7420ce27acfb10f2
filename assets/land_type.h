// The kinds of ground a cell can be, as movement, building and the rules sections see them.
#pragma once

#include <cstdint>
#include <string_view>

namespace qv7assets {

// The numbers are fixed: grids and speed tables are indexed by them. The names are those of
// the rules sections that hold each type's speeds and buildability.
enum class LandType : uint8_t {
  Clear = 0,
  Road = 1,
  Water = 2,
  Rock = 3,
  Wall = 4,
  Veviziri = 5,
  Beach = 6,
  Rough = 7,
  Ice = 8,
  Railroad = 9,
  Tunnel = 10,
  Weeds = 11,
};

inline constexpr int kLandTypeCount = 12;

// "Clear", "Road", ... "Weeds"; empty for a value outside the enumeration.
std::string_view land_type_name(LandType type);

// The land type of a tile image's terrain type byte (its low four bits are used).
LandType land_type_of_terrain(uint8_t terrain_type);

}  // namespace qv7assets
