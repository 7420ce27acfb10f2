#pragma once
// HUD text: the game's Unicode font with a drop shadow, alignment, several lines, an optional
// dark backdrop and a scale; the block font stands in while the game font is not loaded.
// Tooltip panels are built on it.
#include <SDL.h>

#include <string_view>

#include "app/texture_cache.h"

namespace qv7engine {

enum HudAlign : int { kHudAlignLeft = 0, kHudAlignCentre = 1, kHudAlignRight = 2 };

inline constexpr SDL_Color kHudBackdrop{0, 0, 0, 175};
inline constexpr SDL_Color kHudAccentSide2{255, 255, 0, 255};
inline constexpr SDL_Color kHudAccentSide1{164, 210, 255, 255};
// Line pitch of the block-font fallback.
inline constexpr int kHudFallbackPitch = 9;

// UTF-8 text at (x, y); a line feed starts a new line. `align` 0 left, 1 centred on x, 2
// right-aligned to x. `box` draws the backdrop first.
void hud_text(SDL_Renderer* r, TextureCache& cache, std::string_view text, int x, int y,
              SDL_Color colour, int align, bool box, double scale);

// A tooltip panel near the point (x, y), kept inside the screen: below right of the point, or
// ending 4 pixels left of it with `anchor_left`. An empty text draws nothing.
void draw_tooltip_box(SDL_Renderer* r, TextureCache& cache, std::string_view text, int x, int y,
                      int screen_w, int screen_h, bool anchor_left, double scale);

// The HUD accent colour of the sidebar chrome in use.
SDL_Color hud_ui_color();

}  // namespace qv7engine
