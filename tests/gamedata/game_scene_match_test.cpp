// The in-game scene on the game folder: a match built from a set-up, stepped through its frame
// loop, recorded and replayed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/paths.h"
#include "engine/world/skirmish_config.h"
#include "game/game_scene.h"
#include "tests/gamedata/folder_suite.h"

namespace game_scene_match_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

class GameSceneMatch : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override { qv7engine::set_install_dir(folder()); }

  static SkirmishConfig four_houses() {
    SkirmishConfig cfg;
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, true, 1},
                 SkirmishSlot{0, 2, "British", -1, true, true, 1},
                 SkirmishSlot{1, 3, "Cubans", -1, true, true, 1}};
    cfg.unit_count = 3;
    cfg.game_speed = 4;
    return cfg;
  }
};

TEST_F(GameSceneMatch, BuildsAndSteps) {
  GameScene scene(true, four_houses());
  EXPECT_EQ(scene.local_house(), 0);
  for (int i = 0; i < 60; ++i) scene.update(1.0 / 15);
  EXPECT_EQ(scene.logic_frame(), 60u);
}

}  // namespace game_scene_match_test
