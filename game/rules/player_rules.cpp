/*
 * Reads flags and name lists from the rules and answers questions about countries, sides and
 * flying units from them. Lists come out upper-cased and rp_has upper-cases the name it seeks, so
 * country checks ignore case. A country's side is taken from its Side key, with its place in the
 * lobby list as the fallback.
 */
#include "game/rules/player_rules.h"

#include <algorithm>

#include "assets/ini_text.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

bool white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result points into the caller's text and is valid only as long as that text lives.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && white(s.front())) s.remove_prefix(1);
  while (!s.empty() && white(s.back())) s.remove_suffix(1);
  return s;
}

// Both tags are compared with an upper-cased Side value, so they must stay upper-case.
constexpr std::string_view kSovietTag = "VUV";
constexpr std::string_view kAlliedTag = "DIZ";
// Lobby places from here on are the Soviet side's.
constexpr std::size_t kFirstSovietPlace = 5;

}  // namespace

bool rp_flag(const qv7assets::Rules& rules, std::string_view section, std::string_view key) {
  const std::string v = rules.section_string(section, key, "");
  // Only the first character decides: "yes", "True" and "1" are true, "no", "0" and an empty value
  // false.
  return !v.empty() && std::string_view("1TYty").find(v.front()) != std::string_view::npos;
}

std::vector<std::string> rp_list(const qv7assets::Rules& rules, std::string_view section,
                                 std::string_view key) {
  const std::string value = rules.section_string(section, key, "");
  std::vector<std::string> out;
  // This view refers to value, which therefore has to outlive the loop.
  std::string_view rest = value;
  while (true) {
    const std::size_t cut = rest.find(',');
    const std::string_view item = trimmed(rest.substr(0, cut));
    // Blank items are dropped: "a, ,b" gives "A" and "B".
    if (!item.empty()) out.push_back(pres_upper(std::string(item)));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return out;
}

// Only the name is upper-cased, so the list must be upper-case already, as rp_list returns it.
bool rp_has(const std::vector<std::string>& list, std::string_view name) {
  const std::string upper = pres_upper(std::string(name));
  return std::find(list.begin(), list.end(), upper) != list.end();
}

// An empty Owner or RequiredHouses list sets no limit. ForbiddenHouses refuses a country even when
// both other lists name it.
bool rp_country_allows(const qv7assets::Rules& rules, std::string_view type_id,
                       std::string_view country) {
  const std::vector<std::string> owners = rp_list(rules, type_id, "Owner");
  if (!owners.empty() && !rp_has(owners, country)) return false;
  const std::vector<std::string> required = rp_list(rules, type_id, "RequiredHouses");
  if (!required.empty() && !rp_has(required, country)) return false;
  return !rp_has(rp_list(rules, type_id, "ForbiddenHouses"), country);
}

const std::vector<std::string>& gf_lobby_countries() {
  // The order carries meaning: gf_side_of_country splits the list by position, so a country added
  // or moved before place 5 shifts the sides.
  static const std::vector<std::string> kCountries = {
      "Americans", "Alliance", "French", "Germans",      "British",
      "Africans",  "Arabs",    "Confederation", "Russians"};
  return kCountries;
}

std::string rp_player_country(const qv7assets::Rules& rules, const SkirmishSlot& slot) {
  const std::string_view tag = slot.side == 1 ? kSovietTag : kAlliedTag;
  // The slot's country is kept only if its Side agrees with the slot's side; otherwise the side's
  // default country stands in.
  if (!slot.country.empty() && pres_upper(rules.section_string(slot.country, "Side", "")) == tag)
    return slot.country;
  return slot.side == 1 ? "Russians" : "Americans";
}

World::Side gf_side_of_country(const qv7assets::Rules& rules, std::string_view country) {
  const std::string side = pres_upper(rules.section_string(country, "Side", ""));
  if (side == kSovietTag) return 1;
  if (side == kAlliedTag) return 0;
  const std::vector<std::string>& lobby = gf_lobby_countries();
  const auto at = std::find(lobby.begin(), lobby.end(), country);
  // British, at place 4, gives 0 and Africans, at place 5, gives 1. This search is case-sensitive,
  // and a country not in the list gives 0.
  return at != lobby.end() && std::size_t(at - lobby.begin()) >= kFirstSovietPlace ? 1 : 0;
}

namespace {

// The locomotor class ids are compared by their first group, as the locomotion does.
constexpr std::string_view kRocketLocomotorId = "{B7B49766";
constexpr int kFlyLocoKind = 6;

}  // namespace

bool rp_unit_flies(const qv7assets::Rules& rules, std::string_view type, const UnitCombat& combat) {
  // The unit's resolved data can settle the answer before the Locomotor text is read.
  if (combat.loco.kind == kFlyLocoKind || combat.an_type.missile_spawn) return true;
  std::string loco = rules.section_string(type, "Locomotor", "");
  const std::size_t start = loco.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  // Cutting the text to the length of the first group leaves the rest of the class id out of the
  // comparison.
  loco = loco.substr(start, kRocketLocomotorId.size());
  for (char& c : loco) c = qv7assets::ascii_upper(c);
  return loco == kRocketLocomotorId;
}

}  // namespace qv7engine
