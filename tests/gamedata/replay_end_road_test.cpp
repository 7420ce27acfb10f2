// A windowed replay through the program's scene loop: it plays a recorded match to the log's
// last frame, holds there with a notice that it ended (and a log line), and a key or a click
// ends the program's loop, as closing the window does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/paths.h"
#include "app/platform.h"
#include "app/scene.h"
#include "app/scene_factories.h"
#include "app/texture_cache.h"
#include "engine/commands/command_log.h"
#include "engine/input/input_event.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_registry.h"
#include "play/probe.h"
#include "tests/app/test_util.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/scene_road.h"

namespace replay_end_road_test {

using qv7engine::GameScene;
using qv7engine::Scene;
using qv7gamedata::SceneRoad;

constexpr std::uint32_t kRecordedFrames = 45;

std::string replay_notice(Scene& scene) {
  qv7play::Probe probe;
  scene.play_probe(probe);
  const auto it = probe.texts.find("notice");
  return it == probe.texts.end() ? std::string() : it->second;
}

std::uint32_t replay_frame(Scene& scene) {
  const auto* game = dynamic_cast<GameScene*>(&scene);
  return game ? game->logic_frame() : 0;
}

class ReplayEndRoad : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    log_ = pref_.path() + "short.qv7cmd";
    record();
  }

  // A short skirmish of a human and a computer player, recorded as a command log.
  void record() {
    qv7engine::SkirmishConfig cfg;
    cfg.slots = {qv7engine::SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
                 qv7engine::SkirmishSlot{1, 1, "Russians", -1, true, true, 1}};
    cfg.unit_count = 3;
    qv7fixtures::SdlLogCapture quiet;
    qv7engine::g_cmd_record_path = log_;
    {
      GameScene scene(true, cfg);
      while (scene.logic_frame() < kRecordedFrames) scene.update(1.0 / 15);
    }
    const qv7engine::CommandLog log = qv7engine::load_command_log(log_);
    ASSERT_TRUE(log.has_end);
    ASSERT_EQ(log.end_frame, kRecordedFrames);
  }

  // The replay scene the entry point hands the loop for `--replay <log>` with a window, and a
  // road over it; returns whether the road was walked to its end.
  bool replay(SceneRoad& road, std::string* log_text) {
    const qv7test::ScopedEnv pref_dir("QV7_PREF_DIR", pref_.path());
    qv7fixtures::SdlLogCapture capture;
    qv7engine::register_game_scenes();
    EXPECT_TRUE(static_cast<bool>(qv7engine::g_scene_factories.replay_scene));
    qv7engine::Platform platform;
    platform.create("replay end road", qv7engine::kSceneCanvasW, qv7engine::kSceneCanvasH, true);
    qv7engine::TextureCache cache(platform.renderer());
    road.run(platform, cache, qv7engine::g_scene_factories.replay_scene(log_, true));
    *log_text = capture.text();
    return road.done();
  }

  // Up to the notice, then a look that the last frame holds under it.
  static void to_the_notice(SceneRoad& road) {
    road.until_scene("game", 3000)
        .until("the replay's end notice", [](Scene& s) { return !replay_notice(s).empty(); },
               static_cast<int>(kRecordedFrames) * 4 + 600)
        .check([](Scene& s) {
          EXPECT_EQ(replay_frame(s), kRecordedFrames) << "the replay stops at the log's last frame";
          EXPECT_NE(replay_notice(s).find("replay has ended"), std::string::npos) << replay_notice(s);
          EXPECT_NE(replay_notice(s).find("Press a key"), std::string::npos) << replay_notice(s);
        })
        .frames(90)
        .check([](Scene& s) {
          EXPECT_EQ(replay_frame(s), kRecordedFrames) << "the last frame holds";
          EXPECT_FALSE(replay_notice(s).empty());
        });
  }

  qv7fixtures::ScratchDir pref_;
  std::string log_;
};

TEST_F(ReplayEndRoad, AKeyOrAClickAfterTheEndNoticeEndsTheLoop) {
  const struct {
    const char* how;
    void (*leave)(SceneRoad&);
  } cases[] = {
      {"key", [](SceneRoad& road) { road.key(qv7engine::kKeyEnter); }},
      {"click", [](SceneRoad& road) { road.click("replay:notice"); }},
  };
  for (const auto& c : cases) {
    SceneRoad road;
    to_the_notice(road);
    c.leave(road);
    std::string log;
    EXPECT_TRUE(replay(road, &log)) << c.how << ": " << road.failure();
    EXPECT_EQ(road.ended_by(), "scene wants_quit") << c.how << ": the program's loop ends after the " << c.how;
    EXPECT_NE(log.find("[replay] ended at tick " + std::to_string(kRecordedFrames) + ": press a key"),
              std::string::npos)
        << log;
    EXPECT_EQ(road.pages().back(), "game") << c.how << ": no page follows the replay";
  }
}

// Without a key the notice stays up and the replay goes no further: the road runs out first.
TEST_F(ReplayEndRoad, WithoutAKeyTheReplayHoldsItsLastFrame) {
  SceneRoad road;
  to_the_notice(road);
  std::string log;
  EXPECT_TRUE(replay(road, &log)) << road.failure();
  EXPECT_EQ(road.ended_by(), "") << "only the road ended the loop";
}

}  // namespace replay_end_road_test
