// The set-up of one match: map, houses and options. Built complete before the match starts
// (by the set-up page, the lobby, a network game's start data or the campaign start) and
// handed by constant reference to the World builders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/ai_house_config.h"

namespace qv7engine {

// The side number of the Soviet side in `SkirmishSlot::side` and the World's house sides.
inline constexpr int kSovietSide = 1;

// One house of a match; house i of the World is slot i.
struct SkirmishSlot {
  std::int32_t side = 0;  // 1 is the Soviet side, any other value is not
  std::int32_t color = 0;
  std::string country;  // empty lets the World builder choose from the side
  std::int32_t team = -1;  // -1: no team
  bool combatant = true;  // an inactive slot is still a house, but not a combatant
  bool computer = false;
  AiDifficulty difficulty = 1;
  friend bool operator==(const SkirmishSlot&, const SkirmishSlot&) = default;
};

struct SkirmishConfig {
  std::string map_name = "mapsmd03";
  std::string map_file;  // an entry of the multiplayer map archive; empty: the built-in map
  bool use_map_file = false;  // set exactly when map_file is not empty
  std::vector<SkirmishSlot> slots;
  double credits = 10000.0;
  std::int32_t unit_count = 10;
  std::int32_t tech_level = 10;
  bool shroud = true;
  bool crates = false;
  bool superweapons = true;
  bool short_game = true;
  std::int32_t game_speed = -1;  // 0 to 6; -1: the player's own setting
  std::uint32_t session_seed = 0;  // 0 selects the fixed default seeds
  std::int32_t mcv_repacks = -1;  // -1 keeps the rules' value, 0 off, anything else on
  std::string mode_rules_file;  // game-mode rules laid over the rules; empty for none
  bool build_off_ally = false;
  std::int32_t game_mode = 0;  // 0 or less for none
  std::string campaign_map;  // not empty: a campaign mission
  std::string campaign_side;
  std::int32_t campaign_difficulty = 1;
  friend bool operator==(const SkirmishConfig&, const SkirmishConfig&) = default;
};

}  // namespace qv7engine
