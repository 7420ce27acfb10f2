// A house (player slot) and the result of a diplomacy step.
#pragma once

#include <cstdint>
#include <string>

namespace qv7engine {

struct HouseRec {
  std::int32_t side = 0;
  std::int32_t color = 0;
  std::string country;
  std::int32_t team = -1;  // -1: the house is its own team
  bool combatant = true;
  bool human = false;
  friend bool operator==(const HouseRec&, const HouseRec&) = default;
};

enum class AllyChange : std::int32_t {
  Nothing = 0,
  Allies = 1,        // one-sided
  Mutual = 2,        // both count each other as allies
  War = 3,           // one-sided alliance dropped
  MutualBroken = 4,  // mutual alliance broken on both sides
};

}  // namespace qv7engine
