/*
 * Loads the HUD font from a nested archive and turns its glyphs into white textures on demand.
 * g_hud_font borrows what g_hud_font_storage owns, so loading fills the storage before the pointer
 * and resetting clears the pointer first.
 */
#include "render/hud_font.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace qv7engine {

const qv7assets::UFont* g_hud_font = nullptr;
std::unique_ptr<qv7assets::UFont> g_hud_font_storage;

void hud_font_load(const qv7assets::MixFile& archive) {
  if (g_hud_font) return;
  try {
    const qv7assets::MixFile local = archive.open_nested("local.mix");
    const qv7assets::MixEntry* entry = local.find("game.fnt");
    if (!entry) return;
    // The font is parsed into a local first, so a throw leaves both globals as they were.
    auto font = std::make_unique<qv7assets::UFont>(qv7assets::UFont::load(local.read(*entry)));
    g_hud_font_storage = std::move(font);
    g_hud_font = g_hud_font_storage.get();
  } catch (const std::exception& e) {
    SDL_Log("[hud] game.fnt unavailable: %s", e.what());
  }
}

void hud_font_reset() {
  g_hud_font = nullptr;
  g_hud_font_storage.reset();
}

SDL_Texture* hud_glyph_tex(TextureCache& cache, std::uint32_t code_point) {
  const qv7assets::UFont* font = g_hud_font;
  if (!font) return nullptr;
  const int w = font->width(code_point);
  const int h = font->cell_height() - kHudSkipRows;
  if (w <= 0 || h <= 0) return nullptr;
  const std::string key = "ug:" + std::to_string(code_point);
  // A cached glyph returns here, before any pixels are built.
  if (SDL_Texture* t = cache.peek(key)) return t;
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Texture row 0 reads font row 3; unset pixels keep the zero fill and stay transparent.
      if (!font->pixel(code_point, x, y + kHudSkipRows)) continue;
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      for (size_t b = 0; b < 4; ++b) rgba[at + b] = 255;
    }
  }
  return cache.get_rgba(key, rgba.data(), w, h);
}

}  // namespace qv7engine
