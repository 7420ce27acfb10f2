#pragma once
// The game's Unicode font for HUD text, loaded once per process, and its white glyph textures:
// one texture per glyph serves every colour and the drop shadow through colour modulation.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "app/texture_cache.h"
#include "assets/mix.h"
#include "assets/ufnt.h"

namespace qv7engine {

// The font's top rows are never drawn: glyph textures and the line pitch leave them out.
inline constexpr int kHudSkipRows = 3;

// The HUD font, null until hud_font_load succeeds; HUD text falls back to the block font then.
extern const qv7assets::UFont* g_hud_font;
// The owner behind g_hud_font.
extern std::unique_ptr<qv7assets::UFont> g_hud_font_storage;

// Installs g_hud_font from "game.fnt" in "local.mix" nested in `archive` (the game's main
// archive), unless one is installed already. A missing entry is silent; any other failure writes
// "[hud] game.fnt unavailable: <why>" to stderr. Never throws a standard exception.
void hud_font_load(const qv7assets::MixFile& archive);

// Drops the HUD font, so that the next hud_font_load installs one again (for tests).
void hud_font_reset();

// The white glyph texture of a code point under "ug:<code point>": advance width by
// (cell height - 3) pixels. Null without a font, for a code point of no width, or for a cell of
// 3 rows or fewer (nothing is cached then).
SDL_Texture* hud_glyph_tex(TextureCache& cache, std::uint32_t code_point);

}  // namespace qv7engine
