// The campaign checkpoint's stored value: what a value from the settings file gives, and that a
// stored checkpoint reads back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/campaign/campaign_checkpoint_value.h"

namespace campaign_checkpoint_value_test {

using qv7engine::CampaignCheckpoint;

TEST(CampaignCheckpointValue, ReadsMapSideAndAClampedDifficulty) {
  struct Case {
    const char* value;
    CampaignCheckpoint want;
  };
  const Case cases[] = {
      {"DIZ02MD.MAP,DIZ,2", {"DIZ02MD.MAP", "DIZ", 2}},
      {"DIZ02MD.MAP,DIZ", {"DIZ02MD.MAP", "DIZ", 1}},       // no third field: normal
      {"SOV01T.MAP,Vuv,7", {"SOV01T.MAP", "Vuv", 2}},       // above the range: hard
      {"SOV01T.MAP,Vuv,-3", {"SOV01T.MAP", "Vuv", 0}},      // below it: easy
      {"sov01t.map,vuv,0", {"sov01t.map", "vuv", 0}},       // letter case kept
      {"A.MAP,DIZ,", {"A.MAP", "DIZ", 0}},                  // an empty number is 0
      {"A.MAP,DIZ,1x", {"A.MAP", "DIZ", 1}},                // leading digits count
      {"A.MAP,DIZ,99999999999999999999999", {"A.MAP", "DIZ", 2}},
      {"A.MAP,DIZ,2,extra", {"A.MAP", "DIZ", 2}},
  };
  for (const Case& c : cases) {
    const std::optional<CampaignCheckpoint> got = qv7engine::parse_campaign_checkpoint(c.value);
    ASSERT_TRUE(got.has_value()) << c.value;
    EXPECT_EQ(*got, c.want) << c.value;
  }
}

TEST(CampaignCheckpointValue, RefusesWhatNamesNoMissionOrNoBareFile) {
  for (const char* value : {"", "DIZ02MD.MAP", ",DIZ,1", "A.MAP,,1", "A.MAP,GDI,1", "A.MAP,DIZZ", "../A.MAP,DIZ",
                            "..,DIZ", "maps/A.MAP,DIZ", "maps\\A.MAP,DIZ", "C:A.MAP,DIZ", "A\nB.MAP,DIZ"}) {
    EXPECT_FALSE(qv7engine::parse_campaign_checkpoint(value).has_value()) << value;
  }
  EXPECT_FALSE(qv7engine::parse_campaign_checkpoint(std::string(65, 'M') + ",DIZ").has_value());
}

TEST(CampaignCheckpointValue, AStoredCheckpointReadsBack) {
  const CampaignCheckpoint cp{"VUV02MD.MAP", "Vuv", 0};
  EXPECT_EQ(qv7engine::campaign_checkpoint_value(cp), "VUV02MD.MAP,Vuv,0");
  EXPECT_EQ(qv7engine::parse_campaign_checkpoint(qv7engine::campaign_checkpoint_value(cp)), cp);
}

}  // namespace campaign_checkpoint_value_test
