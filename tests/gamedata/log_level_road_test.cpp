// The log of a skirmish's load, as the program writes it through its own scene loop from the
// main menu: at the default level a screenful of lines and none of the lines the load writes
// for each type, image and file it reads; with QV7_LOG_DEBUG set those lines are there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/logging.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/scene.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "tests/app/test_util.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/scene_road.h"

namespace log_level_road_test {

using qv7engine::Scene;
using qv7gamedata::SceneRoad;

// A screenful: what a match load may write at the default level.
constexpr int kMatchLoadLines = 40;
// Logic frames the match runs once it is up.
constexpr std::uint32_t kPlayedFrames = 60;

const char* const kPerObjectTags[] = {"[unit] ", "[shp] ", "[vehicle] ", "[building] ", "[anim] ", "[unit-roster] "};

struct LoadLog {
  std::string before_start;  // the log up to the lobby's Start
  std::string match;         // from Start until the match has run a little
  bool done = false;
  std::string failure;
};

int log_line_count(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

bool log_has_tag(const std::string& text, const std::string& tag) {
  return text.rfind(tag, 0) == 0 || text.find("\n" + tag) != std::string::npos;
}

class LogLevelRoad : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
  }

  // Main menu, Single Player, Skirmish, the page's default map, Start, and a little of the
  // match, with the program's own logging set up (QV7_LOG_STDERR: no log file; the capture takes
  // the lines where the program would write them).
  static LoadLog load_match(bool debug) {
    LoadLog out;
    {
      const qv7fixtures::ScratchDir pref;
      const qv7test::ScopedEnv pref_dir("QV7_PREF_DIR", pref.path());
      const qv7test::ScopedEnv to_stderr("QV7_LOG_STDERR", std::string("1"));
      const qv7test::ScopedEnv level("QV7_LOG_DEBUG", debug ? std::optional<std::string>("1") : std::nullopt);
      qv7fixtures::SdlLogCapture capture;
      EXPECT_EQ(qv7engine::setup_logging(), "");
      qv7engine::Platform platform;
      platform.create("log level road", qv7engine::kSceneCanvasW, qv7engine::kSceneCanvasH, true);
      qv7engine::TextureCache cache(platform.renderer());
      std::size_t start_at = 0;
      SceneRoad road;
      road.until_scene("shell:").click("button:Single Player").until_scene("shell:").click("button:Skirmish")
          .until_scene("lobby")
          .check([&](Scene&) { start_at = capture.text().size(); })
          .click("start")
          .until_scene("game", 3000)
          .until("logic frame " + std::to_string(kPlayedFrames),
                 [](Scene& s) {
                   const auto* game = dynamic_cast<qv7engine::GameScene*>(&s);
                   return game != nullptr && game->logic_frame() >= kPlayedFrames;
                 },
                 static_cast<int>(kPlayedFrames) * 4 + 600);
      road.run_program(platform, cache);
      out.done = road.done();
      out.failure = road.failure();
      out.before_start = capture.text().substr(0, start_at);
      out.match = capture.text().substr(start_at);
      qv7engine::close_logging();
    }
    qv7engine::apply_log_level();  // QV7_LOG_DEBUG is put back: the default level again
    return out;
  }
};

TEST_F(LogLevelRoad, AMatchLoadWritesAScreenfulAtTheDefaultLevelAndTheLoadLinesAtDebug) {
  const LoadLog quiet = load_match(false);
  ASSERT_TRUE(quiet.done) << quiet.failure;
  EXPECT_LE(log_line_count(quiet.match), kMatchLoadLines) << quiet.match;
  EXPECT_GT(log_line_count(quiet.match), 0) << "the load says what it did";
  for (const char* tag : kPerObjectTags) {
    EXPECT_FALSE(log_has_tag(quiet.match, tag)) << tag << "\n" << quiet.match;
    EXPECT_FALSE(log_has_tag(quiet.before_start, tag)) << tag << "\n" << quiet.before_start;
  }
  // The computer player's slot line comes once, with its roster known.
  const std::size_t slot = quiet.match.find("[ai] slot ");
  ASSERT_NE(slot, std::string::npos) << quiet.match;
  EXPECT_EQ(quiet.match.find("[ai] slot ", slot + 1), std::string::npos) << quiet.match;
  EXPECT_EQ(quiet.match.find("roster=0 teams=0 triggers=0"), std::string::npos) << quiet.match;

  const LoadLog verbose = load_match(true);
  ASSERT_TRUE(verbose.done) << verbose.failure;
  for (const char* tag : kPerObjectTags)
    EXPECT_TRUE(log_has_tag(verbose.before_start + verbose.match, tag)) << tag;
  EXPECT_GT(log_line_count(verbose.match), kMatchLoadLines);
}

}  // namespace log_level_road_test
