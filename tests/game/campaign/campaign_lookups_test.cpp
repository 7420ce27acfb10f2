/*
 * Checks the small queries of CampaignRuntime on a bare object, with no world or trigger system
 * attached. Each test fills just the fields its query reads, such as the house names, the type
 * lists or the rules pointer, and then compares the answers. The outcome tests also read the log
 * line that flag_end writes.
 */
#include <gtest/gtest.h>

#include "assets/ini.h"
#include "game/campaign/campaign_runtime.h"

namespace campaign_lookups_test {

using qv7assets::Ini;
using qv7engine::CampaignRuntime;

TEST(CampaignOutcome, OnlyTheFirstWinOrLossLatchesAndLogs) {
  CampaignRuntime r;
  r.frame_ = 100;
  r.end_.borrowed_frames = 90;
  r.flag_end(1);
  r.frame_ = 120;
  // This later call, at frame 120, must leave the outcome, its frame and the log as they were at
  // frame 100.
  r.flag_end(2);
  EXPECT_EQ(r.end_.outcome, 1);
  EXPECT_EQ(r.end_.frame, 100);
  EXPECT_EQ(r.log_, (std::vector<std::string>{"[camp] f=100 outcome=WON borrowed=90"}));
}

TEST(CampaignOutcome, AnyOutcomeButAWinIsLoggedAsLost) {
  CampaignRuntime r;
  r.flag_end(2);
  EXPECT_EQ(r.end_.outcome, 2);
  EXPECT_EQ(r.log_, (std::vector<std::string>{"[camp] f=0 outcome=LOST borrowed=0"}));
}

TEST(CampaignLookups, HousesResolveByNameThenByCountryInSetUpOrder) {
  CampaignRuntime r;
  r.map_ini_ = Ini::parse("[Alpha]\nCountry=Americans\n[Beta]\nCountry=Russians\n[Gamma]\nCountry=russians\n");
  r.house_names_ = {"Alpha", "Beta", "Gamma"};
  EXPECT_EQ(r.engine_house_of_name("gamma"), 2);
  // Matching ignores case, so both Beta and Gamma fit here; the lower index, 1, is returned.
  EXPECT_EQ(r.engine_house_of_name("RUSSIANS"), 1);  // shared country: the earlier house
  EXPECT_EQ(r.engine_house_of_name("Americans"), 0);
  EXPECT_EQ(r.engine_house_of_name("Nobody"), -1);
}

TEST(CampaignLookups, TypeIdsAndUnitTypesOutsideTheirListsAreEmpty) {
  CampaignRuntime r;
  r.trigger_data_.building_types = {"gapowr", "NAHAND"};
  // Ids come back in upper case, whatever the list holds.
  EXPECT_EQ(r.building_type_id(0), "GAPOWR");
  EXPECT_EQ(r.building_type_id(1), "NAHAND");
  EXPECT_EQ(r.building_type_id(-1), "");
  EXPECT_EQ(r.building_type_id(2), "");
  r.unit_tracks_.resize(1);
  r.unit_tracks_[0].type = "MTNK";
  EXPECT_EQ(r.unit_type(0), "MTNK");
  EXPECT_EQ(r.unit_type(1), "");
  EXPECT_EQ(r.unit_type(-1), "");
}

TEST(CampaignLookups, RulesFlagsFollowTheFirstCharacterOrTheDefault) {
  const Ini rules = Ini::parse("[T]\nA=yes\nB=true ; note\nC=1\nD=no\nE=xyz\nF=Y\n");
  CampaignRuntime r;
  r.rules_ini_ = &rules;
  const struct {
    // A present key never falls back: E=xyz reads false although its default is true. The default
    // counts only when the key is absent.
    const char* key;
    bool fallback;
    bool want;
  } cases[] = {{"A", false, true},  {"B", false, true}, {"C", false, true}, {"D", true, false},
               {"E", true, false},  {"F", false, true}, {"Absent", true, true}, {"Absent", false, false}};
  for (const auto& c : cases) EXPECT_EQ(r.rules_flag_default("T", c.key, c.fallback), c.want) << c.key;
}

TEST(CampaignLookups, InsignificantOrUnscoredTypesAreUntrackedAndCached) {
  // Not const, because the test replaces the contents later while rules_ini_ keeps pointing at the
  // same object. The runtime could therefore see the new text, and only its cache keeps the old
  // answer.
  Ini rules = Ini::parse("[DOG]\nInsignificant=Yes\n[CRATE]\nDontScore=true\n[MTNK]\nInsignificant=no\n");
  CampaignRuntime r;
  r.rules_ini_ = &rules;
  EXPECT_TRUE(r.untracked_type("DOG"));
  EXPECT_TRUE(r.untracked_type("CRATE"));
  EXPECT_FALSE(r.untracked_type("MTNK"));
  EXPECT_FALSE(r.untracked_type("NONE"));
  // The answer stays for the mission even when the rules change under it.
  rules = Ini::parse("[MTNK]\nInsignificant=yes\n");
  EXPECT_FALSE(r.untracked_type("MTNK"));
}

TEST(CampaignLookups, MindControllersAreTypesWhosePrimaryWarheadControlsMinds) {
  // The answer follows a chain of sections: PSICTRL names MindBlast, that names Psi, and Psi has
  // MindControl=yes. MTNK's chain ends at a warhead without the key, and GI has no primary weapon
  // to start from.
  const Ini rules = Ini::parse(
      "[PSICTRL]\nPrimary=MindBlast\n[MindBlast]\nWarhead=Psi\n[Psi]\nMindControl=yes\n"
      "[MTNK]\nPrimary=Cannon\n[Cannon]\nWarhead=AP\n[AP]\nVerses=100%\n[GI]\n");
  CampaignRuntime r;
  r.rules_ini_ = &rules;
  EXPECT_TRUE(r.mind_controller("PSICTRL"));
  EXPECT_FALSE(r.mind_controller("MTNK"));
  EXPECT_FALSE(r.mind_controller("GI"));
  // Negative answers are cached as well, hence three entries for one controller.
  EXPECT_EQ(r.mind_controllers_.size(), 3u);
}

}  // namespace campaign_lookups_test
