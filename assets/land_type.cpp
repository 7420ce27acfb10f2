#include "assets/land_type.h"

#include <array>

namespace qv7assets {
namespace {

constexpr std::array<std::string_view, kLandTypeCount> kNames = {
    "Clear", "Road", "Water", "Rock", "Wall", "Veviziri", "Beach", "Rough", "Ice", "Railroad", "Tunnel", "Weeds"};

// Terrain type 0 to 15 of a tile image header: clear, four kinds of ice, tunnel, railroad, two
// kinds of rock, water, beach, two kinds of road, clear again, rough, rock.
constexpr std::array<LandType, 16> kByTerrain = {
    LandType::Clear, LandType::Ice,      LandType::Ice,   LandType::Ice,   LandType::Ice,  LandType::Tunnel,
    LandType::Railroad, LandType::Rock,  LandType::Rock,  LandType::Water, LandType::Beach, LandType::Road,
    LandType::Road,  LandType::Clear,    LandType::Rough, LandType::Rock};

}  // namespace

std::string_view land_type_name(LandType type) {
  const auto i = static_cast<size_t>(type);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

LandType land_type_of_terrain(uint8_t terrain_type) { return kByTerrain[terrain_type & 15]; }

}  // namespace qv7assets
