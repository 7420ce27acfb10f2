#include "app/texture_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "sdl_fixture.h"

namespace {

using namespace qv7engine;

std::array<uint8_t, 768> test_palette() {
  std::array<uint8_t, 768> pal{};
  for (int i = 0; i < 256; ++i) {
    pal[3 * i] = static_cast<uint8_t>(i);
    pal[3 * i + 1] = static_cast<uint8_t>(255 - i);
    pal[3 * i + 2] = 7;
  }
  return pal;
}

class TextureCacheTest : public qv7test::SdlWindowTest {
 protected:
  std::array<uint8_t, 768> pal = test_palette();
  // Draws a texture at the top left over a grey background.
  void draw(SDL_Texture* t, int w, int h) {
    SDL_SetRenderDrawColor(platform.renderer(), 50, 50, 50, 255);
    SDL_RenderClear(platform.renderer());
    SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(platform.renderer(), t, nullptr, &dst);
  }
};

TEST_F(TextureCacheTest, IndexZeroIsTransparentOthersTakeThePalette) {
  TextureCache cache(platform.renderer());
  const uint8_t px[4] = {0, 10, 200, 255};
  SDL_Texture* t = cache.get("spr:a", px, 2, 2, pal);
  ASSERT_NE(t, nullptr);
  draw(t, 2, 2);
  EXPECT_EQ(pixel(0, 0), 0x323232u);  // the background shows through
  EXPECT_EQ(pixel(1, 0), 0x0af507u);
  EXPECT_EQ(pixel(0, 1), 0xc83707u);
  EXPECT_EQ(pixel(1, 1), 0xff0007u);
}

TEST_F(TextureCacheTest, ShadowIndexIsTranslucentBlack) {
  TextureCache cache(platform.renderer());
  const uint8_t px[2] = {4, 9};
  SDL_Texture* t = cache.get_shadowed("spr:s", px, 2, 1, pal, 4, 128);
  ASSERT_NE(t, nullptr);
  draw(t, 2, 1);
  uint32_t shaded = pixel(0, 0);
  EXPECT_NEAR(static_cast<int>(shaded >> 16), 25, 1);
  EXPECT_EQ(pixel(1, 0), 0x09f607u);
}

TEST_F(TextureCacheTest, HitReturnsTheCachedTextureAndIgnoresThePixels) {
  TextureCache cache(platform.renderer());
  const uint8_t a[1] = {1}, b[1] = {2};
  SDL_Texture* first = cache.get("k", a, 1, 1, pal);
  EXPECT_EQ(cache.get("k", b, 1, 1, pal), first);
  EXPECT_EQ(cache.peek(std::string("k")), first);
  EXPECT_EQ(cache.peek("other"), nullptr);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.bytes(), 4u);
}

TEST_F(TextureCacheTest, EmptySizeMakesNothing) {
  TextureCache cache(platform.renderer());
  const uint8_t px[1] = {1};
  EXPECT_EQ(cache.get("a", px, 0, 1, pal), nullptr);
  EXPECT_EQ(cache.get_rgba("b", px, 1, 0), nullptr);
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCacheTest, RgbaKeepsItsBytes) {
  TextureCache cache(platform.renderer());
  const uint8_t px[4] = {1, 2, 3, 255};
  SDL_Texture* t = cache.get_rgba("rgba", px, 1, 1);
  ASSERT_NE(t, nullptr);
  draw(t, 1, 1);
  EXPECT_EQ(pixel(0, 0), 0x010203u);
}

TEST_F(TextureCacheTest, RendererFailureThrowsWithItsMessage) {
  TextureCache cache(nullptr);  // every texture creation fails
  const uint8_t px[4] = {1, 2, 3, 4};
  try {
    cache.get("k", px, 1, 1, pal);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("texture cache: ", 0), 0u) << e.what();
    EXPECT_GT(std::string(e.what()).size(), 15u) << "the renderer's message is missing";
  }
  EXPECT_EQ(cache.get_rgba("k", px, 1, 1), nullptr);
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextureCacheTest, OverBudgetEvictsLeastRecentlyUsedUnpinnedTextures) {
  const uint8_t px[16] = {1};
  TextureCache cache(platform.renderer(), 3 * 64);  // room for three 4x4 textures
  cache.get("a", px, 4, 4, pal);  // frame 0, pinned
  cache.pin("a");
  cache.next_frame();
  cache.get("b", px, 4, 4, pal);  // frame 1, then used every frame
  cache.next_frame();
  cache.get("c", px, 4, 4, pal);  // frame 2
  cache.next_frame();
  cache.get("d", px, 4, 4, pal);  // frame 3: over budget
  cache.peek("b");
  cache.next_frame();  // frame 4: "c" is the oldest unpinned texture
  EXPECT_EQ(cache.peek("c"), nullptr);
  EXPECT_EQ(cache.bytes(), 3u * 64);
  cache.get("e", px, 4, 4, pal);
  cache.peek("b");
  cache.next_frame();  // frame 5: "d" (used at 3) goes; "b" and "e" were used at 4
  EXPECT_EQ(cache.peek("d"), nullptr);
  EXPECT_NE(cache.peek("a"), nullptr);
  EXPECT_NE(cache.peek("b"), nullptr);
  EXPECT_NE(cache.peek("e"), nullptr);
  EXPECT_EQ(cache.bytes(), 3u * 64);
}

TEST_F(TextureCacheTest, TexturesUsedInTheLastFrameSurviveEvenOverBudget) {
  const uint8_t px[16] = {1};
  TextureCache cache(platform.renderer(), 64);
  cache.get("a", px, 4, 4, pal);
  cache.get("b", px, 4, 4, pal);
  cache.next_frame();
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCacheTest, ClearTakesANewGenerationAndPinnedTexturesGoToo) {
  TextureCache cache(platform.renderer());
  TextureCache other(platform.renderer());
  EXPECT_NE(cache.generation(), other.generation());
  const uint8_t px[1] = {1};
  cache.get("a", px, 1, 1, pal);
  cache.pin("a");
  uint64_t before = cache.generation();
  cache.clear();
  EXPECT_NE(cache.generation(), before);
  EXPECT_NE(cache.generation(), other.generation());
  EXPECT_EQ(cache.peek("a"), nullptr);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST_F(TextureCacheTest, TrimKeepsPinnedAndCurrentFrameTextures) {
  TextureCache cache(platform.renderer());
  const uint8_t px[1] = {1};
  cache.get("old", px, 1, 1, pal);
  cache.get("pinned", px, 1, 1, pal);
  cache.pin("pinned");
  cache.next_frame();
  cache.get("fresh", px, 1, 1, pal);
  cache.trim();
  EXPECT_EQ(cache.peek("old"), nullptr);
  EXPECT_NE(cache.peek("pinned"), nullptr);
  EXPECT_NE(cache.peek("fresh"), nullptr);
  EXPECT_EQ(cache.bytes(), 8u);
}

}  // namespace
