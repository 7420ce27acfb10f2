#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace game_canvas_test
