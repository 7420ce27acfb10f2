// A campaign computer house armed for AI triggers on the game folder: the folder's global AI
// data merges under the map's own sections unless the map says to ignore it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/gamedata/folder_suite.h"

namespace campaign_production_folder_test {

class CampaignProductionFolder : public qv7gamedata::FolderSuite {
 protected:
  // The scripts the armed house ends up with, for a map whose [Basic] has `ignore_line`; its AI
  // triggers are counted on the way.
  std::vector<std::string> armed_scripts(const std::string& ignore_line) {
    const qv7assets::Ini rules = qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini");
    std::vector<qv7engine::UnitTypeDef> roster;
    for (const char* id : {"E1", "E2", "MTNK", "HTNK"}) {
      roster.emplace_back();
      roster.back().name = id;
    }
    qv7assets::MapFile map;
    qv7engine::World world(map);
    qv7engine::MapTriggerData data;
    data.house_types = {"Americans", "Russians"};
    qv7engine::CampaignRuntime r;
    r.world_ = &world;
    r.data_dir_ = folder();
    r.rules_ini_ = &rules;
    r.scene_roster_ = &roster;
    r.map_ini_ = qv7assets::Ini::parse("[Basic]\n" + ignore_line +
                                       "\n[Houses]\n0=Player\n1=Enemy\n[Enemy]\nCountry=Russians\n"
                                       "[ScriptTypes]\n0=SC-MAPONLY\n[SC-MAPONLY]\nName=Map script\n0=49,0\n"
                                       "[AITriggerTypes]\nAT-MAP=Map only,TT-PRAID,<all>,1,0,<none>," +
                                       std::string(64, '0') + ",50,10,100,0,0,0,0,<none>,1,1,1\n");
    r.house_names_ = {"Player", "Enemy"};
    r.house_type_of_ = {0, 1};
    r.triggers_ = std::make_unique<qv7engine::MapTriggerSystem>(data, 1, 0);
    r.triggers_->house_flags_ = {0, 4};
    world.set_house(0, qv7engine::HouseRec{0, 0, "Americans", 0, true, false});
    world.set_house(1, qv7engine::HouseRec{1, 1, "Russians", 1, true, false});
    r.arm_production_houses();
    std::vector<std::string> ids;
    if (!world.ai_enabled(1)) return ids;
    const qv7engine::AimdData& aimd = world.ai_houses_[1].config->team.aimd;
    for (const auto& script : aimd.script_types) ids.push_back(script.id);
    triggers_ = aimd.ai_trigger_types.size();
    allowed_ = 0;
    map_trigger_ = false;
    for (const auto& trigger : aimd.ai_trigger_types) {
      allowed_ += trigger.usable ? 1 : 0;
      map_trigger_ = map_trigger_ || trigger.id == "AT-MAP";
    }
    return ids;
  }

  std::size_t triggers_ = 0;
  std::size_t allowed_ = 0;
  bool map_trigger_ = false;
};

TEST_F(CampaignProductionFolder, TheGlobalAiDataMergesUnlessTheMapIgnoresIt) {
  const std::vector<std::string> merged = armed_scripts("IgnoreGlobalAITriggers=no");
  ASSERT_GT(merged.size(), 1u);
  EXPECT_EQ(merged.back(), "SC-MAPONLY");
  // Every trigger is open to the house, the map's own that says otherwise included.
  EXPECT_TRUE(map_trigger_);
  EXPECT_EQ(allowed_, triggers_);
  EXPECT_EQ(armed_scripts(""), merged);
  EXPECT_EQ(armed_scripts("IgnoreGlobalAITriggers=yes ; map only"), (std::vector<std::string>{"SC-MAPONLY"}));
}

}  // namespace campaign_production_folder_test
