// The start-up that goes straight into a match, through the real scene loop: the boot scene
// hands the match's deferred build over on the first frame, so its loading screen is drawn on
// the second, and the match that follows is the default skirmish.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>

#include "app/game_file_error.h"
#include "app/paths.h"
#include "app/platform.h"
#include "app/texture_cache.h"
#include "game/scene/game_scene.h"
#include "game/scene/quick_skirmish.h"
#include "render/pres_walk_rates.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/scene_road.h"
#include "tests/gamedata/showcase_png.h"

namespace quick_skirmish_road_test {

using namespace qv7engine;

// How many distinct colours a picture holds, up to `enough`.
std::size_t quick_colours(const qv7gamedata::RgbaImage& image, std::size_t enough) {
  std::set<std::tuple<int, int, int>> seen;
  for (std::size_t i = 0; i + 3 < image.px.size() && seen.size() < enough; i += 4)
    seen.insert({image.px[i], image.px[i + 1], image.px[i + 2]});
  return seen.size();
}

TEST(QuickSkirmishRoad, TheMatchLoadsBehindItsLoadingScreenOnTheSecondFrame) {
  qv7fixtures::ScratchDir folder, pref, shots;
  qv7gamedata::write_game_folder(folder.path() + "data");
  setenv("QV7_PREF_DIR", pref.path().c_str(), 1);
  setenv("QV7_AUTOSHOT_DIR", shots.path().c_str(), 1);
  set_install_dir(folder.path() + "data/");
  // A presentation test earlier in this process may have left the walk rules pointing at its
  // own freed rules; the match draws its first frame before its first tick sets them.
  g_walk_rules = nullptr;
  Platform platform;
  platform.create("quick", kSceneCanvasW, kSceneCanvasH, true);
  TextureCache cache(platform.renderer());

  qv7gamedata::SceneRoad road;
  road.until_scene("game", 3).check([](Scene& scene) {
    auto* game = dynamic_cast<GameScene*>(&scene);
    ASSERT_NE(game, nullptr);
    // The default set-up: the player, one computer player and the neutral house.
    const SkirmishConfig& cfg = game->config();
    ASSERT_EQ(cfg.slots.size(), 3u);
    EXPECT_FALSE(cfg.slots[0].computer);
    EXPECT_TRUE(cfg.slots[1].computer);
    EXPECT_FALSE(cfg.slots[2].combatant);
    EXPECT_FALSE(cfg.use_map_file);
  }).frames(2);
  road.run(platform, cache, make_quick_skirmish_scene(true));
  unsetenv("QV7_AUTOSHOT_DIR");
  qv7fixtures::restore_pref_dir();

  EXPECT_TRUE(road.done()) << road.failure();
  ASSERT_EQ(road.pages(), (std::vector<std::string>{"boot", "game"}));
  // The loop builds a deferred scene before the frame's scene runs: the match is there from
  // frame 1 on because frame 1 built it behind the loading screen.
  EXPECT_EQ(road.page_frames(), (std::vector<int>{0, 1}));
  const qv7gamedata::RgbaImage loading = qv7gamedata::read_png(shots.path() + "loading_start.png");
  ASSERT_EQ(loading.w, kSceneCanvasW) << "the loading screen was never drawn";
  EXPECT_GT(quick_colours(loading, 3), 1u) << "the loading screen is blank";
}

TEST(QuickSkirmishRoad, AFolderWithoutRulesFailsNamingTheArchive) {
  qv7fixtures::ScratchDir empty;
  set_install_dir(empty.path());
  try {
    (void)make_quick_skirmish_scene(true);
    FAIL() << "a folder without the expansion's archive built a match";
  } catch (const GameFileError& e) {
    EXPECT_NE(std::string(e.what()).find("qv7md.mix"), std::string::npos) << e.what();
  }
}

}  // namespace quick_skirmish_road_test
