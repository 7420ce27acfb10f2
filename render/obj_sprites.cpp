/*
 * Puts one object image on screen through the texture cache. Both functions check their input,
 * find the anchor and test the view before they touch the cache, so an unseen object costs no
 * decoding or upload. A texture is built only when its key is not cached yet. The tint is applied
 * by blit_object at the copy, which keeps it out of the cached pixels.
 */
#include "render/obj_sprites.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/world/unit.h"
#include "render/house_draw.h"
#include "render/obj_anchor.h"
#include "render/obj_tint.h"

namespace qv7engine {

namespace {

// Index 12 of a unit sprite is its shadow: black at half strength under the unit.
constexpr int kUnitShadowIndex = 12;
constexpr uint8_t kUnitShadowAlpha = 128;

// A rectangle that ends exactly at 0 or starts at the view's size is outside.
bool in_view(int64_t x, int64_t y, int64_t w, int64_t h, int view_w, int view_h) {
  return x + w > 0 && y + h > 0 && x < view_w && y < view_h;
}

}  // namespace

bool draw_unit(SDL_Renderer* r, TextureCache& cache, const Unit& u, const qv7assets::ShpFile& shp,
               const qv7assets::Palette& palette, const Camera& cam, int view_w, int view_h) {
  const int frame = u.anim_frame;
  if (frame < 0 || frame >= shp.frame_count()) return false;
  const qv7assets::ShpFrame& f = shp.frames()[static_cast<size_t>(frame)];
  const ScreenPos a = unit_anchor(u, cam);
  // The canvas is centred on the anchor and the frame sits at its own offset within it: anchor
  // 200, canvas 100 and f.x 40 give 190.
  const int64_t x = int64_t{a.first} - shp.width() / 2 + f.x;
  const int64_t y = int64_t{a.second} - shp.height() / 2 + f.y;
  if (!in_view(x, y, f.width, f.height, view_w, view_h)) return false;

  // The name serves only the cache key. The pixels come from shp, so for a disguised unit the
  // caller has to pass the disguise's sprite.
  const std::string& name = u.disguised ? u.disguise_name : u.type_name;
  const int house = u.disguised ? u.disguise_house : u.house;
  char key[80];
  std::snprintf(key, sizeof key, "unit:%s:%d:c%d", name.c_str(), frame, house_draw_key(house));
  SDL_Texture* tex = cache.peek(key);
  if (!tex) {
    const std::vector<uint8_t> pixels = shp.decode_indexed(frame);
    tex = cache.get_shadowed(key, pixels.data(), f.width, f.height,
                             house_draw_palette(palette, house), kUnitShadowIndex,
                             kUnitShadowAlpha);
  }
  const SDL_Rect dst{static_cast<int>(x), static_cast<int>(y), f.width, f.height};
  blit_object(r, tex, &dst);
  return true;
}

bool draw_voxel_sprite(SDL_Renderer* r, TextureCache& cache, std::string_view key,
                       const VoxelSprite& sprite, double x, double y, int level, const Camera& cam,
                       int view_w, int view_h, int lift) {
  // Must come before the casts below, where a negative size would turn into a huge one.
  if (sprite.w <= 0 || sprite.h <= 0) return false;
  // A sprite whose pixels fall short of its size would have the texture read past them.
  if (sprite.rgba.size() < size_t(sprite.w) * size_t(sprite.h) * 4) return false;
  const ScreenPos a = object_anchor(x, y, level, cam);
  const int64_t sx = int64_t{a.first} - sprite.ox;
  const int64_t sy = int64_t{a.second} - lift - sprite.oy;
  if (!in_view(sx, sy, sprite.w, sprite.h, view_w, view_h)) return false;
  // A cached texture wins over the sprite's pixels, so a changed image needs a new key.
  SDL_Texture* tex = cache.peek(key);
  if (!tex) tex = cache.get_rgba(key, sprite.rgba.data(), sprite.w, sprite.h);
  const SDL_Rect dst{static_cast<int>(sx), static_cast<int>(sy), sprite.w, sprite.h};
  blit_object(r, tex, &dst);
  return true;
}

}  // namespace qv7engine
