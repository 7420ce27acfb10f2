// The map's houses become the World's: player first, each with its side, colour, country,
// alliance team, computer-player level and handicap for the difficulty, credits and passive
// flag; then the directed alliance views, the shroud and the fog.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_house_order.h"
#include "engine/world/house_colors.h"
#include "engine/world/world.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7engine {

namespace {

// Indexed by handicap group, 0 to 2, so the order here has to match the difficulty numbers.
constexpr const char* kCampaignHouseGroups[3] = {"Easy", "Normal", "Difficult"};

std::string campaign_houses_clean_upper(const std::string& value) {
  return qv7assets::to_upper(camp::trim_comment(value));
}

// Only the first character decides, after trimming and upper-casing: "yes", "True" and "1" are
// true, while "no" and an empty value are false.
bool campaign_houses_truth(const std::string& value) {
  const std::string v = campaign_houses_clean_upper(value);
  return !v.empty() && (v[0] == '1' || v[0] == 'T' || v[0] == 'Y');
}

// Any side other than the two named ones, an empty one included, gives 3. setup_houses uses 3 as
// the mark of a neutral house, so it affects teams and combat as well as the side itself.
int campaign_houses_side_code(const std::string& side) {
  if (side == "DIZ") return 0;
  if (side == "VUV") return 1;
  return 3;
}

// Whether house `a` names house `b` in its Allies list.
bool campaign_houses_lists(const qv7assets::Ini& map, const std::string& a, const std::string& b) {
  const std::string wanted = qv7assets::to_upper(b);
  // The added comma ends the last name like the others, so the loop needs no tail case: "A,B"
  // becomes "A,B," and yields A, then B.
  const std::string allies = map.get(a, "Allies", "") + ",";
  std::size_t at = 0;
  for (std::size_t comma = allies.find(',', at); comma != std::string::npos; comma = allies.find(',', at)) {
    if (campaign_houses_clean_upper(allies.substr(at, comma - at)) == wanted) return true;
    at = comma + 1;
  }
  return false;
}

// An empty value counts as 1.0.
double campaign_houses_factor(const qv7assets::Ini& rules, const char* group, const char* key) {
  const std::string v = camp::trim_comment(rules.get(group, key, ""));
  return v.empty() ? 1.0 : std::atof(v.c_str());
}

}  // namespace

