// A computer player's base configuration from the rules and the building tables, and which
// buildings and units belong to a side and a country.
#include "game/rules/skirmish_ai.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/world/om.h"
#include "game/assets/building_roster.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {

namespace {

// The cast to unsigned char matters: toupper is undefined for the negative values a signed char
// can hold.
std::string ai_config_upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The items must already be upper-cased, as csv_tokens returns them. An empty country is on no
// list.
bool ai_config_listed(const std::vector<std::string>& items, const std::string& upper_country) {
  return !upper_country.empty() && std::find(items.begin(), items.end(), upper_country) != items.end();
}

// Usable means that the index is in range and the building's main sprite was found; a failed
// lookup's -1 is refused by the same test.
bool ai_config_usable(const BuildingAssets& assets, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < assets.art.size() &&
         assets.art[static_cast<std::size_t>(index)].has_main;
}

// Item 2 - d of a [General] comma list, by the C library's atoi; the fallback when it is missing.
std::int32_t ai_config_difficulty_value(const qv7assets::Rules& rules, const char* key, AiDifficulty d,
                                        std::int32_t fallback) {
  const std::vector<std::string> items = aiside::csv_tokens(rules.general_string(key, ""));
  // The difficulty counts from the end of a three-item list: with "30,20,10", d = 2 reads 30 and d
  // = 0 reads 10. A difficulty above 2 makes the position negative and gives the fallback. An item
  // that is present but not a number gives 0, not the fallback.
  const int at = 2 - d;
  if (at < 0 || static_cast<std::size_t>(at) >= items.size()) return fallback;
  return std::atoi(items[static_cast<std::size_t>(at)].c_str());
}

std::int32_t ai_config_trunc(double v) { return om::ftol32(v); }

// Accepts both a percentage and a fraction: 75 becomes 0.75 and 0.5 stays as it is. Exactly 1
// counts as the whole, not as one percent.
double ai_config_fraction(double v) { return v > 1 ? v / 100 : v; }

}  // namespace

namespace aiside {

std::vector<std::string> csv_tokens(std::string value) {
  if (const std::size_t cut = value.find(';'); cut != std::string::npos) value.resize(cut);
  std::vector<std::string> out;
  std::size_t start = 0;
  // The bound is inclusive so that the text after the last comma is handled as well. For "A,B" the
  // starts are 0 and 2, and the next, 4, exceeds the size 3 and ends the loop. After a trailing
  // comma the last item is empty and is dropped.
  while (start <= value.size()) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    std::string item = value.substr(start, comma - start);
    const std::size_t first = item.find_first_not_of(" \t\r\n");
    if (first != std::string::npos) {
      item = item.substr(first, item.find_last_not_of(" \t\r\n") - first + 1);
      out.push_back(ai_config_upper(std::move(item)));
    }
    start = comma + 1;
  }
  return out;
}

// The comparison ignores case, but the country is returned in the spelling it was given, so
// callers that compare it must upper-case it themselves.
std::string house_country(int side, const std::string& country, const qv7assets::Rules* rules) {
  const std::string fallback = side == kSovietSide ? "Russians" : "Americans";
  if (country.empty()) return fallback;
  if (rules == nullptr) return country;
  const std::vector<std::string> list = csv_tokens(rules->section_string("Sides", side == kSovietSide ? "Vuv" : "DIZ", ""));
  if (list.empty()) return country;
  return ai_config_listed(list, ai_config_upper(country)) ? country : fallback;
}

bool owned_by(const qv7assets::Rules& rules, const std::string& type, int side, const std::string& country) {
  // Only the first item counts, and it must equal the side's number, 1 for the Soviet side and 0
  // for any other. A type without the key is not restricted by side.
  const std::vector<std::string> planning = csv_tokens(rules.section_string(type, "AIBasePlanningSide", ""));
  if (!planning.empty()) {
    const int n = std::atoi(planning[0].c_str());
    if (n != (side == kSovietSide ? 1 : 0)) return false;
  }
  const std::string c = ai_config_upper(country);
  // An absent or empty list admits every country; a filled one must name this country. Both lists
  // have to agree, so being an owner is not enough when RequiredHouses names others.
  for (const char* key : {"Owner", "RequiredHouses"}) {
    const std::vector<std::string> list = csv_tokens(rules.section_string(type, key, ""));
    if (!list.empty() && !ai_config_listed(list, c)) return false;
  }
  return !ai_config_listed(csv_tokens(rules.section_string(type, "ForbiddenHouses", "")), c);
}

