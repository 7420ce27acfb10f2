// The in-game scene's side of the mouse model on the game folder: the hooks a match installs,
// the painters' copy of the input, the command host and the campaign's selection notices.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/paths.h"
#include "engine/commands/apply_command.h"
#include "game/game_scene.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/terrain.h"

namespace game_scene_input_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

class GameSceneInput : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  static SkirmishConfig two_houses() {
    SkirmishConfig cfg;
    cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
    cfg.unit_count = 5;
    cfg.game_speed = 4;
    return cfg;
  }

  static std::unique_ptr<GameScene> skirmish() {
    ::testing::internal::CaptureStderr();
    auto scene = std::make_unique<GameScene>(true, two_houses());
    ::testing::internal::GetCapturedStderr();
    return scene;
  }

  static std::unique_ptr<GameScene> mission() {
    SkirmishConfig cfg;
    cfg.campaign_map = qv7gamedata::kCampaignMapNames[0];
    cfg.campaign_side = "DIZ";
    ::testing::internal::CaptureStderr();
    auto scene = std::make_unique<GameScene>(true, cfg);
    ::testing::internal::GetCapturedStderr();
    return scene;
  }

  // The first live unit of the local house, -1 when none.
  static int own_unit(const GameScene& scene) {
    const std::vector<qv7engine::Unit>& units = scene.world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive && units[i].owner == scene.local_house()) return static_cast<int>(i);
    return -1;
  }

  static std::vector<int> notified(const GameScene& scene) { return scene.notified_selection().ids(); }
};

TEST_F(GameSceneInput, AMatchInstallsItsHooksInTheMouseModel) {
  const std::unique_ptr<GameScene> scene = skirmish();
  qv7engine::Input& in = scene->input();
  EXPECT_TRUE(static_cast<bool>(in.sink_));
  ASSERT_TRUE(static_cast<bool>(in.deploy_test_));
  qv7engine::Unit u;
  u.deploys_into = -1;
  EXPECT_FALSE(in.deploy_test_(u));
  u.deploys_into = 0;
  EXPECT_TRUE(in.deploy_test_(u));
  EXPECT_EQ(static_cast<bool>(in.art_hit_test_), scene->building_assets().loaded);
  // Buildings outside the World's list are never hit.
  if (in.art_hit_test_) {
    EXPECT_FALSE(in.art_hit_test_(-1, 0, 0));
    EXPECT_FALSE(in.art_hit_test_(static_cast<int>(scene->world().buildings().size()), 0, 0));
  }
}

TEST_F(GameSceneInput, ThePaintersSeeTheSelectionAndTheDragBoxOfTheFrame) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int unit = own_unit(*scene);
  ASSERT_GE(unit, 0);
  scene->input().selection_.set(unit, true);
  scene->update(1.0 / 15);
  const qv7engine::PainterInput& p = scene->painter_input();
  ASSERT_GT(p.selected.size(), static_cast<std::size_t>(unit));
  EXPECT_EQ(p.selected[static_cast<std::size_t>(unit)], 1);
  EXPECT_FALSE(p.dragging);
  EXPECT_EQ(p.placing_type, -1);
  ASSERT_TRUE(static_cast<bool>(p.pick_building));
  // Selection clicks through the mouse model reach the painters the same frame.
  scene->input().deselect_all();
  scene->update(1.0 / 15);
  EXPECT_EQ(p.selected.size() > static_cast<std::size_t>(unit) ? p.selected[static_cast<std::size_t>(unit)] : 0, 0);
}

TEST_F(GameSceneInput, SelectionNoticesKeepTheLocalHousesIdsInsideTheUnitTable) {
  const std::unique_ptr<GameScene> scene = skirmish();
  ASSERT_GT(scene->world().units().size(), 5u);
  qv7engine::CommandHost& host = scene->command_host();
  host.selection_notify(scene->local_house(), {5, -1, 2, 1 << 30});
  EXPECT_EQ(notified(*scene), (std::vector<int>{2, 5}));
  EXPECT_EQ(scene->notified_selection().size(), 6u);
  host.selection_notify(scene->local_house() + 1, {1});
  EXPECT_EQ(notified(*scene), (std::vector<int>{2, 5}));
  host.selection_notify(scene->local_house(), {});
  EXPECT_TRUE(notified(*scene).empty());
}

TEST_F(GameSceneInput, ProductionOrdersOutsideTheTablesChangeNoQueue) {
  const std::unique_ptr<GameScene> scene = skirmish();
  const int house = scene->local_house();
  const qv7engine::HouseEcon* econ = scene->world().econ(house);
  ASSERT_NE(econ, nullptr);
  const qv7engine::ProductionQueues before = econ->queues;
  qv7engine::CommandHost& host = scene->command_host();
  const int buildings = static_cast<int>(scene->building_assets().types.size());
  host.produce(house, 7, -1, false);
  host.produce(house, 7, buildings, false);
  host.produce(house, 40, 1 << 20, false);
  host.produce(house, 16, -3, false);
  host.place(house, 40, buildings, 10, 10);
  host.suspend(house, 7, 0, false);  // nothing is being built
  EXPECT_EQ(scene->world().econ(house)->queues, before);
}

TEST_F(GameSceneInput, ASkirmishSendsNoSelectionNotices) {
  const std::unique_ptr<GameScene> scene = skirmish();
  scene->update(1.0 / 15);
  const std::uint32_t before = scene->recorded_commands();
  scene->input().selection_.set(own_unit(*scene), true);
  scene->update(1.0 / 15);
  scene->update(1.0 / 15);
  EXPECT_EQ(scene->recorded_commands(), before);
  EXPECT_TRUE(notified(*scene).empty());
}

TEST_F(GameSceneInput, ACampaignTellsItsRuntimeEachChangeOfTheSelection) {
  const std::unique_ptr<GameScene> scene = mission();
  // The notice names whatever the player selected, own units or not.
  const qv7gamedata::StartCell at = qv7gamedata::kStarts[0];
  scene->world().add_unit(at.x, at.y, "E1", 0).owner = scene->local_house();
  const int unit = static_cast<int>(scene->world().units().size()) - 1;
  scene->update(1.0 / 15);
  std::uint32_t commands = scene->recorded_commands();
  scene->input().selection_.set(unit, true);
  scene->update(1.0 / 15);
  scene->update(1.0 / 15);
  EXPECT_EQ(notified(*scene), (std::vector<int>{unit}));
  EXPECT_EQ(scene->recorded_commands(), commands + 1);  // the same selection is sent once
  commands = scene->recorded_commands();
  scene->input().deselect_all();
  scene->update(1.0 / 15);
  scene->update(1.0 / 15);
  EXPECT_TRUE(notified(*scene).empty());
  EXPECT_EQ(scene->recorded_commands(), commands + 1);
}

}  // namespace game_scene_input_test
