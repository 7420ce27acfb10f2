#include "render/obj_tint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/render/obj_fixture.h"

namespace obj_tint_test {

using namespace qv7engine;
using qv7rendertest::near;
using qv7test::Rgb;

class ObjTintTest : public qv7rendertest::ObjCanvas {
 protected:
  // A w by h texture of one opaque colour, made through the cache as the primitives make theirs.
  SDL_Texture* solid(const char* key, Rgb c, int w = 8, int h = 8) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, 255});
    return cache_.get_rgba(key, px.data(), w, h);
  }
  const SDL_Rect dst_{20, 10, 8, 8};
};

TEST_F(ObjTintTest, IdentityTintIsStoredAsNone) {
  const ObjTint identity{};
  set_obj_tint(&identity);
  EXPECT_EQ(obj_tint(), nullptr);
  const ObjTint half{255, 255, 255, 0, 0, 0, 128};
  set_obj_tint(&half);
  EXPECT_EQ(obj_tint(), &half);
  EXPECT_EQ(g_obj_tint, &half);
  set_obj_tint(nullptr);
  EXPECT_EQ(obj_tint(), nullptr);
  // Any field away from the identity keeps the tint.
  for (int field = 0; field < 7; ++field) {
    ObjTint t{};
    reinterpret_cast<uint8_t*>(&t)[field] = field < 3 || field == 6 ? 254 : 1;
    set_obj_tint(&t);
    EXPECT_EQ(obj_tint(), &t) << field;
  }
}

TEST_F(ObjTintTest, WithoutTintThePlainCopyKeepsTheColours) {
  SDL_Texture* t = solid("t:plain", {200, 100, 50});
  EXPECT_EQ(blit_object(r(), t, &dst_), 0);
  EXPECT_EQ(canvas_.count(dst_, Rgb{200, 100, 50}), 64);
  EXPECT_EQ(canvas_.at(19, 10), (Rgb{0, 0, 0}));
  // Without a texture the renderer's failure comes back and nothing is drawn.
  const ObjTint half{255, 255, 255, 0, 0, 0, 128};
  set_obj_tint(&half);
  EXPECT_NE(blit_object(r(), nullptr, &dst_), 0);
}

TEST_F(ObjTintTest, MultipliersAndAlphaModulateAndAreResetAfterwards) {
  SDL_Texture* t = solid("t:mul", {200, 100, 50});
  const ObjTint mul{128, 255, 0, 0, 0, 0, 255};
  set_obj_tint(&mul);
  blit_object(r(), t, &dst_);
  EXPECT_TRUE(near(canvas_.at(20, 10), {100, 100, 0}, 1)) << int(canvas_.at(20, 10).r);

  canvas_.clear(0, 0, 200);
  const ObjTint half{255, 255, 255, 0, 0, 0, 128};
  set_obj_tint(&half);
  blit_object(r(), t, &dst_);
  const Rgb blended = canvas_.at(24, 14);
  EXPECT_TRUE(near(blended, {100, 50, 124}, 2))
      << int(blended.r) << "," << int(blended.g) << "," << int(blended.b);

  uint8_t cr = 0, cg = 0, cb = 0, ca = 0;
  SDL_GetTextureColorMod(t, &cr, &cg, &cb);
  SDL_GetTextureAlphaMod(t, &ca);
  EXPECT_EQ((Rgb{cr, cg, cb}), (Rgb{255, 255, 255}));
  EXPECT_EQ(ca, 255);
  // The same texture drawn plainly afterwards is untouched by the earlier tint.
  set_obj_tint(nullptr);
  canvas_.clear(0, 0, 0);
  blit_object(r(), t, &dst_);
  EXPECT_EQ(canvas_.count(dst_, Rgb{200, 100, 50}), 64);
}

TEST_F(ObjTintTest, AdditionsDrawASecondAdditiveCopyAndRestoreTheBlendMode) {
  SDL_Texture* t = solid("t:add", {100, 100, 100});
  const ObjTint red{255, 255, 255, 255, 0, 0, 255};
  set_obj_tint(&red);
  blit_object(r(), t, &dst_);
  // First copy (100, 100, 100), then the texture times (255, 0, 0) added on top.
  EXPECT_TRUE(near(canvas_.at(22, 12), {200, 100, 100}, 1)) << int(canvas_.at(22, 12).r);
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetTextureBlendMode(t, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
  uint8_t cr = 0, cg = 0, cb = 0;
  SDL_GetTextureColorMod(t, &cr, &cg, &cb);
  EXPECT_EQ((Rgb{cr, cg, cb}), (Rgb{255, 255, 255}));

  // Whatever blend mode the texture had comes back, not a fixed one.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  blit_object(r(), t, &dst_);
  SDL_GetTextureBlendMode(t, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
}

TEST_F(ObjTintTest, NoAdditionsMeansOneCopy) {
  // Over a bright ground a second additive copy would show; a pure alpha tint must not add.
  SDL_Texture* t = solid("t:one", {100, 100, 100});
  canvas_.clear(100, 100, 100);
  const ObjTint fade{255, 255, 255, 0, 0, 0, 200};
  set_obj_tint(&fade);
  blit_object(r(), t, &dst_);
  EXPECT_TRUE(near(canvas_.at(22, 12), {100, 100, 100}, 1));
}

}  // namespace obj_tint_test
