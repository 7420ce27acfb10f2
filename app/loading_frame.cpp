/*
 * Draws one frame of the loading page from the title, step name and fraction it is given, keeping
 * no state between calls.
 */
#include "app/loading_frame.h"

#include <cstdio>

#include "app/block_font.h"

namespace qv7engine {

void draw_loading_body(SDL_Renderer* r, int w, int h, std::string_view title,
                       std::string_view step, float fraction) {
  const SDL_Color ink = kLoadingInk;
  int len = static_cast<int>(title.size());
  // At scale 4 a character takes 24 pixels: 10 characters on an 800 wide frame start at (800 -
  // 240) / 2 = 280.
  draw_text(r, title, (w - 24 * len) / 2, h / 2 - 70, 4, ink.r, ink.g, ink.b);

  SDL_Rect bar{w / 4, h - 90, w / 2, 16};
  // The caller's blend mode is put back after the bar, since only the translucent trough needs
  // blending.
  SDL_BlendMode old;
  SDL_GetRenderDrawBlendMode(r, &old);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 192);
  SDL_RenderFillRect(r, &bar);
  SDL_SetRenderDrawColor(r, ink.r, ink.g, ink.b, 255);
  // Inset by 2 pixels on each side: at w = 800 and half done, 396 * 0.5 = 198 pixels.
  SDL_Rect done{bar.x + 2, bar.y + 2, static_cast<int>((w / 2 - 4) * fraction), 12};
  SDL_RenderFillRect(r, &done);
  SDL_RenderDrawRect(r, &bar);
  SDL_SetRenderDrawBlendMode(r, old);

  char pct[16];
  std::snprintf(pct, sizeof pct, "%d%%", static_cast<int>(100 * fraction + 0.5f));
  draw_text(r, pct, w / 4 + w / 2 + 12, h - 89, 2, ink.r, ink.g, ink.b);
  if (!step.empty()) {
    draw_text(r, step, w / 4, h - 64, 2, kLoadingStepInk.r, kLoadingStepInk.g, kLoadingStepInk.b);
  }
}

}  // namespace qv7engine
