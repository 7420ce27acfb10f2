// The rules a skirmish set-up reads, from the written game folder: the countries and their
// sides, the construction vehicle each country starts with, the yards they deploy into and pack
// back from, and the units a start force is drawn from.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "game/assets/game_data_access.h"
#include "game/rules/unit_resolve.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/name_case.h"
#include "tests/gamedata/roster.h"

namespace match_setup_rules_test {

using namespace qv7gamedata;

// A comma list as the start-force rules split it: the text before any ';', each piece trimmed
// and upper-cased, empty pieces dropped.
std::vector<std::string> tokens(std::string_view text) {
  text = text.substr(0, text.find(';'));
  std::vector<std::string> out;
  while (true) {
    const size_t cut = text.find(',');
    std::string piece(text.substr(0, cut));
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    piece.erase(piece.begin(), std::find_if_not(piece.begin(), piece.end(), blank));
    piece.erase(std::find_if_not(piece.rbegin(), piece.rend(), blank).base(), piece.end());
    if (!piece.empty()) out.push_back(upper(piece));
    if (cut == std::string_view::npos) return out;
    text.remove_prefix(cut + 1);
  }
}

bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

class MatchSetupRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qv7fixtures::ScratchDir dir;
    write_game_folder(dir.path());
    ini_ = new qv7assets::Ini(qv7engine::load_ini_from_qv7md(dir.path(), "rulesmd.ini"));
    rules_ = new qv7assets::Rules(qv7assets::Rules::load(*ini_));
  }
  static void TearDownTestSuite() {
    delete rules_;
    delete ini_;
  }

  // The first BaseUnit= type whose Owner= lists the country, or empty.
  static std::string mcv_of(std::string_view country) {
    const std::string c = upper(country);
    for (const std::string& t : tokens(rules_->general_string("BaseUnit", "AMCV,SMCV")))
      if (contains(tokens(rules_->section_string(t, "Owner", "")), c)) return t;
    return {};
  }

  static qv7assets::Ini* ini_;
  static qv7assets::Rules* rules_;
};
qv7assets::Ini* MatchSetupRules::ini_ = nullptr;
qv7assets::Rules* MatchSetupRules::rules_ = nullptr;

// Every lobby country is listed with its side, and the match's default pair plays one each.
TEST_F(MatchSetupRules, EveryCountryHasItsSide) {
  std::vector<std::string> listed;
  for (const auto& entry : ini_->section("Countries")) listed.emplace_back(entry.second);
  const char* const lobby[] = {"Americans", "Alliance",      "French",   "Germans", "British",
                               "Africans",  "Arabs", "Confederation", "Russians"};
  for (size_t i = 0; i < std::size(lobby); ++i) {
    SCOPED_TRACE(lobby[i]);
    EXPECT_TRUE(contains(listed, lobby[i]));
    EXPECT_EQ(ini_->get(lobby[i], "Side"), i < 5 ? "DIZ" : "Vuv");
    EXPECT_EQ(ini_->get(lobby[i], "Multiplay"), "yes");
    EXPECT_TRUE(contains(tokens(ini_->get("Sides", i < 5 ? "DIZ" : "Vuv")), upper(lobby[i])));
  }
  EXPECT_EQ(ini_->get("Civilian", "Multiplay"), "no");
}

// Each playing country starts with the construction vehicle of its side; the vehicle deploys
// into its side's yard, and the yard packs back into the same vehicle.
TEST_F(MatchSetupRules, EveryCountryHasAConstructionVehicle) {
  EXPECT_EQ(tokens(rules_->general_string("BaseUnit", "")), (std::vector<std::string>{"AMCV", "SMCV"}));
  for (const CountryDef& c : countries()) {
    SCOPED_TRACE(std::string(c.id));
    const std::string mcv = mcv_of(c.id);
    if (c.side < 0) {
      EXPECT_EQ(mcv, "");  // the civilians start with nothing
      continue;
    }
    EXPECT_EQ(mcv, c.side == 0 ? "AMCV" : "SMCV");
    ASSERT_TRUE(rules_->is_vehicle(mcv));
    const qv7engine::UnitCombat p = qv7engine::resolve_combat_unit(*rules_, mcv).combat;
    const std::string yard = c.side == 0 ? "GACNST" : "NACNST";
    EXPECT_EQ(p.deploys_into, yard);
    EXPECT_EQ(p.cost, 3000);
    EXPECT_GT(p.speed, 0.0);
    EXPECT_TRUE(rules_->is_construction_yard(yard));
    EXPECT_EQ(rules_->section_string(yard, "UndeploysInto", ""), mcv);
  }
}