std::int32_t pick_from_list(const qv7assets::Rules& rules, const char* key, int side, const std::string& country,
                            const BuildingAssets& assets) {
  for (const std::string& item : csv_tokens(rules.section_string("AI", key, ""))) {
    // Items the country may not own are passed over, but the first owned one settles the result.
    // In a list A, B, C where A is not owned and B is owned but has no sprite, the answer is -1
    // and C is not tried.
    if (!owned_by(rules, item, side, country)) continue;
    const int index = roster_index(assets, item);
    return ai_config_usable(assets, index) ? index : -1;
  }
  return -1;
}

}  // namespace aiside

AiHouseConfig make_ai_config(const BuildingAssets& assets, const qv7assets::Rules& rules,
                             AiDifficulty difficulty, double credits, int side,
                             const std::string& country) {
  const bool soviet = side == kSovietSide;
  const AiDifficulty d = difficulty;
  AiHouseConfig cfg;
  cfg.difficulty = d;
  cfg.building_types = assets.types;
  // One duration per art entry, in the same order as the building types copied above.
  for (const BuildingArt& art : assets.art) cfg.buildup_durations.push_back(art.buildup_seconds);
  cfg.prerequisite_groups = assets.prereq_groups;

  AiCatalog& cat = cfg.catalog;
  auto pick = [&](const char* key) { return aiside::pick_from_list(rules, key, side, country, assets); };
  cat.const_yard = pick("BuildConst");
  cat.power_plant = pick("BuildPower");
  cat.refinery = pick("BuildRefinery");
  cat.barracks = pick("BuildBarracks");
  cat.war_factory = pick("BuildWeapons");
  cat.radar = pick("BuildRadar");
  // The side is chosen by the key alone, so these items are not checked against the country's
  // ownership lists as the picked buildings are; those without a sprite are left out.
  for (const std::string& item :
       aiside::csv_tokens(rules.section_string("AI", soviet ? "SovietBaseDefenses" : "AlliedBaseDefenses", ""))) {
    const int index = roster_index(assets, item);
    if (ai_config_usable(assets, index)) cat.base_defenses.push_back(index);
  }
  cat.concrete_wall = pick("ConcreteWalls");
  cat.tech_center = pick("BuildTech");
  // Runs after the picks because it compares against the tech center and radar chosen there: a
  // building already serving as one of them is not listed again as a superweapon building. The
  // rest need a SuperWeapon= value, AIBuildThis, ownership by the country and a sprite.
  for (std::size_t i = 0; i < assets.types.size(); ++i) {
    const std::string& name = assets.types[i].name;
    const int index = static_cast<int>(i);
    if (rules.section_string(name, "SuperWeapon", "").empty() || !rules.section_flag(name, "AIBuildThis", false))
      continue;
    if (!aiside::owned_by(rules, name, side, country) || !ai_config_usable(assets, index)) continue;
    if (index != cat.tech_center && index != cat.radar) cat.superweapon_buildings.push_back(index);
  }

  AiRules& r = cfg.rules;
  // Most fallbacks passed below are the AiRules defaults themselves, so an absent key leaves its
  // field unchanged.
  auto ai = [&](const char* key, double fallback) { return rules.section_double("AI", key, fallback); };
  r.power_surplus = ai("PowerSurplus", r.power_surplus);
  // The default is written as a percentage and becomes 0.75, the same as a rules file saying 75 or
  // 0.75.
  r.power_emergency = ai_config_fraction(ai("PowerEmergency", 75));
  r.base_size_add = ai_config_trunc(ai("BaseSizeAdd", r.base_size_add));
  r.base_spacing = ai_config_trunc(ai("AIBaseSpacing", r.base_spacing));
  r.refinery_ratio = ai("RefineryRatio", r.refinery_ratio);
  r.refinery_limit = ai_config_trunc(ai("RefineryLimit", r.refinery_limit));
  r.war_ratio = ai("WarRatio", r.war_ratio);
  r.war_limit = ai_config_trunc(ai("WarLimit", r.war_limit));
  r.defense_ratio = ai("DefenseRatio", r.defense_ratio);
  r.defense_limit = ai_config_trunc(ai("DefenseLimit", r.defense_limit));
  r.credit_reserve = ai("CreditReserve", r.credit_reserve);
  auto value = [&](const char* key, std::int32_t fallback) { return ai_config_difficulty_value(rules, key, d, fallback); };
  r.sw_value_con_yard = value("AIIonCannonConYardValue", r.sw_value_con_yard);
  r.sw_value_war_factory = value("AIIonCannonWarFactoryValue", r.sw_value_war_factory);
  r.sw_value_power = value("AIIonCannonPowerValue", r.sw_value_power);
  r.sw_value_tech_center = value("AIIonCannonTechCenterValue", r.sw_value_tech_center);
  r.sw_value_base_defense = value("AIIonCannonBaseDefenseValue", r.sw_value_base_defense);
  r.sw_value_harvester = value("AIIonCannonHarvesterValue", r.sw_value_harvester);
  r.sw_value_engineer = value("AIIonCannonEngineerValue", r.sw_value_engineer);
  r.sw_value_thief = value("AIIonCannonThiefValue", r.sw_value_thief);
  r.sw_value_mcv = value("AIIonCannonMCVValue", r.sw_value_mcv);
  r.sw_value_apc = value("AIIonCannonAPCValue", r.sw_value_apc);
  r.minor_super_ready = rules.general_double("AIMinorSuperReadyPercent", r.minor_super_ready);
  r.condition_red = ai_config_fraction(rules.section_double("AudioVisual", "ConditionRed", r.condition_red));

  constexpr std::array<const char*, 3> kGroups = {"Easy", "Normal", "Difficult"};
  std::array<DifficultyGroupRaw, 3> groups{};
  // All three groups are read whatever the difficulty, since difficulty_mods takes the whole set
  // together with d. The index ties each section name to its row in the default tables, so their
  // orders must match.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    DifficultyGroupRaw& g = groups[i];
    g.cost = rules.section_double(kGroups[i], "Cost", kDifficultyCost[i]);
    g.build_delay = rules.section_double(kGroups[i], "BuildDelay", kDifficultyBuildDelayMin[i]);
    g.firepower = rules.section_double(kGroups[i], "FirePower", 1.0);
    g.rof = rules.section_double(kGroups[i], "ROF", 1.0);
    g.repair_delay = rules.section_double(kGroups[i], "RepairDelay", kDifficultyRepairDelayMin[i]);
    g.build_slowdown = kDifficultyBuildSlowdown[i];
  }
  cfg.mods = difficulty_mods(d, groups);
  if (d >= 0 && d <= 2) {
    // -1 marks a missing list, so the target that difficulty_mods set stays. A listed 0 is a real
    // value and replaces it. The mods must be assigned before this, or they would overwrite the
    // count.
    const std::int32_t count = value(soviet ? "SovietBaseDefenseCounts" : "AlliedBaseDefenseCounts", -1);
    if (count >= 0) cfg.mods.defense_target = count;
  }
  cfg.build_speed = rules.general_double("BuildSpeed", 0.7);
  cfg.low_power_penalty = rules.general_double("LowPowerPenaltyModifier", 1.0);
  // The plain starting amount; make_ai_slot_config adds the difficulty bonus on top of it.
  cfg.start_credits = credits;
  return cfg;
}

}  // namespace qv7engine
