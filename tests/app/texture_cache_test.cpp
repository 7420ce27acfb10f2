/*
 * Exercises the texture cache against a real SDL renderer, reading pixels back to check colours
 * and counting entries and bytes to check what is kept. Lookups go by key, and both get() and
 * peek() mark a texture as used in the current frame. next_frame() advances that frame and is
 * where textures over the budget are evicted, so the order of calls in the eviction tests decides
 * which ones survive.
 */
#include "app/texture_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl_fixture.h"

namespace texture_cache_test {

using namespace qv7engine;

// Alpha 9 everywhere: the cache must make every colour but index 0 opaque whatever it says.
qv7assets::Palette test_palette() {
  qv7assets::Palette pal;
  // Each index gets its own colour, so an expected pixel can be worked out by hand: index 10 gives
  // 10, 245, 7, which is 0x0af507.
  for (int i = 0; i < 256; ++i) pal[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 9};
  return pal;
}

// Collects the lines SDL's log is given while the object lives.
class LogCapture {
 public:
  LogCapture() {
    // The previous receiver is saved before it is replaced so that the destructor can put it back.
    // SDL holds a pointer to this object meanwhile, so it must not be moved or copied, and nested
    // captures must end in reverse order.
    SDL_LogGetOutputFunction(&old_fn_, &old_data_);
    SDL_LogSetOutputFunction(
        [](void* self, int, SDL_LogPriority, const char* message) {
          static_cast<LogCapture*>(self)->lines.emplace_back(message);
        },
        this);
  }
  ~LogCapture() { SDL_LogSetOutputFunction(old_fn_, old_data_); }
  std::vector<std::string> lines;

