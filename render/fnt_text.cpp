/*
 * Draws strings byte by byte, copying each glyph's texture at a pen position that then moves right
 * by the advance. One routine bakes the caller's palette into the textures and scales them; the
 * other keeps a single white set and tints it at draw time. Both ask drawn_glyph whether a byte
 * has something to draw, and move the pen either way.
 */
#include "render/fnt_text.h"

#include <cmath>
#include <string>

namespace qv7engine {

const qv7assets::Font* g_game_font = nullptr;
const qv7assets::Palette* g_game_font_pal = nullptr;

namespace {

// The glyph of byte c when it draws anything: not a space, inside the font's range, with an
// advance and pixels. Null otherwise.
const qv7assets::FontGlyph* drawn_glyph(const qv7assets::Font& font, int c, int adv) {
  if (c == ' ' || c < font.first() || c > font.last() || adv <= 0) return nullptr;
  const qv7assets::FontGlyph& g = font.glyph(c);
  return g.width > 0 && g.height > 0 ? &g : nullptr;
}

// Entry 0 is transparent, so a glyph's background stays clear; the rest is full white, which
// colour modulation turns into exactly the requested tint.
const qv7assets::Palette& white_palette() {
  static qv7assets::Palette pal;
  static bool filled = false;
  if (!filled) {
    pal[0] = {0, 0, 0, 0};
    for (size_t i = 1; i < pal.colors.size(); ++i) pal[i] = {255, 255, 255, 255};
    filled = true;
  }
  return pal;
}

}  // namespace

void draw_fnt_text_f(SDL_Renderer* r, TextureCache& cache, const qv7assets::Font& font,
                     const qv7assets::Palette& palette, std::string_view text, double x, double y,
                     std::string_view key_prefix, double scale) {
  std::string key(key_prefix);
  for (char ch : text) {
    // Through unsigned char, byte 0xE9 is 233 and not -23 where char is signed.
    const int c = static_cast<unsigned char>(ch);
    int adv = font.width(c);
    if (const qv7assets::FontGlyph* g = drawn_glyph(font, c, adv)) {
      key.resize(key_prefix.size());
      key += std::to_string(c);
      if (SDL_Texture* t = cache.get(key, g->pixels.data(), g->width, g->height, palette)) {
        const long left = std::lround(x);
        // The width is the gap between two rounded edges, so neighbours meet without a seam: 5
        // wide at scale 1.5 from 0 gives 8, the next from 7.5 gives 7.
        const SDL_Rect dst{static_cast<int>(left), static_cast<int>(std::lround(y)),
                           static_cast<int>(std::lround(x + g->width * scale) - left),
                           static_cast<int>(std::lround(g->height * scale))};
        SDL_RenderCopy(r, t, nullptr, &dst);
      }
    }
    if (adv <= 0) adv = font.height() / 2;
    x += adv * scale;
  }
}

void hud_text_rgb(SDL_Renderer* r, TextureCache& cache, const qv7assets::Font& font,
                  std::string_view text, int x, int y, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue) {
  const qv7assets::Palette& white = white_palette();
  for (char ch : text) {
    const int c = static_cast<unsigned char>(ch);
    int adv = font.width(c);
    if (const qv7assets::FontGlyph* g = drawn_glyph(font, c, adv)) {
      const std::string key = "fntw:" + std::to_string(c);
      if (SDL_Texture* t = cache.get(key, g->pixels.data(), g->width, g->height, white)) {
        const SDL_Rect dst{x, y, g->width, g->height};
        SDL_SetTextureColorMod(t, red, green, blue);
        SDL_RenderCopy(r, t, nullptr, &dst);
        // The texture is shared through the cache, so the tint is undone for its next use.
        SDL_SetTextureColorMod(t, 255, 255, 255);
      }
    }
    if (adv <= 0) adv = font.height() / 2;
    x += adv;
  }
}

}  // namespace qv7engine
