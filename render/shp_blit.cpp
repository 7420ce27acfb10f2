/*
 * Draws indexed sprite frames from cached textures. The public functions check the frame index and
 * skip empty frames, then frame_texture returns the cached texture or decodes the frame and has
 * the cache make one, and copy_frame places it. The blits pass their key through side_tex_key
 * first, while shp_frame_tex uses it as given.
 */
#include "render/shp_blit.h"

#include <string>
#include <vector>

#include "render/sidebar_mix.h"

namespace qv7engine {

namespace {

bool empty_frame(const qv7assets::ShpFrame& f) { return f.width <= 0 || f.height <= 0; }

// The cached texture of a frame known to be in range and not empty.
SDL_Texture* frame_texture(TextureCache& cache, std::string_view key, const qv7assets::ShpFile& shp,
                           int frame, const qv7assets::Palette& palette) {
  // Looking first spares the decoding on every later draw; a hit ignores the sprite and palette
  // passed in.
  if (SDL_Texture* t = cache.peek(key)) return t;
  const qv7assets::ShpFrame& f = shp.frames()[static_cast<size_t>(frame)];
  const std::vector<uint8_t> pixels = shp.decode_indexed(frame);
  return cache.get(key, pixels.data(), f.width, f.height, palette);
}

void copy_frame(SDL_Renderer* r, SDL_Texture* t, const qv7assets::ShpFrame& f, int x, int y) {
  // The frame's own offset is added to the canvas corner: a frame at (3, 4) drawn at (100, 50)
  // lands at (103, 54).
  const SDL_Rect dst{x + f.x, y + f.y, f.width, f.height};
  SDL_RenderCopy(r, t, nullptr, &dst);
}

}  // namespace

SDL_Texture* shp_frame_tex(TextureCache& cache, std::string_view key, const qv7assets::ShpFile& shp,
                           int frame, const qv7assets::Palette& palette) {
  if (frame < 0 || frame >= shp.frame_count()) return nullptr;
  if (empty_frame(shp.frames()[static_cast<size_t>(frame)])) return nullptr;
  return frame_texture(cache, key, shp, frame, palette);
}

void blit_shp(SDL_Renderer* r, TextureCache& cache, std::string_view key,
              const qv7assets::ShpFile& shp, int frame, const qv7assets::Palette& palette, int x,
              int y) {
  if (frame >= shp.frame_count()) return;
  const std::string styled = side_tex_key(key);
  const qv7assets::ShpFrame& f = shp.frame_info(frame);  // a negative index throws here
  if (empty_frame(f)) return;
  if (SDL_Texture* t = frame_texture(cache, styled, shp, frame, palette)) copy_frame(r, t, f, x, y);
}

void blit_shp(SDL_Renderer* r, TextureCache& cache, std::string_view key,
              const qv7assets::ShpFile& shp, const qv7assets::Palette& palette, int x, int y) {
  blit_shp(r, cache, key, shp, 0, palette, x, y);
}

void blit_shp_alpha(SDL_Renderer* r, TextureCache& cache, std::string_view key,
                    const qv7assets::ShpFile& shp, int frame, const qv7assets::Palette& palette,
                    int x, int y, uint8_t alpha) {
  // shp_frame_tex rejects negative indices too, so this variant returns where blit_shp throws.
  SDL_Texture* t = shp_frame_tex(cache, side_tex_key(key), shp, frame, palette);
  if (!t) return;
  SDL_SetTextureAlphaMod(t, alpha);
  copy_frame(r, t, shp.frames()[static_cast<size_t>(frame)], x, y);
  // The texture is shared through the cache, so without this reset later opaque draws of the same
  // key would stay translucent.
  SDL_SetTextureAlphaMod(t, 255);
}

}  // namespace qv7engine
