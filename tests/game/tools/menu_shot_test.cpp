// The menu-shot tool's file names and its settle-and-capture step on a page of its own.
#include "game/tools/menu_shot.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/platform.h"
#include "app/scene.h"
#include "app/texture_cache.h"
#include "tests/app/png_read.h"
#include "tests/fixtures/scratch_dir.h"

namespace menu_shot_test {

using namespace qv7engine;

// The extension is looked for after the last slash or backslash. "shots/menu.v2.png" splits at
// ".png", while "old.shots/menu" has none and takes the suffix at its end. A lone trailing dot
// counts as an extension, and so does a leading one: ".png" becomes "_single.png".
TEST(MenuShotPath, TheSuffixGoesBeforeTheFileNamesLastDotOnly) {
  struct Case {
    const char* prefix;
    const char* suffix;
    const char* path;
  };
  const Case cases[] = {
      {"shots/menu.png", "", "shots/menu.png"},
      {"shots/menu.png", "_options", "shots/menu_options.png"},
      {"shots/menu", "_movies", "shots/menu_movies"},
      {"shots/menu.v2.png", "_setup", "shots/menu.v2_setup.png"},
      // A dot in a folder name is no extension.
      {"old.shots/menu", "_single", "old.shots/menu_single"},
      {"old.shots/menu.png", "_single", "old.shots/menu_single.png"},
      {"old.shots\\menu", "_single", "old.shots\\menu_single"},
      {"./menu", "_single", "./menu_single"},
      {"menu.", "_single", "menu_single."},
      {".png", "_single", "_single.png"},
      {"", "_single", "_single"},
  };
  for (const Case& c : cases) EXPECT_EQ(menu_shot_path(c.prefix, c.suffix), c.path) << c.prefix << " " << c.suffix;
}

// A page that counts what it is asked to do and draws one colour.
class CountingPage : public Scene {
 public:
  void update(double seconds) override {
    ++updates;
    total += seconds;
    // Stays set once an update follows a render, so the test can check order as well as counts.
    if (renders > 0) updated_after_render = true;
  }
  void render(Platform& platform, TextureCache&) override {
    ++renders;
    // The capture test looks for this same colour in the saved image.
    SDL_SetRenderDrawColor(platform.renderer(), 200, 40, 90, 255);
    SDL_RenderClear(platform.renderer());
  }
  int updates = 0, renders = 0;
  double total = 0;
  bool updated_after_render = false;
};

class MenuShotCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform_.create("menu-shot test", kCanvasW, kCanvasH, true);
    cache_ = std::make_unique<TextureCache>(platform_.renderer());
  }
  // The cache was built on the platform's renderer, so it is released while platform_ still
  // exists.
  void TearDown() override { cache_.reset(); }

  Platform platform_;
  std::unique_ptr<TextureCache> cache_;
  qv7fixtures::ScratchDir dir_;
};

TEST_F(MenuShotCapture, FiveSecondsOfUpdatesThenTwoFramesThenTheImageAndItsLine) {
  CountingPage page;
  const std::string path = dir_.path() + "menu_single.png";
  ::testing::internal::CaptureStderr();
  menu_shot_settle_and_capture(page, platform_, *cache_, path);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // 75 updates making 5 seconds means steps of 1/15 second. The sum is compared with a tolerance
  // because adding that fraction repeatedly rounds.
  EXPECT_EQ(page.updates, 75);
  EXPECT_NEAR(page.total, 5.0, 1e-9);
  EXPECT_EQ(page.renders, 2);
  EXPECT_FALSE(page.updated_after_render);
  EXPECT_NE(err.find("[menu-shot] wrote " + path + "\n"), std::string::npos) << err;
  int w = 0, h = 0, channels = 0;
  // The final 0 asks stb for the file's own channel count, so the check for 4 below proves that
  // the PNG itself has alpha.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 0);
  ASSERT_NE(pixels, nullptr) << path;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  EXPECT_EQ(channels, 4);
  // The page's own colour, in the middle of the frame.
  const unsigned char* mid = pixels + (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + w / 2) * 4;
  // In a 1280 by 720 image the middle pixel has index 360 * 1280 + 640 = 461440, at four bytes
  // each.
  EXPECT_EQ(mid[0], 200);
  EXPECT_EQ(mid[1], 40);
  EXPECT_EQ(mid[2], 90);
  stbi_image_free(pixels);
}

TEST_F(MenuShotCapture, AFailedWriteThrowsAndWritesNoLine) {
  CountingPage page;
  // Nothing creates this subfolder, so the image file cannot be opened for writing.
  const std::string path = dir_.path() + "no-such-folder/menu.png";
  ::testing::internal::CaptureStderr();
  try {
    menu_shot_settle_and_capture(page, platform_, *cache_, path);
    // Reached only if nothing was thrown. It records the failure and carries on, so the stderr
    // capture below is still ended.
    ADD_FAILURE() << "no error for " << path;
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "stbi_write_png failed: " + path);
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("[menu-shot] wrote"), std::string::npos) << err;
}

}  // namespace menu_shot_test
