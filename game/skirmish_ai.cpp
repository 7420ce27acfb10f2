/*
 * Builds a computer house's configuration from the difficulty alone and settles which country a
 * house plays. The country check falls back to one fixed country per side, using a comma-list
 * search that expects its item already upper-cased.
 */
#include "game/skirmish_ai.h"
#include "game/skirmish_config.h"
#include "assets/ini_text.h"

#include <cctype>
#include <cstddef>
#include <string_view>

namespace qv7engine {

namespace {



// Whether a comma list names the item, both compared upper-cased with blanks trimmed.
bool on_list(std::string_view list, const std::string& item) {
  constexpr std::string_view kSpace = " \t";
  while (true) {
    const std::size_t cut = list.find(',');
    std::string_view entry = list.substr(0, cut);
    const std::size_t first = entry.find_first_not_of(kSpace);
    // A blank entry is passed over, so in "A, ,B" the middle one matches nothing, not even an
    // empty item.
    if (first != std::string_view::npos) {
      entry = entry.substr(first, entry.find_last_not_of(kSpace) - first + 1);
      if (qv7assets::to_upper(entry) == item) return true;
    }
    if (cut == std::string_view::npos) return false;
    list.remove_prefix(cut + 1);
  }
}

}  // namespace

AiHouseConfig make_ai_config(const BuildingAssets&, const qv7assets::Rules&,
                             AiDifficulty difficulty, double, int, const std::string&) {
  AiHouseConfig config;
  config.difficulty = difficulty;
  return config;
}

namespace aiside {

std::string house_country(int side, const std::string& country, const qv7assets::Rules* rules) {
  const std::string fallback = side == kSovietSide ? "Russians" : "Americans";
  if (country.empty()) return fallback;
  if (rules == nullptr) return country;
  const std::string sides = rules->section_string("Sides", side == kSovietSide ? "Vuv" : "DIZ", "");
  // An empty list turns the check off instead of rejecting every country. Only the comparison is
  // upper-cased; an accepted country is returned in its own spelling.
  if (!sides.empty() && !on_list(sides, qv7assets::to_upper(country))) return fallback;
  return country;
}

}  // namespace aiside

}  // namespace qv7engine
