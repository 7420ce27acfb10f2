// The program's own road on the synthetic game folder, as a player takes it: the real scene loop
// from the first scene, clicks at the targets the pages report, headless.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/paths.h"
#include "app/platform.h"
#include "app/settings.h"
#include "app/texture_cache.h"
#include "tests/fixtures/pref_dir.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/scene_road.h"

namespace program_road_test {

using namespace qv7engine;

TEST(ProgramRoad, TheMainMenuLeadsToTheSkirmishPage) {
  qv7fixtures::ScratchDir folder, pref;
  qv7gamedata::write_game_folder(folder.path() + "data");
  setenv("QV7_PREF_DIR", pref.path().c_str(), 1);
  set_install_dir(folder.path() + "data/");
  Platform platform;
  platform.create("road", kSceneCanvasW, kSceneCanvasH, true);
  TextureCache cache(platform.renderer());
  qv7gamedata::SceneRoad road;
  road.until_scene("shell:").click("button:Single Player").until_scene("shell:").click("button:Skirmish")
      .until_scene("lobby").frames(10);
  road.run_program(platform, cache);
  EXPECT_TRUE(road.done()) << road.failure();
  for (const auto& p : road.pages()) std::printf("page %s\n", p.c_str());
  qv7fixtures::restore_pref_dir();
}

}  // namespace program_road_test
