/*
 * Picks the player's country from the side name alone and leaves tech level and type list at their
 * defaults, so the rules made here let allowed_type accept every id.
 */
#include "game/camp_player_rules.h"

#include <algorithm>

#include "assets/ini_text.h"

namespace qv7engine::camp {

namespace {

std::string camp_rules_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = qv7assets::ascii_upper(c);
  return out;
}

}  // namespace

PlayerRules campaign_player_rules(const std::string&, const qv7assets::MixFile&, const std::string&,
                                  const std::string& side) {
  PlayerRules rules;
  rules.country = camp_rules_upper(side) == "VUV" ? "Russians" : "Americans";
  return rules;
}

bool allowed_type(const PlayerRules& rules, std::string_view id) {
  if (rules.allowed_types.empty()) return true;
  // Only the asked id is upper-cased; list entries must already be upper-case or they never match.
  const std::string want = camp_rules_upper(id);
  return std::find(rules.allowed_types.begin(), rules.allowed_types.end(), want) != rules.allowed_types.end();
}

}  // namespace qv7engine::camp