 private:
  SDL_LogOutputFunction old_fn_ = nullptr;
  void* old_data_ = nullptr;
};

class TextureCacheTest : public qv7test::SdlWindowTest {
 protected:
  qv7assets::Palette pal = test_palette();
  // Draws a texture at the top left over a grey background.
  void draw(SDL_Texture* t, int w, int h) {
    // The grey of 50 is 0x32 in each channel, which is what a fully transparent pixel must leave
    // visible.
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
  // Pixels are stored row by row, so (0, 1) is the third byte, index 200.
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
  // Black at alpha 128 leaves 127 / 255 of the grey, 50 * 0.498 = 24.9; the tolerance allows for
  // the renderer's rounding.
  EXPECT_NEAR(static_cast<int>(shaded >> 16), 25, 1);
  EXPECT_EQ(pixel(1, 0), 0x09f607u);
}

TEST_F(TextureCacheTest, HitReturnsTheCachedTextureAndIgnoresThePixels) {
  TextureCache cache(platform.renderer());
  const uint8_t a[1] = {1}, b[1] = {2};
  SDL_Texture* first = cache.get("k", a, 1, 1, pal);
  // Only the key is compared, so changed pixels need a new key or they are never seen.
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
  // The bytes are red, green, blue and alpha in memory order, and no palette takes part.
  ASSERT_NE(t, nullptr);
  draw(t, 1, 1);
  EXPECT_EQ(pixel(0, 0), 0x010203u);
}

TEST_F(TextureCacheTest, TextureTheRendererRefusesIsLoggedOnceAndDrawnAsNothing) {
  TextureCache nothing_works(nullptr);  // every texture creation fails
  TextureCache real(platform.renderer());
  // A row whose byte count does not fit an int: no renderer takes it, and it is refused before
  // any pixel is read, so a small buffer stands for it.
  const int too_wide = (1 << 29) + 1;
  std::vector<uint8_t> px(16, 1);
  struct Case {
    const char* name;
    TextureCache* cache;
    int w;
  };
  // The wide case needs (2^29 + 1) * 4 = 2^31 + 4 bytes a row, just past the largest int.
  for (const Case& c : {Case{"no renderer", &nothing_works, 1}, Case{"too large", &real, too_wide}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    EXPECT_EQ(c.cache->get("k", px.data(), c.w, 1, pal), nullptr);
    EXPECT_EQ(c.cache->get("k", px.data(), c.w, 1, pal), nullptr);  // not tried again
    // The refusal is remembered by key, so the shadowed variant under the same key neither tries
    // nor logs again.
    EXPECT_EQ(c.cache->get_shadowed("k", px.data(), c.w, 1, pal, 1, 9), nullptr);
    // This has to be an ASSERT, because the next line reads the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("[texcache] cannot make texture k", 0), 0u) << log.lines[0];
    EXPECT_EQ(c.cache->size(), 0u);
    EXPECT_EQ(c.cache->bytes(), 0u);
    c.cache->clear();  // a new device may take it: tried (and refused) once more
    EXPECT_EQ(c.cache->get("k", px.data(), c.w, 1, pal), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
  }
  LogCapture log;
  EXPECT_EQ(real.get_rgba("r", px.data(), too_wide, 1), nullptr);
  EXPECT_EQ(real.get_rgba("r", px.data(), too_wide, 1), nullptr);
  EXPECT_EQ(log.lines.size(), 1u);
  // The cache goes on working for what the renderer takes.
  EXPECT_NE(real.get("small", px.data(), 1, 1, pal), nullptr);
}

TEST_F(TextureCacheTest, KeptKeyAndPlainNameFindTheSameTexture) {
  TextureCache cache(platform.renderer());
  const uint8_t px[1] = {1};
  // A key built once and kept must find the same entry as its plain name, whichever of the two
  // stored it. The two names here differ in a single digit, so similar names must stay apart.
  const TextureKey kept(std::string("shp:infantry/e1.shp:frame:0042:house:3"));
  SDL_Texture* by_name = cache.get(kept.name(), px, 1, 1, pal);
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(cache.get(kept, px, 1, 1, pal), by_name);
  EXPECT_EQ(cache.peek(kept), by_name);
  const TextureKey other(std::string("shp:infantry/e1.shp:frame:0043:house:3"));
  EXPECT_EQ(cache.peek(other), nullptr);
  SDL_Texture* by_key = cache.get(other, px, 1, 1, pal);
  ASSERT_NE(by_key, nullptr);
  EXPECT_NE(by_key, by_name);
  EXPECT_EQ(cache.peek(other.name()), by_key);
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCacheTest, OverBudgetEvictsLeastRecentlyUsedUnpinnedTextures) {
  const uint8_t px[16] = {1};
  // A 4 by 4 texture takes 4 * 4 * 4 = 64 bytes.
  TextureCache cache(platform.renderer(), 3 * 64);  // room for three 4x4 textures
  cache.get("a", px, 4, 4, pal);  // frame 0, pinned
  cache.pin("a");
  cache.next_frame();
  cache.get("b", px, 4, 4, pal);  // frame 1, then used every frame
  cache.next_frame();
  cache.get("c", px, 4, 4, pal);  // frame 2
  cache.next_frame();
  cache.get("d", px, 4, 4, pal);  // frame 3: over budget
  // Looking "b" up counts as a use and moves it from frame 1 to frame 3. Without this it would be
  // older than "c" and be evicted in its place.
  cache.peek("b");
  cache.next_frame();  // frame 4: "c" is the oldest unpinned texture
  EXPECT_EQ(cache.peek("c"), nullptr);
  EXPECT_EQ(cache.bytes(), 3u * 64);
  // This brings the total to 256 bytes again; get() itself evicts nothing, the next next_frame()
  // does.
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
  // The budget holds one texture, yet both were used in the frame just ended, so the total may
  // stay at 128 bytes.
  TextureCache cache(platform.renderer(), 64);
  cache.get("a", px, 4, 4, pal);
  cache.get("b", px, 4, 4, pal);
  cache.next_frame();
  EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCacheTest, ClearTakesANewGenerationAndPinnedTexturesGoToo) {
  TextureCache cache(platform.renderer());
  TextureCache other(platform.renderer());
  // Generations differ between caches as well as across clear(), so a remembered number cannot
  // match the wrong cache or an emptied one.
  EXPECT_NE(cache.generation(), other.generation());
  const uint8_t px[1] = {1};
  cache.get("a", px, 1, 1, pal);
  // A pin protects against eviction and trim() but not against clear(), which drops everything.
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
  // trim() needs no exceeded budget: it drops "old", last used in frame 0, and leaves two textures
  // of 4 bytes.
  cache.trim();
  EXPECT_EQ(cache.peek("old"), nullptr);
  EXPECT_NE(cache.peek("pinned"), nullptr);
  EXPECT_NE(cache.peek("fresh"), nullptr);
  EXPECT_EQ(cache.bytes(), 8u);
}

}  // namespace texture_cache_test
