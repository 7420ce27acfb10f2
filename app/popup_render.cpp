/*
 * Draws the popup back to front: the panel, the wrapped message, then each button with its label.
 * Layout is given in canvas units and turned into device pixels through the transform. Sprites and
 * the art font are used where available; a missing sprite falls back to a flat box and a missing
 * font to the shell painter's text, each independently of the other.
 */
#include "app/popup_render.h"

#include <algorithm>
#include <cmath>

#include "app/shell_geometry.h"
#include "app/shell_painter.h"
#include "app/shell_widgets.h"

namespace qv7engine {

namespace {

// Blending is off during the fill, so the box is opaque; the renderer's previous blend mode is put
// back afterwards.
void flat_box(SDL_Renderer* r, const SDL_Rect& d, SDL_Color fill, SDL_Color edge) {
  SDL_BlendMode old;
  SDL_GetRenderDrawBlendMode(r, &old);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, fill.r, fill.g, fill.b, 255);
  SDL_RenderFillRect(r, &d);
  SDL_SetRenderDrawColor(r, edge.r, edge.g, edge.b, 255);
  SDL_RenderDrawRect(r, &d);
  SDL_SetRenderDrawBlendMode(r, old);
}

}  // namespace

void popup_render(SDL_Renderer* r, TextureCache* cache, const ShellArt* art, const ShellXform& xf,
                  std::string_view text, const std::vector<std::string>& labels, int hover,
                  int pressed, bool small_panel) {
  const SDL_Rect panel = xf.dev(kPopupPanel);
  std::string_view sprite =
      small_panel && art && art->frames(kSpritePopupSmall) > 0 ? kSpritePopupSmall : kSpritePopupLarge;
  if (!(art && art->draw_piece(r, cache, sprite, panel))) {
    flat_box(r, panel, kPopupPanelFlat, kPopupEdge);
  }

  ShellPainter p{r, cache, art, xf};
  bool art_font = art && art->has_font();
  // The art font is magnified by whole steps, never below 1: a scale of 1 gives 0.75, rounded to
  // 1, and a scale of 2 gives 1.5, rounded to 2.
  int f = std::max(1, static_cast<int>(std::lround(12 * xf.s / 16)));
  std::vector<std::string> lines = shell_wrap(p, text, kPopupTextW);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // A blank line draws nothing but still takes up its line height, since y follows k.
    if (lines[k].empty()) continue;
    int y = kPopupTextY + kPopupLineH * static_cast<int>(k);
    if (art_font) {
      double px = std::lround(kPopupTextX * xf.s + xf.ox);
      double py = std::lround(y * xf.s + xf.oy) +
                  (std::lround(kPopupLineH * xf.s) - art->font_height() * f) * 0.5;
      art->draw_text(r, cache, lines[k], px, py, ShellTone::bright, "opy:", f);
    } else {
      p.text12(lines[k], kPopupTextX, y, kPopupTextW, kPopupLineH, kAlignLeft, ShellTone::bright);
    }
  }

  int count = static_cast<int>(labels.size());
  int button_frames = art ? art->frames(kSpritePopupButton) : 0;
  for (int j = 0; j < count; ++j) {
    SDL_Rect cb = popup_button_canvas(j, count);
    SDL_Rect d = xf.dev(cb);
    int frame = j == pressed ? 1 : j == hover ? 2 : 0;
    // Pressed wins over hover. A sprite with two frames has no frame 2, so a hovered button shows
    // frame 0.
    if (frame >= button_frames) frame = 0;
    // The frame count is 0 when art is null, so this test also guards the call through art.
    if (!(button_frames > 0 &&
          art->draw_frame(r, cache, kSpritePopupButton, frame, d, SDL_Color{255, 255, 255, 255}))) {
      flat_box(r, d, kPopupButtonFlat, kPopupEdge);
    }
    const std::string& label = labels[static_cast<std::size_t>(j)];
    if (label.empty()) continue;
    if (art_font) {
      double width = art->text_width(label);
      double px = std::lround(kPopupButtonX * xf.s + xf.ox) +
                  (std::lround(kPopupButtonW * xf.s) - width * f) * 0.5;
      double py = std::lround(cb.y * xf.s + xf.oy) +
                  (std::lround(kPopupButtonH * xf.s) - art->font_height() * f) * 0.5;
      art->draw_text(r, cache, label, px, py, ShellTone::bright, "opy:", f);
    } else {
      p.text12(label, cb.x + 2, cb.y, cb.w - 4, cb.h, kAlignCentre, ShellTone::bright);
    }
  }
}

}  // namespace qv7engine
