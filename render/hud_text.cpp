/*
 * Lays out and draws HUD strings and tooltip panels. hud_text looks at g_hud_font on each call:
 * with a font it draws line by line through cached glyph textures, without one it hands the text
 * to the block font. draw_tooltip_box measures with the same choice of font, clamps and fills its
 * panel, then calls hud_text for the words. The backdrop is painted before the text, which would
 * otherwise be dimmed by it.
 */
#include "render/hud_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/block_font.h"
#include "render/hud_font.h"
#include "render/sidebar_mix.h"

namespace qv7engine {

namespace {

int line_feeds(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

int byte_length(std::string_view text) { return static_cast<int>(text.size()); }

// Blending must be on for the backdrop's alpha of 175 to let the scene through. The renderer keeps
// this mode and colour afterwards, so a caller that draws next sets its own colour.
void fill_backdrop(SDL_Renderer* r, const SDL_Rect& box) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, kHudBackdrop.r, kHudBackdrop.g, kHudBackdrop.b, kHudBackdrop.a);
  SDL_RenderFillRect(r, &box);
}

// The backdrop box of a text `w` pixels wide with `n` line feeds `pitch` apart.
SDL_Rect backdrop_box(int x, int y, int w, int n, int pitch, int align, double scale) {
  const int shift = align == kHudAlignCentre ? w / 2 : align == kHudAlignRight ? w : 0;
  SDL_Rect box{x - shift - 2, y - 1, w + 4, 15 + n * pitch};
  if (scale != 1.0) {
    // Scaling is about the anchor x, so the box stays aligned with the text. Centred at x = 100
    // with w = 40, the unscaled box starts at 78; at scale 2 it starts at 100 - 22 * 2 = 56 and is
    // 88 wide.
    box = {x + static_cast<int>((box.x - x) * scale), y + static_cast<int>(-scale),
           static_cast<int>((w + 4) * scale), static_cast<int>((15 + n * pitch) * scale)};
  }
  return box;
}

void copy_at(SDL_Renderer* r, SDL_Texture* t, double px, double py, int w, int h) {
  const SDL_Rect dst{static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), w, h};
  SDL_RenderCopy(r, t, nullptr, &dst);
}

void draw_font_lines(SDL_Renderer* r, TextureCache& cache, const qv7assets::UFont& font,
                     std::string_view text, int x, int y, SDL_Color colour, int align, double scale) {
  const int pitch = font.line_height() - kHudSkipRows;
  const int glyph_h = static_cast<int>(std::lround((font.cell_height() - kHudSkipRows) * scale));
  size_t start = 0;
  for (int line_no = 0;; ++line_no) {
    // Without a further line feed find gives npos, which min turns into the text's end. After a
    // trailing line feed start equals the size, which substr accepts, and the last line is empty.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const double lw = font.text_width(line);
    const double shift = align == kHudAlignCentre ? lw * scale * 0.5 : align == kHudAlignRight ? lw * scale : 0.0;
    double pen = x - shift;
    const double ly = y + static_cast<double>(pitch) * line_no * scale;
    for (std::uint32_t cp : qv7assets::UFont::decode_utf8(line)) {
      const int adv = font.width(cp);
      // A code point without width draws nothing but still leaves a gap of 4 scaled pixels.
      if (adv < 1) {
        pen += 4 * scale;
        continue;
      }
      if (SDL_Texture* t = hud_glyph_tex(cache, cp)) {
        const int w = static_cast<int>(std::lround(adv * scale));
        // Three black copies, one scaled pixel right, down and diagonal, make the shadow. They
        // come before the coloured copy, which has to lie on top, and stay opaque even when the
        // colour is translucent.
        SDL_SetTextureColorMod(t, 0, 0, 0);
        SDL_SetTextureAlphaMod(t, 255);
        copy_at(r, t, pen + scale, ly, w, glyph_h);
        copy_at(r, t, pen, ly + scale, w, glyph_h);
        copy_at(r, t, pen + scale, ly + scale, w, glyph_h);
        SDL_SetTextureColorMod(t, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(t, colour.a);
        copy_at(r, t, pen, ly, w, glyph_h);
        // The glyph texture is shared by all colours, so its modulation goes back to neutral for
        // the next use.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
      }
      pen += adv * scale;
    }
    if (end >= text.size()) break;
    start = end + 1;
  }
}

}  // namespace

void hud_text(SDL_Renderer* r, TextureCache& cache, std::string_view text, int x, int y,
              SDL_Color colour, int align, bool box, double scale) {
  const qv7assets::UFont* font = g_hud_font;
  if (font) {
    if (box) {
      const SDL_Rect b = backdrop_box(x, y, font->text_width(text), line_feeds(text),
                                      font->line_height() - kHudSkipRows, align, scale);
      fill_backdrop(r, b);
    }
    draw_font_lines(r, cache, *font, text, x, y, colour, align, scale);
    return;
  }
  const int len = byte_length(text);
  if (box) {
    fill_backdrop(r, backdrop_box(x, y, kBlockAdvance * len, line_feeds(text), kHudFallbackPitch, align,
                                  scale));
  }
  const int shift = align == kHudAlignCentre ? 3 * len : align == kHudAlignRight ? kBlockAdvance * len : 0;
  draw_text(r, text, x - shift, y, 1, colour.r, colour.g, colour.b);
}

void draw_tooltip_box(SDL_Renderer* r, TextureCache& cache, std::string_view text, int x, int y,
                      int screen_w, int screen_h, bool anchor_left, double scale) {
  if (text.empty()) return;
  const SDL_Color c = hud_ui_color();
  const qv7assets::UFont* font = g_hud_font;
  const int text_w = font ? font->text_width(text) : kBlockAdvance * byte_length(text);
  const int pitch = font ? font->line_height() - kHudSkipRows : kHudFallbackPitch;
  // The 8 extra pixels are a margin of 4 on each side, matching the 4 * scale inset of the text
  // below.
  const int w = static_cast<int>((text_w + 8) * scale);
  const int h = static_cast<int>((line_feeds(text) * pitch + 19) * scale);
  int bx = anchor_left ? x - w - 4 : x + 12;
  int by = anchor_left ? y : y + 18;
  // The right limit is itself held at 0, so a panel wider than the screen starts at the left edge.
  // With a screen of 800 and w = 108, a point at 750 asks for 762 and gets 692.
  bx = bx < 0 ? 0 : std::min(bx, std::max(0, screen_w - w));
  by = by < 0 ? 0 : std::min(by, std::max(0, screen_h - h));
  const SDL_Rect panel{bx, by, w, h};
  fill_backdrop(r, panel);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_RenderDrawRect(r, &panel);
  // No backdrop is asked for here: the panel is already filled, and a second translucent layer
  // would darken it.
  hud_text(r, cache, text, bx + static_cast<int>(4 * scale), by + static_cast<int>(3 * scale), c,
           kHudAlignLeft, false, scale);
}

SDL_Color hud_ui_color() {
  // The names are compared by content, after the null test that strcmp needs; no name or a
  // different one gives the first accent.
  if (g_sidebar_mix && std::strcmp(g_sidebar_mix, kSidebarMix2) == 0) return kHudAccentSide2;
  return kHudAccentSide1;
}

}  // namespace qv7engine
