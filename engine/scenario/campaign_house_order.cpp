/*
 * Collects the non-empty names of the map's house list into a local vector, looks for the player
 * there in at most two passes, and moves the match to the front. The map itself is only read.
 */
#include "engine/scenario/campaign_house_order.h"

#include <algorithm>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_text.h"

namespace qv7engine {

std::vector<std::string> campaign_house_order(const qv7assets::Ini& map, std::string_view player) {
  std::vector<std::string> houses;
  for (const qv7assets::IniEntry& entry : map.section("Houses")) {
    std::string name = campaign_text::strip(entry.second);
    if (!name.empty()) houses.push_back(std::move(name));
  }
  auto match = std::find_if(houses.begin(), houses.end(),
                            [&](const std::string& h) { return qv7assets::iequals(h, player); });
  if (match == houses.end()) {
    match = std::find_if(houses.begin(), houses.end(), [&](const std::string& h) {
      return qv7assets::iequals(campaign_text::strip(map.get(h, "Country")), player);
    });
  }
  // Rotating, unlike swapping, keeps the other houses in order: A, B, C, D with the player at C
  // becomes C, A, B, D. When neither pass finds the player, the map's order stands.
  if (match != houses.end()) std::rotate(houses.begin(), match, match + 1);
  return houses;
}

}  // namespace qv7engine
