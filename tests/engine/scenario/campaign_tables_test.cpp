// The campaign tables: battles, stage chains and each mission's loading-screen data.
#include "engine/scenario/campaign_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace campaign_tables_test {

using qv7assets::Ini;
using qv7engine::CampaignTables;
using Strings = std::vector<std::string>;

// Five list entries give three battles: [Gone] has no section and entry 3 is only a note.
// DebugOnly is spelled no, true and Yes so that each spelling gets read, and only [ALL1] sets a
// CD.
const char* kBattles =
    "[Battles]\n1=ALL1\n2=Gone\n3=;only a note\n4=SOV1\n5=TUT1\n"
    "[ALL1]\nScenario=ALL01T.MAP\nDescription=Name:All1 ; first\nFinalMovie=<none>\nCD=1\nDebugOnly=no\n"
    "[SOV1]\nScenario=SOV01T.MAP\nDebugOnly=true\n"
    "[TUT1]\nScenario=TUT01.MAP\nDebugOnly=Yes\n";

// The entries 1a and -1 under [DIZ] add nothing to the expected stage list, which stays A1, A2,
// A3. [A1] stands twice, first with the follow-ups and later with only a new Scenario. S1 and S2
// name each other, and S2 has an empty scenario, so neither gives the other a map to go on to.
const char* kMapsel =
    "[DIZ]\n1=A1\n2=A2\n3=A3\n1a=A1\n-1=A2\n"
    "[Vuv]\n1=S1\n2=S9\n"
    "[A1]\nScenario=ALL01T.MAP\n1=MISSING\n2=A2\n"
    "[A2]\nScenario=all02t.map\n1=A3\n"
    "[A3]\nScenario=ALL03T.MAP\n"
    "[S1]\nScenario=SOV01T.MAP\n1=S2\n"
    "[S2]\nscenario=\n1=S1\n"
    "[A1]\nScenario=LATER.MAP\n";

// Only the X position of the briefing is set, so brief_y has to come out as its default.
const char* kMissions =
    "[ALL01T.MAP]\nBriefing=Brief:All01\nUIName=Name:All01\nLSLoadMessage=LoadMsg:All01\n"
    "LSLoadBriefing=LoadBrief:All01\nLS640BkgdName=ls640a01.shp\nLS800BkgdName=ls800a01.shp\nLS800BriefLocX=300\n";

// All three arguments are Ini objects, so a swapped order would still compile: battles first, then
// missions, then the stage chains.
CampaignTables tables() {
  CampaignTables t;
  t.parse(Ini::parse(kBattles), Ini::parse(kMissions), Ini::parse(kMapsel));
  return t;
}

TEST(CampaignTables, BattlesNeedTheirSectionAndReadTheirDefaults) {
  const CampaignTables t = tables();
  ASSERT_EQ(t.battles.size(), 3u);
  const qv7engine::BattleEntry* all = t.battle("all1");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->scenario, "ALL01T.MAP");
  EXPECT_EQ(all->description, "Name:All1");
  EXPECT_EQ(all->final_movie, "<none>");
  EXPECT_EQ(all->cd, 1);
  EXPECT_FALSE(all->debug_only);
  // [SOV1] has no CD line, so -1 stands for "not given".
  EXPECT_EQ(t.battle("SOV1")->cd, -1);
  EXPECT_TRUE(t.battle("SOV1")->debug_only);
  EXPECT_TRUE(t.battle("TUT1")->debug_only);
  EXPECT_EQ(t.battle("Gone"), nullptr);
}

TEST(CampaignTables, StagesAreSectionsWithAScenario) {
  const CampaignTables t = tables();
  // [DIZ] exists as a section but has no Scenario, which makes it a side's list and not a stage.
  EXPECT_EQ(t.stage("DIZ"), nullptr);
  ASSERT_NE(t.stage("a1"), nullptr);
  // A repeated section header continues the section: its last Scenario holds.
  EXPECT_EQ(t.stage("a1")->scenario, "LATER.MAP");
  // The follow-ups come from the first [A1] block and outlive the second one. MISSING stays in the
  // list although it has no section; next_scenario passes over it later.
  EXPECT_EQ(t.stage("A1")->next, (Strings{"MISSING", "A2"}));
  EXPECT_EQ(t.side_stages("diz"), (Strings{"A1", "A2", "A3"}));
  EXPECT_TRUE(t.side_stages("nobody").empty());
}

// The lookup finds the side's stage that plays the given scenario, in any case, then takes the
// first follow-up that has a scenario to offer. For DIZ and later.map that is A1, whose MISSING is
// passed over for A2, giving all02t.map in the case the file wrote it.
TEST(CampaignTables, NextScenarioFollowsTheSidesChain) {
  const CampaignTables t = tables();
  const struct {
    const char* side;
    const char* scenario;
    const char* next;
  } cases[] = {
      {"DIZ", "later.map", "all02t.map"},  // the first follow-up stage is missing: the second
      {"DIZ", "ALL02T.MAP", "ALL03T.MAP"},
      {"DIZ", "ALL03T.MAP", ""},  // the end of the chain
      {"DIZ", "SOV01T.MAP", ""},  // on no stage of the side
      {"Vuv", "SOV01T.MAP", ""},  // every follow-up has an empty scenario
      {"Nobody", "ALL01T.MAP", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(t.next_scenario(c.side, c.scenario), c.next) << c.side << " " << c.scenario;
}

TEST(CampaignTables, MissionsAreFoundInAnyCase) {
  const CampaignTables t = tables();
  const qv7engine::MissionInfo m = t.mission("all01t.map");
  EXPECT_TRUE(m.found);
  EXPECT_EQ(m.briefing, "Brief:All01");
  EXPECT_EQ(m.ui_name, "Name:All01");
  EXPECT_EQ(m.load_message, "LoadMsg:All01");
  EXPECT_EQ(m.load_briefing, "LoadBrief:All01");
  EXPECT_EQ(m.background_640, "ls640a01.shp");
  EXPECT_EQ(m.background_800, "ls800a01.shp");
  EXPECT_EQ(m.brief_x, 300);
  EXPECT_EQ(m.brief_y, 20);
  const qv7engine::MissionInfo none = t.mission("SOV09T.MAP");
  EXPECT_FALSE(none.found);
  // An unknown mission still comes back as a usable record with default positions, so callers must
  // look at found to tell the difference.
  EXPECT_EQ(none.brief_x, 20);
  EXPECT_TRUE(none.briefing.empty());
}

TEST(CampaignTables, EmptyFilesGiveEmptyTables) {
  CampaignTables t;
  t.parse(Ini::parse(""), Ini::parse(""), Ini::parse(""));
  EXPECT_TRUE(t.battles.empty());
  EXPECT_EQ(t.stage("A1"), nullptr);
  EXPECT_FALSE(t.mission("ALL01T.MAP").found);
  EXPECT_EQ(t.next_scenario("DIZ", "ALL01T.MAP"), "");
}

}  // namespace campaign_tables_test
