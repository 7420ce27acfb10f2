// The map dressing, lighting and turrets of the gorge map loaded from the synthetic game folder
// through the art lookups a match uses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/mix.h"
#include "game/game_data_access.h"
#include "render/pres_light.h"
#include "render/pres_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/gorge_world.h"

namespace pres_map_folder_test {

using namespace qv7gamedata;

class PresMapFolder : public MatchSuite {
 protected:
  static void SetUpTestSuite() {
    MatchSuite::SetUpTestSuite();
    qv7engine::set_install_dir(folder());
    qv7engine::reset_art_chain();
    qv7engine::reset_asset_fs();
    assets_ = std::make_unique<GorgeAssets>(load_gorge_assets());
  }
  static void TearDownTestSuite() {
    assets_.reset();
    qv7engine::reset_asset_fs();
    MatchSuite::TearDownTestSuite();
  }
  inline static std::unique_ptr<GorgeAssets> assets_;
};

TEST_F(PresMapFolder, TheGorgeDressingHasItsBridgesAndStructures) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
  const qv7assets::MapFile& map = *assets_->map;
  qv7engine::PresMap dressing;
  ::testing::internal::CaptureStderr();
  dressing.load(main, map.ini, *battle().rules_ini, *battle().art_ini, map);
  std::vector<std::string> asked;
  dressing.place_structures(map.ini, [&](const std::string& type, int, int, int) {
    asked.push_back(type);
    return type == "GAGATE_A";
  });
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(asked, (std::vector<std::string>{"CABHUT", "GAGATE_A", "NABNKR"}));
  EXPECT_EQ(dressing.neutral_world_, 1);
  EXPECT_EQ(dressing.civilian_dressing_, 2) << "the hut and the bunker";
  ASSERT_EQ(dressing.terrain_.size(), 2u);
  EXPECT_EQ(dressing.terrain_[0].key, "civ:CABHUT");
  EXPECT_EQ(dressing.terrain_[0].x, kGorgeHutX);
  EXPECT_EQ(dressing.terrain_[0].pal, 2);
  // The folder's bridge pieces have no overlay art: each cell counts, each name is logged once.
  std::size_t named = 0;
  for (std::size_t at = log.find("no art for PLANKS00"); at != std::string::npos; at = log.find("no art for PLANKS00", at + 1))
    ++named;
  EXPECT_EQ(named, 1u);
  EXPECT_GT(dressing.missing_art_, 8);
  EXPECT_NE(log.find("[map-dressing] terrain=0 smudge=0 overlays=0 missing-art="), std::string::npos) << log;
  EXPECT_NE(log.find("[map-dressing] structures: neutral-world=1 "), std::string::npos) << log;
  // A crater on the water is still the dressing's to refuse: the hook's mask belongs to the scene.
  dressing.add_smudge(true, 5, 5);
  dressing.add_smudge(true, 5, 5);
  EXPECT_LE(dressing.smudges_.size(), 1u);
}

TEST_F(PresMapFolder, TheGorgeIsLitNeutrally) {
  const qv7assets::MapFile& map = *assets_->map;
  qv7engine::PresLight light;
  ::testing::internal::CaptureStderr();
  light.load(map.ini, qv7assets::Palette{});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(light.active_);
}

}  // namespace pres_map_folder_test
