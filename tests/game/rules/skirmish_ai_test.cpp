/*
 * Checks how a computer player's setup is built from rules text: the country for a side, the
 * building picked from a list, numbers that vary with difficulty, team data and the values of one
 * skirmish slot. The tests parse INI strings in memory and make a small building table, then hand
 * both to the builders and compare fields or log text. Building numbers in the expected values are
 * positions in the name list given to the table helper, so reordering those names changes the
 * expected results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/rules.h"
#include "game/rules/skirmish_ai.h"
#include "tests/fixtures/log_capture.h"

namespace qv7engine {
namespace {

// A roster of buildings, each with its art loaded unless named in `missing`.
BuildingAssets ai_tables(const std::vector<std::string>& names, const std::vector<std::string>& missing = {}) {
  // The type and art lists run in parallel: entry i of both belongs to the same building, which is
  // why each pass of the loop adds to both.
  BuildingAssets a;
  for (const std::string& n : names) {
    BuildingTypeDef t;
    t.name = n;
    a.types.push_back(t);
    BuildingArt art;
    // A name in `missing` keeps its place with has_main false, so the positions of the others
    // don't shift.
    art.has_main = std::find(missing.begin(), missing.end(), n) == missing.end();
    a.art.push_back(std::move(art));
  }
  a.loaded = true;
  return a;
}

// `ini` must stay declared before `rules`: members are initialised in declaration order, and
// Rules::load reads the parsed `ini`.
struct RulesDoc {
  qv7assets::Ini ini;
  qv7assets::Rules rules;
  explicit RulesDoc(const std::string& text) : ini(qv7assets::Ini::parse(text)), rules(qv7assets::Rules::load(ini)) {}
};

// Captures what the configuration builders write to the log.
struct ErrCapture {
  // The destructor fetches the captured text and throws it away, while text() looks into the
  // running capture, so a test can check the log while this object is still alive.
  ErrCapture() { qv7fixtures::capture_log(); }
  ~ErrCapture() { (void)qv7fixtures::captured_log(); }
  std::string text() const { return qv7fixtures::running_log_capture()->text(); }
};

TEST(AiSide, CsvTokensAndCountries) {
  // Tokens are trimmed and upper-cased, blank ones are dropped, and a semicolon ends the list, so
  // "ef" is lost as a comment.
  EXPECT_EQ(aiside::csv_tokens(" ab ,, cd ; ef"), (std::vector<std::string>{"AB", "CD"}));
  EXPECT_TRUE(aiside::csv_tokens(";x,y").empty());
  RulesDoc d("[Sides]\nDIZ=Britons,French\n");
  // A country outside the side's list is replaced by the side's default, here "Americans", while a
  // listed one matches in any case and comes back as it was typed.
  EXPECT_EQ(aiside::house_country(0, "russians", &d.rules), "Americans");
  EXPECT_EQ(aiside::house_country(0, "french", &d.rules), "french");
  RulesDoc none("");
  EXPECT_EQ(aiside::house_country(0, "russians", &none.rules), "russians");
  EXPECT_EQ(aiside::house_country(1, "", &none.rules), "Russians");
}

TEST(AiSide, PickFromListByOwnership) {
  const BuildingAssets a = ai_tables({"APWR", "SPWR", "GONE"}, {"GONE"});
  RulesDoc d("[AI]\nBuildPower=APWR,SPWR\nBuildRadar=GONE,APWR\n"
             "[APWR]\nAIBasePlanningSide=0\n[SPWR]\nAIBasePlanningSide=1\n[GONE]\nAIBasePlanningSide=0\n"
             "[ODD]\nAIBasePlanningSide=2\n");
  EXPECT_EQ(aiside::pick_from_list(d.rules, "BuildPower", 0, "Americans", a), 0);
  EXPECT_EQ(aiside::pick_from_list(d.rules, "BuildPower", 1, "Russians", a), 1);
  // GONE is the first entry side 0 owns, but its main art is missing. The answer is -1; the search
  // does not go on to APWR.
  EXPECT_EQ(aiside::pick_from_list(d.rules, "BuildRadar", 0, "Americans", a), -1);
  // A planning side of 2 matches neither side 0 nor side 1.
  EXPECT_FALSE(aiside::owned_by(d.rules, "ODD", 0, "Americans"));
  EXPECT_FALSE(aiside::owned_by(d.rules, "ODD", 1, "Russians"));
}

TEST(AiConfig, RulesNumbersAndDifficultyLists) {
  const BuildingAssets a = ai_tables({"TECH", "SW"});
  RulesDoc d("[AI]\nPowerEmergency=75\nBuildTech=TECH\n[AudioVisual]\nConditionRed=25\n"
             "[General]\nAIIonCannonConYardValue=10,20,30\nAIIonCannonPowerValue=7\n"
             "SovietBaseDefenseCounts=-1,5,9\n"
             "[TECH]\nSuperWeapon=X\nAIBuildThis=yes\n[SW]\nSuperWeapon=Y\nAIBuildThis=yes\n");
  const AiHouseConfig easy = make_ai_config(a, d.rules, 0, 100, 1, "Russians");
  EXPECT_DOUBLE_EQ(easy.rules.power_emergency, 0.75);
  EXPECT_DOUBLE_EQ(easy.rules.condition_red, 0.25);
  // Lists by difficulty run from the hardest down, so the index is 2 minus the difficulty: for
  // 10,20,30 difficulty 0 takes 30 and difficulty 2 takes 10.
  EXPECT_EQ(easy.rules.sw_value_con_yard, 30);
  // The list holds a single number, which difficulty 2 takes. Difficulty 0 looks for a third
  // entry, finds none and gets 100.
  EXPECT_EQ(easy.rules.sw_value_power, 100);
  EXPECT_EQ(easy.mods.defense_target, 9);
  // TECH also has a SuperWeapon and AIBuildThis, but it is the BuildTech building and is left out,
  // so just SW at position 1 remains.
  EXPECT_EQ(easy.catalog.superweapon_buildings, (std::vector<std::int32_t>{1}));
  const AiHouseConfig medium = make_ai_config(a, d.rules, 1, 100, 1, "Russians");
  EXPECT_EQ(medium.rules.sw_value_con_yard, 20);
  EXPECT_EQ(medium.mods.defense_target, 5);
  const AiHouseConfig brutal = make_ai_config(a, d.rules, 2, 100, 1, "Russians");
  EXPECT_EQ(brutal.rules.sw_value_con_yard, 10);
  EXPECT_EQ(brutal.rules.sw_value_power, 7);
  // The entry for difficulty 2 is -1, and a negative count is replaced by 25.
  EXPECT_EQ(brutal.mods.defense_target, 25);
}

TEST(AiTeamConfig, WaypointsFactoriesAndLogLines) {
  // The default waypoints circle the base at a distance of four cells: (10,6), (14,6), (14,10) and
  // so on, repeating after eight.
  EXPECT_EQ(make_ai_waypoints(10, 10)[0], (Cellxy{10, 6}));
  EXPECT_EQ(make_ai_waypoints(10, 10)[1], (Cellxy{14, 6}));
  EXPECT_EQ(make_ai_waypoints(10, 10)[2], (Cellxy{14, 10}));
  EXPECT_EQ(make_ai_waypoints(10, 10)[8], make_ai_waypoints(10, 10)[0]);

  const BuildingAssets a = ai_tables({"NAWEAP", "GONE"}, {"GONE"});
  UnitRoster roster;
  roster.types.resize(1);
  roster.types[0].name = "E1";
  RulesDoc d("");
  const qv7assets::Ini aimd = qv7assets::Ini::parse(
      "[TaskForces]\n0=TF\n[TF]\n0=1,E1\n[ScriptTypes]\n0=SC\n[SC]\n0=0,1\n[TeamTypes]\n0=TT\n"
      "[TT]\nTaskForce=TF\nScript=SC\n");
  qv7assets::MapFile map;
  // Waypoint 3 replaces the default at that index. Number 40 lies past the 32 entries and must not
  // make the list grow.
  map.waypoints = {{3, 1, 2}, {40, 5, 5}};
  ErrCapture err;
  const AiTeamConfig t = make_ai_team_config(a, roster, d.rules, aimd, 0, 10, 10, false, &map);
  // The comparison covers the whole log, so the order matters: triggers are reported before teams.
  EXPECT_EQ(err.text(), "[ai-trigger] aimd triggers parsed=0 enabled=no\n[ai-team] aimd parsed: tf=1 sc=1 teams=1\n");
  EXPECT_TRUE(t.infantry_factories.empty());
  EXPECT_EQ(t.vehicle_factories, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(t.waypoints[3], (Cellxy{1, 2}));
  EXPECT_EQ(t.waypoints.size(), 32u);
  EXPECT_EQ(t.team_rules.team_delay, 3500);
  EXPECT_TRUE(t.team_rules.build_slowdown);
}

TEST(AiTeamConfig, BuildingMapsAndRoles) {
  const BuildingAssets a = [] {
    BuildingAssets b = ai_tables({"FACT", "GUN"});
    b.types[0].power = 100;
    return b;
  }();
  RulesDoc d("[FACT]\nFactory=UnitType\n[GUN]\nIsBaseDefense=yes\nNeedsEngineer=yes\n"
             "[BuildingTypes]\n1=GUN\n2=NOPE\n3=FACT\n");
  AiTeamConfig t;
  fill_ai_building_maps(t, a, d.rules, d.ini);
  // Roles are bits packed into one byte per building: FACT's power and Factory key give 1 + 4,
  // GUN's two keys give 2 + 8.
  EXPECT_EQ(t.building_roles, (std::vector<std::uint8_t>{5, 10}));
  // This list follows the order of [BuildingTypes], not the keys' numbers. The unknown NOPE keeps
  // its place as -1, so later entries stay aligned.
  EXPECT_EQ(t.aimd_building_types, (std::vector<std::int32_t>{1, -1, 0}));
}

TEST(AiSlotConfig, CreditBonusAndSlotValues) {
  const BuildingAssets a = ai_tables({"NAHAND"});
  RulesDoc d("[General]\nMultiplayerAICM=0,0,50\n");
  UnitRoster roster;
  const qv7assets::Ini aimd;
  ErrCapture err;
  // The bonus list also runs from the hardest down: difficulty 0 takes the third entry, 50
  // percent, and 10000 becomes 15000. The other two take 0.
  for (const auto& [difficulty, credits] : {std::pair{0, 15000.0}, std::pair{1, 10000.0}, std::pair{2, 10000.0}}) {
    SkirmishSlot slot;
    slot.side = 1;
    slot.computer = true;
    slot.difficulty = difficulty;
    const AiHouseConfig cfg = make_ai_slot_config(slot, 10000, a, d.rules, d.ini, roster, aimd, 5, 5, nullptr);
    EXPECT_DOUBLE_EQ(cfg.start_credits, credits) << difficulty;
    EXPECT_EQ(cfg.hate_delays, 0);
    EXPECT_TRUE(cfg.team.team_rules.release_unfilled);
    // Trigger sides count from one, so side 1 becomes 2.
    EXPECT_EQ(cfg.team.trigger_side, 2);
  }
  // The log holds the lines of all three passes, so the test searches for one instead of comparing
  // the whole text.
  EXPECT_NE(err.text().find("[ai] slot side=Soviet country=Russians diff=0 roster=0 teams=0 triggers=0"),
            std::string::npos);
}

// The protect flags follow the house's building table, one byte per building type.
TEST(AiSlotConfig, ProtectFlagsFollowTheBuildingTable) {
  const BuildingAssets a = ai_tables({"NAHAND", "NADEPT", "NAWEAP"});
  RulesDoc d("[NADEPT]\nToProtect=yes\n[E1]\nToProtect=yes\n");
  UnitRoster roster;
  roster.types.resize(1);
  roster.types[0].name = "E1";
  const qv7assets::Ini aimd;
  ErrCapture err;
  SkirmishSlot slot;
  slot.side = 1;
  slot.computer = true;
  const AiHouseConfig cfg = make_ai_slot_config(slot, 10000, a, d.rules, d.ini, roster, aimd, 5, 5, nullptr);
  // The protected unit E1 adds no byte: there are three buildings, and NADEPT is the second.
  EXPECT_EQ(cfg.protect_flags, (std::vector<std::uint8_t>{0, 1, 0}));
}

}  // namespace
}  // namespace qv7engine