TEST_F(MatchSetupRules, MultiplayerDialogSettings) {
  EXPECT_EQ(rules_->mp_money(), 10000);
  EXPECT_EQ(rules_->section_string("MultiplayerDialogSettings", "MCVRedeploys", ""), "yes");
  EXPECT_EQ(rules_->section_double("MultiplayerDialogSettings", "UnitCount", 0), 5);
  EXPECT_EQ(rules_->section_double("MultiplayerDialogSettings", "TechLevel", 0), 10);
}

// The start-force candidates of every playing country, as the set-up draws them: from the
// vehicle list then the infantry list, without the construction vehicles or the types not
// allowed at the start of a multiplayer game; every one counts towards the average cost, and
// those above the match's tech level of 10 are never fielded.
TEST_F(MatchSetupRules, StartForcesDrawFromBothListsForEveryCountry) {
  const std::vector<std::string> base = tokens(rules_->general_string("BaseUnit", "AMCV,SMCV"));
  for (const CountryDef& c : countries()) {
    if (c.side < 0) continue;
    SCOPED_TRACE(std::string(c.id));
    const std::string country = upper(c.id);
    int counted = 0, above_tech = 0;
    std::vector<std::string> vehicles, infantry, refused;
    for (const char* list : {"VehicleTypes", "InfantryTypes"})
      for (const auto& entry : ini_->section(list)) {
        const std::string name(entry.second);
        if (!ini_->has(name) || contains(base, name)) continue;
        if (!rules_->section_flag(name, "AllowedToStartInMultiplayer", true)) {
          refused.push_back(name);
          continue;
        }
        ++counted;
        EXPECT_GT(rules_->cost(name), 0) << name;
        const int tech = rules_->tech_level(name);
        if (!contains(tokens(rules_->section_string(name, "Owner", "")), country)) continue;
        if (tech > 10) ++above_tech;
        if (tech > 10 || tech < 0) continue;
        (std::string_view(list) == "VehicleTypes" ? vehicles : infantry).push_back(name);
        // Each resolves to a profile the World can place.
        const qv7engine::ResolvedUnit u = qv7engine::resolve_combat_unit(*rules_, name);
        EXPECT_GT(u.combat.strength, 0) << name;
        EXPECT_GT(u.combat.speed, 0.0) << name;
      }
    EXPECT_GE(vehicles.size(), 5u);
    EXPECT_GE(infantry.size(), 5u);
    EXPECT_EQ(above_tech, 1);  // the side's tech-11 infantry
    EXPECT_GT(counted, int(vehicles.size() + infantry.size()));
    for (const char* id : {"ENGINEER", "SENGINEER", "SPY", "HARV", "CMIN", "ZEP", "SHAD", "SUB", "CARRIER"})
      EXPECT_TRUE(contains(refused, id)) << id;
    for (const char* id : {"E1", "E2", "MTNK", "HTNK"}) {
      EXPECT_FALSE(contains(refused, id)) << id;
      EXPECT_EQ(ini_->get(id, "AllowedToStartInMultiplayer"), "yes") << id;
    }
    EXPECT_TRUE(contains(infantry, c.side == 0 ? "E1" : "E2"));
    EXPECT_TRUE(contains(vehicles, c.side == 0 ? "MTNK" : "HTNK"));
    EXPECT_FALSE(contains(infantry, c.side == 0 ? "CCOMAND" : "BORIS"));
  }
  EXPECT_EQ(rules_->tech_level("CCOMAND"), 11);
  EXPECT_EQ(rules_->tech_level("BORIS"), 11);
}

}  // namespace match_setup_rules_test
