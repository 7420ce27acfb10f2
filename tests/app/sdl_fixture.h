#pragma once
// A hidden window on SDL's dummy video driver with the software renderer, for tests that draw.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/platform.h"

namespace qv7test {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    platform.create("test", qv7engine::kCanvasW, qv7engine::kCanvasH, true);
  }
  // The colour at (x, y) of what has been drawn, as 0xRRGGBB.
  uint32_t pixel(int x, int y) {
    uint8_t rgba[4] = {};
    SDL_Rect r{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(platform.renderer(), &r, SDL_PIXELFORMAT_ABGR8888, rgba, 4), 0) << SDL_GetError();
    return (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
  }
  qv7engine::Platform platform;
};

}  // namespace qv7test
