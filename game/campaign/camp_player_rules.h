#pragma once
// What a campaign mission lets the local player build: the country the player fields, the tech
// level and the type names that exist for the mission (the base game's four type lists and the
// map's own additions).
#include <string>
#include <string_view>
#include <vector>

#include "assets/mix.h"

namespace qv7engine::camp {

struct PlayerRules {
  std::string country = "Americans";
  int tech_level = 10;
  std::vector<std::string> types;  // upper-cased; empty lets every type through
};

// The rules of the campaign map `map` played on side `side` ("DIZ" or "Vuv"). Throws when the
// map is not in its archive.
PlayerRules campaign_player_rules(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                  const std::string& map, const std::string& side);

// Whether the rules let the player build `id` (compared upper-cased).
bool allowed_type(const PlayerRules& rules, std::string_view id);

}  // namespace qv7engine::camp
