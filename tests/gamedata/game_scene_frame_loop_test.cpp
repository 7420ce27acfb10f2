// The once-per-frame work of the in-game scene after its logic frames, on a skirmish of the game
// folder: what reaches the presentation, the touch deploy countdown, the money counter's ticks
// and edge scrolling within the view limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/world.h"
#include "game/presentation/presentation.h"
#include "game/scene/game_scene.h"
#include "render/pres_log.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/fixtures/log_capture.h"

namespace game_scene_frame_loop_test {

using qv7engine::GameScene;

class GameSceneFrameLoop : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    scene_ = qv7gamedata::quiet_duel_scene();
    step();
  }

  void step(int updates = 1) {
    qv7fixtures::capture_log();
    for (int i = 0; i < updates; ++i) scene_->update(1.0 / 15);
    qv7fixtures::captured_log();
  }
  std::vector<int> units_of(int house) const {
    std::vector<int> out;
    const std::vector<qv7engine::Unit>& units = scene_->world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].alive_not_dying() && units[i].house == house) out.push_back(static_cast<int>(i));
    return out;
  }
  // Sounds traced for a reason; the trace writes the reason's spaces as underscores.
  static int traced(std::string why) {
    std::replace(why.begin(), why.end(), ' ', '_');
    return qv7engine::g_pres_audio_counts["why(" + why + ")"];
  }

  std::unique_ptr<GameScene> scene_;
};

// Only a campaign's runtime decides who controls whom; a skirmish hands the presentation no
// pairs, whatever the World's units hold.
TEST_F(GameSceneFrameLoop, OutsideACampaignThePresentationSeesNoMindControl) {
  const std::vector<int> mine = units_of(0), theirs = units_of(1);
  ASSERT_FALSE(mine.empty());
  ASSERT_FALSE(theirs.empty());
  scene_->world().units_[std::size_t(theirs[0])].w7.controlled = {mine[0]};
  step(3);
  const qv7engine::Presentation& pres = scene_->presentation();
  EXPECT_TRUE(pres.controllers_.empty());
  EXPECT_TRUE(pres.fx_.attached.empty());
  EXPECT_TRUE(pres.fx_.links.empty());
}

// A touch deploy waits out the input model's delay, then deploys the selection once.
TEST_F(GameSceneFrameLoop, ATouchDeployWaitsOutItsDelayThenDeploysTheSelectionOnce) {
  const std::vector<int> mine = units_of(0);
  ASSERT_FALSE(mine.empty());
  scene_->input().selection_.set(mine[0], true);
  const std::uint32_t before = scene_->recorded_commands();
  scene_->input().deploy_delay_ = 0.1;
  step();
  EXPECT_EQ(scene_->recorded_commands(), before);
  EXPECT_NEAR(scene_->input().deploy_delay_, 0.1 - 1.0 / 15, 1e-9);
  step();
  EXPECT_EQ(scene_->recorded_commands(), before + 1);
  EXPECT_EQ(scene_->input().deploy_delay_, -1.0);
  step(3);
  EXPECT_EQ(scene_->recorded_commands(), before + 1);
}

// The counter walking up ticks with the rules' first credit sound, walking down with the second,
// once per logic frame that moves it.
TEST_F(GameSceneFrameLoop, TheMoneyCounterTicksUpAndDownWithTheRulesCreditSounds) {
  step(200);  // the counter catches up with the start money
  const double settled = scene_->shown_credits();
  const int up = traced("credits up"), down = traced("credits down");
  scene_->world().house_credits_[0] += 50;
  step(5);
  EXPECT_GT(scene_->shown_credits(), settled);
  EXPECT_EQ(traced("credits up") - up, 5);
  EXPECT_EQ(traced("credits down"), down);
  step(200);
  scene_->world().house_credits_[0] -= 400;
  step();
  EXPECT_EQ(traced("credits down") - down, 1);
}

// What the World reports after the logic frames, a collected crate here, is heard.
TEST_F(GameSceneFrameLoop, TheWorldsEventsOfTheFrameReachThePresentation) {
  const int before = traced("crate money");
  qv7engine::CrateEvent money;
  money.rolled = money.applied = 0;
  money.house = 0;
  money.cell_x = 40;
  money.cell_y = 40;
  money.value = 500;
  scene_->world().crate_events_.push_back(money);
  step();
  EXPECT_EQ(traced("crate money"), before + 1);
  step();
  EXPECT_EQ(traced("crate money"), before + 1);
}

// Boarding is heard with the rules' sound and counted; a kind that is no boarding or leaving, or
// an event of no unit, is not.
TEST_F(GameSceneFrameLoop, TransportEventsOfALogicFramePlayTheirSoundsAndCount) {
  const std::vector<int> mine = units_of(0);
  ASSERT_FALSE(mine.empty());
  qv7engine::Presentation& pres = scene_->presentation();
  const int enter = pres.event_counts_["enter transport"], leave = pres.event_counts_["leave transport"];
  const int heard = traced("enter transport");
  std::vector<qv7engine::CargoEvent>& events = scene_->world().cargo_events_;
  for (const int kind : {0, 1, 2, 3}) events.push_back(qv7engine::CargoEvent{kind, mine[0], -1, 0, 0});
  events.push_back(qv7engine::CargoEvent{0, -1, -1, 0, 0});
  step();
  EXPECT_EQ(pres.event_counts_["enter transport"], enter + 1);
  EXPECT_EQ(pres.event_counts_["leave transport"], leave + 2);
  EXPECT_EQ(traced("enter transport"), heard + 1);
  EXPECT_TRUE(scene_->world().cargo_events_.empty());
}

// Holding the pointer at an edge scrolls the view, but no further than the map's limits.
TEST_F(GameSceneFrameLoop, EdgeScrollingStopsAtTheViewLimits) {
  scene_->set_pointer(0, GameScene::kWinH / 2);
  const qv7engine::Camera start = scene_->camera();
  step(2);
  EXPECT_NE(scene_->camera().x, start.x);
  step(600);
  const qv7engine::Camera held = scene_->camera();
  step(30);
  EXPECT_EQ(scene_->camera().x, held.x);
  EXPECT_EQ(scene_->camera().y, held.y);
}

}  // namespace game_scene_frame_loop_test
