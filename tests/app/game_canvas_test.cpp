#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/capture.h"
#include "app/platform.h"

namespace game_canvas_test {

using namespace qv7engine;

struct PlatformInUse {
  explicit PlatformInUse(Platform* p) : old(g_platform) { g_platform = p; }
  ~PlatformInUse() { g_platform = old; }
  Platform* old;
};

TEST(GameCanvas, FollowsTheWindowAspectWithinLimits) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  struct Case { int ow, oh, w; } cases[] = {
      {2560, 1080, 1706}, {3440, 1440, 1720}, {1024, 768, 1280}, {1920, 1080, 1280}, {1680, 720, 1680},
  };
  for (const Case& c : cases) {
    Platform platform;
    platform.create("canvas", c.ow, c.oh, true);
    PlatformInUse in_use(&platform);
    int w = 0, h = 0;
    game_logical_size(w, h);
    EXPECT_EQ(w, c.w) << c.ow << "x" << c.oh;
    EXPECT_EQ(h, 720);
  }
}

TEST(GameCanvas, DefaultAndOverride) {
  PlatformInUse none(nullptr);
  int w = 0, h = 0;
  game_logical_size(w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  g_play_canvas_w = 1600, g_play_canvas_h = 900;
  game_logical_size(w, h);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 900);
  g_play_canvas_w = 1600, g_play_canvas_h = 0;  // both must be set
  game_logical_size(w, h);
  EXPECT_EQ(w, 1280);
  g_play_canvas_w = g_play_canvas_h = 0;
}

// A frame of a 200 by 100 canvas: a red square at (10, 10), 20 wide. In a larger window it is
// drawn on the canvas texture and shown scaled and letterboxed, as SDL shows a direct draw; a
// window of the canvas's size, or the texture turned off, draws directly.
TEST(GameCanvas, LargerWindowsShowTheCanvasTextureScaledAndLetterboxed) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  struct Case { int ow, oh; bool enabled, bound; SDL_Rect red; } cases[] = {
      {400, 300, true, true, {20, 70, 40, 40}},   // twice as large, bars above and below
      {400, 300, false, false, {20, 70, 40, 40}},
      {200, 100, true, false, {10, 10, 20, 20}},  // the canvas's own size
  };
  for (const Case& c : cases) {
    Platform platform;
    platform.create("canvas", c.ow, c.oh, true);
    platform.set_logical_size(200, 100);
    platform.set_canvas_texture_enabled(c.enabled);
    platform.begin_frame();
    EXPECT_EQ(platform.canvas_bound(), c.bound) << c.ow << " " << c.enabled;
    SDL_SetRenderDrawColor(platform.renderer(), 255, 0, 0, 255);
    const SDL_Rect square{10, 10, 20, 20};
    SDL_RenderFillRect(platform.renderer(), &square);
    platform.end_frame();
    EXPECT_FALSE(platform.canvas_bound());
    std::vector<Uint32> px(std::size_t(c.ow) * std::size_t(c.oh));
    const SDL_Rect all{0, 0, c.ow, c.oh};
    ASSERT_EQ(SDL_RenderReadPixels(platform.renderer(), &all, SDL_PIXELFORMAT_ARGB8888, px.data(), c.ow * 4), 0);
    std::size_t wrong = 0;
    for (int y = 0; y < c.oh; ++y)
      for (int x = 0; x < c.ow; ++x) {
        const bool red = x >= c.red.x && x < c.red.x + c.red.w && y >= c.red.y && y < c.red.y + c.red.h;
        wrong += (px[std::size_t(y) * std::size_t(c.ow) + std::size_t(x)] & 0xFFFFFFu) != (red ? 0xFF0000u : 0u);
      }
    EXPECT_EQ(wrong, 0u) << c.ow << " " << c.enabled;
    // The draw colour a scene set is its own again after the copy.
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(platform.renderer(), &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
  }
}

// A capture in the middle of a frame reads the window: the canvas drawn so far goes there first,
// and what is drawn after it goes straight to the window.
TEST(GameCanvas, ACaptureTakesTheCanvasToTheWindowFirst) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  Platform platform;
  platform.create("canvas", 400, 200, true);
  PlatformInUse in_use(&platform);
  platform.set_logical_size(200, 100);
  platform.begin_frame();
  ASSERT_TRUE(platform.canvas_bound());
  SDL_SetRenderDrawColor(platform.renderer(), 0, 255, 0, 255);
  SDL_RenderClear(platform.renderer());
  // The preference folder is made by whichever test first saves settings; this one may run first.
  const char* pref = std::getenv("QV7_PREF_DIR");
  const std::filesystem::path dir = pref != nullptr && *pref ? pref : "/tmp";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "game_canvas_capture.png").string();
  capture_png(platform.renderer(), path, 400, 200);
  EXPECT_FALSE(platform.canvas_bound());
  Uint32 pixel = 0;
  const SDL_Rect corner{399, 199, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(platform.renderer(), &corner, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
  EXPECT_EQ(pixel & 0xFFFFFFu, 0x00FF00u);
  std::remove(path.c_str());
  platform.present();  // nothing left to copy
  EXPECT_FALSE(platform.canvas_bound());
}

}  // namespace game_canvas_test
