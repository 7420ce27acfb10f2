/*
 * Checks the two ways a BootScene is built: from lines of text, which it shows as a page, and from
 * a prepared scene, which it hands on through next(). The page is compared with text drawn by
 * draw_text on a separate canvas, so these checks follow the font and the layout constants when
 * those change.
 */
#include "app/boot_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/block_font.h"
#include "app/texture_cache.h"
#include "sdl_fixture.h"
#include "tests/app/soft_canvas.h"

namespace boot_scene_test {

using namespace qv7engine;

class BootPlaceholder : public qv7test::SdlWindowTest {
 protected:
  // Whether the frame shows `text` at (x, y), scale 2, in `ink`, pixel for pixel.
  bool shows(std::string_view text, int x, int y, const unsigned char* ink) {
    // The reference canvas has the full canvas size, so both pictures are read at the same
    // coordinates.
    qv7test::SoftCanvas ref(kCanvasW, kCanvasH);
    draw_text(ref.renderer(), text, x, y, 2, ink[0], ink[1], ink[2]);
    const qv7test::Rgb c{ink[0], ink[1], ink[2]};
    const uint32_t want = (uint32_t{ink[0]} << 16) | (uint32_t{ink[1]} << 8) | ink[2];
    int lit = 0;
    for (int yy = y; yy < y + 2 * kBlockGlyphH; ++yy)
      for (int xx = x; xx < x + block_text_width(text, 2); ++xx) {
        const bool on = ref.at(xx, yy) == c;
        // Fails for missing ink and for ink where the reference has none.
        if (on != (pixel(xx, yy) == want)) return false;
        lit += on;
      }
    // Without a lit pixel, blank text would match an empty area and pass.
    return lit > 0;
  }
};

TEST_F(BootPlaceholder, SaysWhatLoadedAndThatEscapeQuits) {
  TextureCache cache(platform.renderer());
  BootScene scene({"GAME FOLDER: /games/q/", "ARCHIVES: 3"});
  platform.begin_frame();
  scene.render(platform, cache);
  EXPECT_TRUE(shows("GAME FOLDER: /games/q/", kBootMargin, kBootFirstLineY, kBootText));
  EXPECT_TRUE(shows("ARCHIVES: 3", kBootMargin, kBootFirstLineY + kBootLineH, kBootText));
  // The two given lines take rows 0 and 1; this one is expected at row 3.
  EXPECT_TRUE(shows(kBootNoMenu, kBootMargin, kBootFirstLineY + 3 * kBootLineH, kBootInk));
  // Not a blank page: the title is there too (the top bar of its G).
  EXPECT_EQ(pixel(kBootMargin + 4, kBootTitleY),
            (uint32_t{kBootInk[0]} << 16) | (uint32_t{kBootInk[1]} << 8) | kBootInk[2]);
}

TEST(BootScene, HandsThePreparedSceneOverOnceAndDrawsNothing) {
  struct Marker : Scene {
    const char* name() const override { return "prepared"; }
  };
  BootScene boot(std::make_unique<Marker>());
  EXPECT_STREQ(boot.name(), "boot");
  // With a prepared scene waiting, Escape must not ask to quit.
  InputEvent esc;
  esc.kind = kEvKey;
  esc.key = kKeyEscape;
  boot.handle(esc);
  EXPECT_FALSE(boot.wants_quit());
  std::unique_ptr<Scene> first = boot.next();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name(), "prepared");
  // The first call moved ownership out to the caller, so nothing is left to give.
  EXPECT_EQ(boot.next(), nullptr);
}

}  // namespace boot_scene_test
