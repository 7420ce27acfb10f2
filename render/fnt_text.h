#pragma once
// Text in the game's classic bitmap fonts: glyphs through a caller's palette at a fractional
// position and scale (menus, popups, credits), or through an all-white palette tinted per call
// (sidebar credits, world labels).
#include <SDL.h>

#include <cstdint>
#include <string_view>

#include "app/texture_cache.h"
#include "assets/fnt.h"
#include "assets/pal.h"

namespace qv7engine {

// The presentation's classic font and its palette; null until the presentation sets them.
extern const qv7assets::Font* g_game_font;
extern const qv7assets::Palette* g_game_font_pal;

// Byte by byte at (x, y); each glyph's texture is cached under `key_prefix` + the byte value
// in decimal, so a prefix must stand for one palette. A byte without a glyph advances half the
// font height.
void draw_fnt_text_f(SDL_Renderer* r, TextureCache& cache, const qv7assets::Font& font,
                     const qv7assets::Palette& palette, std::string_view text, double x, double y,
                     std::string_view key_prefix, double scale);

// Unscaled text through the white palette (textures "fntw:<byte>"), tinted (red, green, blue).
void hud_text_rgb(SDL_Renderer* r, TextureCache& cache, const qv7assets::Font& font,
                  std::string_view text, int x, int y, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue);

}  // namespace qv7engine
