#pragma once
// What a campaign mission lets the local player build: country, tech level and the allowed
// types. The scenario layer reads them from the mission; until it does, a mission plays the
// side's default country at tech level 10 with every type allowed.
#include <string>
#include <string_view>
#include <vector>

#include "assets/mix.h"

namespace qv7engine::camp {

struct PlayerRules {
  std::string country;
  int tech_level = 10;
  std::vector<std::string> allowed_types;  // upper-case ids; empty allows every type
};

// The rules of the campaign map `map` played on side `side` ("VUV" in any case: the second
// side). `data_dir` and `main_mix` are where the mission is read from.
PlayerRules campaign_player_rules(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                  const std::string& map, const std::string& side);

// Whether the rules let the player build `id` (compared upper-cased).
bool allowed_type(const PlayerRules& rules, std::string_view id);

}  // namespace qv7engine::camp
