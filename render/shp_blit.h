#pragma once
// Indexed sprite frames drawn through the texture cache: a frame is decoded and converted with
// a palette the first time its key is seen and afterwards drawn from the cached texture, so the
// key must name the sprite, the frame and the palette. Interface blits put the sprite canvas's
// top-left corner at the given point; the frame keeps its own place inside that canvas.
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "app/texture_cache.h"
#include "assets/pal.h"
#include "assets/shp.h"

namespace qv7engine {

// The texture of frame `frame` under `key` exactly as given, made on first use; null for an
// index outside the sprite and for an empty frame.
SDL_Texture* shp_frame_tex(TextureCache& cache, std::string_view key, const qv7assets::ShpFile& shp,
                           int frame, const qv7assets::Palette& palette);

// Frame `frame` with the canvas's top-left at (x, y), at the frame's own size, opaque (index 0
// clear); the key goes through side_tex_key. Nothing for an index at or past the frame count
// or an empty frame; a negative index throws "shp: frame index out of range".
void blit_shp(SDL_Renderer* r, TextureCache& cache, std::string_view key,
              const qv7assets::ShpFile& shp, int frame, const qv7assets::Palette& palette, int x,
              int y);

// Frame 0, as the sidebar and the pips draw it; nothing for a sprite without frames.
void blit_shp(SDL_Renderer* r, TextureCache& cache, std::string_view key,
              const qv7assets::ShpFile& shp, const qv7assets::Palette& palette, int x, int y);

// As blit_shp, with the texture's alpha modulation at `alpha` for this one copy; nothing for
// any index outside the sprite.
void blit_shp_alpha(SDL_Renderer* r, TextureCache& cache, std::string_view key,
                    const qv7assets::ShpFile& shp, int frame, const qv7assets::Palette& palette,
                    int x, int y, uint8_t alpha);

}  // namespace qv7engine
