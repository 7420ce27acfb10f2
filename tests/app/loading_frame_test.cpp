#include "app/loading_frame.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/block_font.h"
#include "app/deferred_scene.h"
#include "app/texture_cache.h"
#include "sdl_fixture.h"
#include "test_util.h"
#include "tests/app/soft_canvas.h"

namespace {

using qv7test::Rgb;

TEST(LoadingFrame, TitleBarPercentAndStepWhereTheyBelong) {
  qv7test::SoftCanvas c(1280, 720);
  qv7engine::draw_loading_body(c.renderer(), 1280, 720, "LOADING", "MAP + THEATER", 0.5f);
  const Rgb ink{230, 200, 120};
  // Title: 7 letters at scale 4 from x = (1280 - 168) / 2 = 556, top 290.
  SDL_Rect title = c.bounds(ink);  // bounds of all ink; the title is the top-most part
  EXPECT_EQ(title.y, 290);
  EXPECT_GT(c.count({556, 290, 168, 28}, ink), 0);
  EXPECT_EQ(c.count({0, 290, 556, 28}, ink), 0);
  // Bar frame (320, 630, 640, 16), filled from x 322 over (640 - 4) / 2 = 318 pixels.
  EXPECT_EQ(c.at(320, 638), ink);  // outline
  EXPECT_EQ(c.at(322, 634), ink);
  EXPECT_EQ(c.at(322 + 317, 634), ink);
  EXPECT_NE(c.at(322 + 318, 634), ink);
  // "50%" at (972, 631), scale 2.
  EXPECT_GT(c.count({972, 631, 36, 14}, ink), 0);
  EXPECT_GT(c.count({320, 656, 13 * 12, 14}, Rgb{160, 160, 160}), 0);
}

TEST(LoadingFrame, PercentRoundsAndEmptyStepDrawsNothing) {
  qv7test::SoftCanvas c(640, 480), d(640, 480);
  qv7engine::draw_loading_body(c.renderer(), 640, 480, "", "", 0.97f);
  qv7engine::draw_text(d.renderer(), "97%", 160 + 320 + 12, 480 - 89, 2, 230, 200, 120);
  SDL_Rect pct{492, 391, 36, 14};
  for (int y = pct.y; y < pct.y + pct.h; ++y)
    for (int x = pct.x; x < pct.x + pct.w; ++x) ASSERT_EQ(c.at(x, y), d.at(x, y)) << x << "," << y;
  EXPECT_EQ(c.count({0, 480 - 64, 640, 14}, Rgb{160, 160, 160}), 0);
}

}  // namespace

namespace {

// The whole loading frame on a hidden window; its developer auto-shots are named after how far
// the build is and whether a custom painter drew it.
using LoadingFrameWindow = qv7test::SdlWindowTest;

TEST_F(LoadingFrameWindow, AutoShotsAreTaggedByProgressAndPainter) {
  qv7test::TempDir dir;
  qv7test::ScopedEnv shots("QV7_AUTOSHOT_DIR", dir.path());
  qv7engine::TextureCache cache(platform.renderer());
  qv7engine::LoadingScreen ls;
  ls.platform = &platform;
  ls.cache = &cache;
  ls.title = "LOADING";
  int saved_expected = qv7engine::g_load_expected_steps;
  qv7engine::g_load_expected_steps = 10;

  ls.steps = 2;
  qv7engine::draw_loading_frame(ls);
  EXPECT_TRUE(std::filesystem::exists(dir.file("loading_start.png")));
  ls.steps = 10;  // all expected steps: the bar stops at 97 percent
  ls.last_step = "AI TEAMS";
  qv7engine::draw_loading_frame(ls);
  EXPECT_TRUE(std::filesystem::exists(dir.file("loading_mid.png")));

  float painted = -1;
  ls.painter = [&](SDL_Renderer*, qv7engine::TextureCache&, float f) { painted = f; };
  qv7engine::draw_loading_frame(ls);
  EXPECT_FLOAT_EQ(painted, 0.97f);
  EXPECT_TRUE(std::filesystem::exists(dir.file("loading_campaign_mid.png")));
  ls.steps = 0;
  qv7engine::draw_loading_frame(ls);
  EXPECT_FLOAT_EQ(painted, 0.0f);
  EXPECT_TRUE(std::filesystem::exists(dir.file("loading_campaign_start.png")));
  qv7engine::g_load_expected_steps = saved_expected;
}

}  // namespace
