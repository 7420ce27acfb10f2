/*
 * Works out a mission's player rules from the map and the base rules. The map's Basic section
 * names the player's house, whose section gives the tech level and country; the country then leads
 * to a side and, where needed, a parent country. The type names of both INIs are gathered into one
 * list, which allowed_type later searches.
 */
#include "game/campaign/camp_player_rules.h"

#include <algorithm>

#include "assets/ini_text.h"
#include "game/campaign/camp_files.h"

namespace qv7engine::camp {

PlayerRules campaign_player_rules(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                  const std::string& map, const std::string& side) {
  PlayerRules rules;
  rules.country = qv7assets::to_upper(side) == "VUV" ? "Russians" : "Americans";
  const qv7assets::Ini map_ini = load_map_ini(data_dir, map);
  const qv7assets::Ini rules_ini = load_qv7_rules_ini(data_dir, main_mix);
  const std::string player = trim_comment(map_ini.get("Basic", "Player"));
  rules.tech_level = map_ini.get_int(player, "TechLevel", 10);
  const std::string country = trim_comment(map_ini.get(player, "Country"));
  const std::vector<std::string> known = list_values(rules_ini, "Countries");
  std::string side_of = qv7assets::to_upper(trim_comment(map_ini.get(country, "Side")));
  // The map's own statement of the side wins; the base rules are asked only when the map has none.
  if (side_of.empty()) side_of = qv7assets::to_upper(trim_comment(rules_ini.get(country, "Side")));
  // Overrides the default taken from the side argument: side Vuv with a country whose Side is DIZ
  // gives Americans. Any other side leaves that default.
  if (side_of == "DIZ") rules.country = "Americans";
  if (side_of == "VUV") rules.country = "Russians";
  if (index_of(known, country) >= 0) {
    rules.country = country;
  } else {
    // A country of the map's own takes its parent's place when the parent plays the same side.
    const std::string parent = trim_comment(map_ini.get(country, "ParentCountry"));
    // A missing parent is never found, because list_values drops empty names. With no known side,
    // a known parent is accepted as it is.
    if (index_of(known, parent) >= 0 &&
        (side_of.empty() || qv7assets::to_upper(trim_comment(rules_ini.get(parent, "Side"))) == side_of)) {
      rules.country = parent;
    }
  }
  for (const char* list : {"InfantryTypes", "VehicleTypes", "AircraftTypes", "BuildingTypes"}) {
    for (const qv7assets::Ini* ini : {&rules_ini, &map_ini}) {
      // Names listed in both INIs appear twice, which does not change the result of a membership
      // test.
      for (const std::string& type : list_values(*ini, list)) rules.types.push_back(qv7assets::to_upper(type));
    }
  }
  return rules;
}

bool allowed_type(const PlayerRules& rules, std::string_view id) {
  if (rules.types.empty()) return true;
  const std::string want = qv7assets::to_upper(id);
  return std::find(rules.types.begin(), rules.types.end(), want) != rules.types.end();
}

}  // namespace qv7engine::camp