// Fills every per-house table by the same index, the position in house_names_, with the player at
// 0. Teams must all be set before the alliance pass at the end, because that pass reads both
// houses' teams.
void CampaignRuntime::setup_houses() {
  static const qv7assets::Ini kNoRules;
  const qv7assets::Ini& rules = rules_ini_ ? *rules_ini_ : kNoRules;
  World& world = *world_;

  house_names_ = campaign_house_order(map_ini_, basic_.player);
  // The code below reads house_names_[0], so an empty order still gets one entry.
  if (house_names_.empty()) house_names_ = {basic_.player};

  // Follows the order of the map's own house list, unlike house_type_of_, which follows the
  // player-first order.
  listed_house_type_.clear();
  for (const auto& entry : map_ini_.section("Houses")) {
    const std::string name = camp::trim_comment(std::string(entry.second));
    listed_house_type_.push_back(trigger_data_.find_house_type(map_ini_.get(name, "Country", "")));
  }

  // Colour names take the positions after the eight built-in schemes.
  const qv7assets::Ini& colour_source = rules.section("Colors").empty() ? base_rules_ : rules;
  std::vector<std::string> colour_names;
  std::vector<Hsv> colours;
  for (const auto& entry : colour_source.section("Colors")) {
    int h = 0, s = 0, v = 0;
    // An entry without three numbers is left out of both lists, so a name and its colour keep the
    // same position.
    if (std::sscanf(camp::trim_comment(std::string(entry.second)).c_str(), "%d,%d,%d", &h, &s, &v) != 3) continue;
    colour_names.push_back(campaign_houses_clean_upper(std::string(entry.first)));
    colours.push_back(Hsv{h, s, v});
  }
  set_color_schemes(colours);

  const std::string& player = house_names_[0];
  const int level = std::clamp(launch_.difficulty, 0, 2);
  const std::string max_iq_text = camp::trim_comment(rules.get("IQ", "MaxIQLevels", "5"));
  const int max_iq = std::atoi(max_iq_text.c_str());
  house_type_of_.clear();
  for (std::size_t idx = 0; idx < house_names_.size(); ++idx) {
    const int i = static_cast<int>(idx);
    const std::string& name = house_names_[idx];
    const std::string country = camp::trim_comment(map_ini_.get(name, "Country", ""));
    house_type_of_.push_back(trigger_data_.find_house_type(country));

    std::string side = campaign_houses_clean_upper(map_ini_.get(country, "Side", ""));
    if (side.empty()) side = campaign_houses_clean_upper(base_rules_.get(country, "Side", ""));
    // Until a colour is found the house takes one of the eight built-in schemes by index, wrapping
    // round: house 9 gets scheme 1.
    HouseRec rec{campaign_houses_side_code(side), i & 7, country, -1, true, false};

    // The first non-empty value wins, from the house in the map down to the base rules. A name
    // that is not in the list still ends the search and leaves the built-in scheme; the third
    // listed name gives 8 + 2 = 10.
    for (const std::string& colour : {map_ini_.get(name, "Color", ""), map_ini_.get(country, "Color", ""),
                                      rules.get(country, "Color", ""), base_rules_.get(country, "Color", "")}) {
      const std::string c = camp::trim_comment(colour);
      if (c.empty()) continue;
      if (const int at = camp::index_of(colour_names, c); at >= 0) rec.color = 8 + at;
      break;
    }

    // The player naming a house is kept apart from mutual listing: one side's word is enough to
    // make a neutral house a bystander, but joining team 0 takes both.
    const bool player_lists = i != 0 && campaign_houses_lists(map_ini_, player, name);
    const bool mutual = i == 0 || (player_lists && campaign_houses_lists(map_ini_, name, player));
    const bool player_control = campaign_houses_truth(map_ini_.get(name, "PlayerControl", "no"));
    if (i == 0) {
      // Team 0 is the player's, 1 the opponents', and numbers from 100 belong to neutral houses,
      // one each so that none share a team: neutral house 4, listed by the player, gets 104.
      rec.team = rec.side != 3 ? 0 : 100;
      rec.combatant = rec.side != 3;
      player_side_ = rec.side;
    } else if (player_control) {
      rec.human = true;
      rec.team = 0;
    } else if (rec.side == 3 && player_lists) {
      rec.combatant = false;
      rec.team = 100 + i;
    } else {
      rec.team = mutual ? 0 : 1;
    }
    world.set_house(i, rec);

    const bool players_own = i == 0 || rec.human;
    if (players_own) {
      world.set_house_iq(i, 0);
    } else {
      const int q = map_ini_.get_int(name, "IQ", 0);
      // A level above the rules' maximum falls to 1 instead of being capped: with a maximum of 5,
      // 5 stays 5 and 6 becomes 1.
      world.set_house_iq(i, q <= max_iq ? q : 1);
    }

    // The computer players' groups run the opposite way to the player's.
    const int group = players_own ? level : 2 - level;
    // At level 0 the player's houses read "Easy" and the computer's read "Difficult"; at level 1
    // both read "Normal".
    const char* group_name = kCampaignHouseGroups[group];
    world.set_house_handicap(i, campaign_houses_factor(rules, group_name, "FirePower"),
                             campaign_houses_factor(rules, group_name, "ROF"));
    if (!players_own) {
      const std::string delay = camp::trim_comment(rules.get(group_name, "RepairDelay", ""));
      // The rules' value is scaled by 900 and cut to a whole number, so 0.5 gives 450 and a
      // missing value counts as 1.
      world.set_house_repair_delay(i, delay.empty() ? 900 : static_cast<int>(std::atof(delay.c_str()) * 900.0));
    }

    std::string passive_text = campaign_houses_clean_upper(map_ini_.get(country, "MultiplayPassive", ""));
    if (passive_text.empty()) passive_text = base_rules_.get(country, "MultiplayPassive", "no");
    const bool passive = campaign_houses_truth(passive_text);
    if (world.passive_houses_.size() < idx + 1) world.passive_houses_.resize(idx + 1, 0);
    world.passive_houses_[idx] = passive ? 1 : 0;

    // The map writes credits in hundreds: 50 means 5000.
    double credits = map_ini_.get_int(name, "Credits", 0) * 100.0;
    // Depends on the PlayerControl flag itself, so house 0 gets the change only if the map sets
    // it. Normal difficulty changes nothing, and a negative delta cannot take the credits below
    // zero.
    if (player_control && launch_.difficulty != 1) {
      const char* key = launch_.difficulty == 0 ? "CampaignMoneyDeltaEasy" : "CampaignMoneyDeltaHard";
      credits = std::max(0.0, credits + std::atof(camp::trim_comment(rules.get("General", key, "0")).c_str()));
    }
    // The player's credits are held in player_credits_ instead of the World's table, and the bonus
    // below is skipped.
    if (i == 0) {
      player_credits_ = credits;
      continue;
    }
    if (!passive) {
      // Picks the percentage at this house's group. With "10,20,30" and group 0, 5000 credits gain
      // 500 and become 5500; a list too short for the group adds nothing.
      const std::string bonuses = rules.get("General", "MultiplayerAICM", "") + ",";
      std::size_t at = 0;
      int percent = 0;
      for (int piece = 0; piece <= group; ++piece) {
        const std::size_t comma = bonuses.find(',', at);
        if (comma == std::string::npos) break;
        if (piece == group) percent = std::atoi(camp::trim_comment(bonuses.substr(at, comma - at)).c_str());
        at = comma + 1;
      }
      credits += std::trunc(std::trunc(credits) * percent * 0.01);
    }
    if (world.house_credits_.size() < idx + 1) world.house_credits_.resize(idx + 1, 0.0);
    world.house_credits_[idx] = credits;
  }

  const int houses = static_cast<int>(house_names_.size());
  for (int a = 0; a < houses; ++a) {
    for (int b = 0; b < houses; ++b) {
      if (a == b) continue;
      // Two fighting houses on team 0 see each other as allies whatever their lists say. Otherwise
      // the view from a to b rests on a's list alone, so it can differ from the view from b to a.
      const bool same_side = world.house_combatant(a) && world.house_combatant(b) && world.house_team(a) == 0 &&
                             world.house_team(b) == 0;
      world.set_ally_view(a, b,
                          same_side || campaign_houses_lists(map_ini_, house_names_[static_cast<std::size_t>(a)],
                                                             house_names_[static_cast<std::size_t>(b)]));
    }
  }
  world.enable_shroud(true);
  // The "Basic" section's setting wins, and "Map" is asked only when it is empty.
  std::string fog = campaign_houses_clean_upper(map_ini_.get("Basic", "FogOfWar", ""));
  if (fog.empty()) fog = map_ini_.get("Map", "FogOfWar", "no");
  world.fog_of_war_ = campaign_houses_truth(fog);

  // Sized last from the final house list, which also clears counts left from an earlier setup.
  destroyed_units_.assign(house_names_.size(), 0);
  destroyed_buildings_.assign(house_names_.size(), 0);
  last_built_.assign(house_names_.size(), LastBuilt{});
}

}  // namespace qv7engine
