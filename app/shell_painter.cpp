/*
 * Draws the shell's widgets, turning canvas units into device pixels through xf. Widgets are built
 * from a few primitives: fills, outlines and text. Where the menu art has a usable sprite or font
 * it is used; otherwise the same widget is drawn with flat shapes and the block font. Text is
 * measured, cut to its width, aligned and then drawn, and all those steps must use the same glyph
 * scale, or the cut and the alignment would not fit what appears.
 */
#include "app/shell_painter.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "app/block_font.h"
#include "app/texture_cache.h"
#include "app/shell_geometry.h"
#include "app/utf8_cut.h"

namespace qv7engine {

namespace {

// The block font shows one cell per character; characters it lacks show as '?'.
char block_char(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  // text() passes only the first byte of each character, so a two-byte letter becomes one '?' and
  // not two.
  return b < 0x80 ? s[i] : '?';
}

// Visible width in pixels of n block cells at glyph scale g (no trailing blank column).
int block_width(std::size_t n, int g) {
  return n == 0 ? 0 : (static_cast<int>(n) * kBlockAdvance - 1) * g;
}

}  // namespace

SDL_Color shell_tone_colour(ShellTone tone) {
  switch (tone) {
    case ShellTone::dim: return kShellDim;
    case ShellTone::heading: return kShellHeading;
    case ShellTone::bright: break;
  }
  return kShellBright;
}

int ShellPainter::glyph_scale(int size) const {
  // The menu font is 16 points high at scale 1; the block font's 7 rows read as 12 points.
  double per = art && art->has_font() ? 16.0 : 12.0;
  // Glyphs scale by whole numbers only. Size 12 at xf.s = 3 gives 36 / 12 = 3 for the block font
  // but 36 / 16 = 2.25, so 2, for the menu font; a small window still gets 1.
  return std::max(1, static_cast<int>(std::lround(size * xf.s / per)));
}

// The result is in device pixels, not canvas units, so compare it only with values already scaled
// by xf.
int ShellPainter::text_width_px(std::string_view s, int size) const {
  int g = glyph_scale(size);
  if (art && art->has_font()) return art->text_width(s) * g;
  return block_width(utf8_count(s), g);
}

std::string ShellPainter::fit(std::string_view s, int w, int size) const {
  int limit = static_cast<int>(std::lround(w * xf.s));
  if (text_width_px(s, size) <= limit) return std::string(s);
  // Character starts, so the cut never splits a multi-byte character.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t next = i + utf8_char_len(s, i);
    // Measures the whole prefix each time and stops at the first one that is too wide. If not even
    // one character fits, the result is empty and text() draws nothing.
    if (text_width_px(s.substr(0, next), size) > limit) break;
    keep = i = next;
  }
  return std::string(s.substr(0, keep));
}

void ShellPainter::text(std::string_view s, int x, int y, int w, int h, int align, ShellTone tone,
                        std::string_view key_prefix, int size) const {
  if (s.empty() || !renderer) return;
  std::string cut = fit(s, w, size);
  if (cut.empty()) return;
  SDL_Rect box = xf.dev(x, y, w, h);
  int g = glyph_scale(size);
  // Measured after the cut, because alignment depends on the width that is really drawn: 60 pixels
  // centred in a box of 100 start 20 from its left edge.
  int tw = text_width_px(cut, size);
  int px = align == kAlignCentre ? box.x + (box.w - tw) / 2
           : align == kAlignRight ? box.x + box.w - tw
                                  : box.x;
  if (art && art->has_font()) {
    int py = box.y + (box.h - art->font_height() * g) / 2;
    art->draw_text(renderer, cache, cut, px, py, tone, key_prefix, g);
    return;
  }
  int py = box.y + (box.h - kBlockGlyphH * g) / 2;
  SDL_Color c = shell_tone_colour(tone);
  std::string cells;
  // One cell per character keeps the drawn width equal to the one text_width_px computed from
  // utf8_count.
  for (std::size_t i = 0; i < cut.size(); i += utf8_char_len(cut, i)) cells += block_char(cut, i);
  draw_text(renderer, cells, px, py, g, c.r, c.g, c.b);
}

void ShellPainter::fill_dev(const SDL_Rect& d, SDL_Color c) const {
  SDL_BlendMode old;
  SDL_GetRenderDrawBlendMode(renderer, &old);
  // With blending off the colour replaces what is there, and c.a is ignored. The old mode is put
  // back so that later drawing is not affected; the draw colour is not restored.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
  SDL_RenderFillRect(renderer, &d);
  SDL_SetRenderDrawBlendMode(renderer, old);
}

void ShellPainter::fill(const SDL_Rect& r, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) const {
  fill_dev(xf.dev(r), SDL_Color{red, green, blue, 255});
}

// Leaves the blend mode as it finds it, so c.a has an effect only if the renderer is already
// blending.
void ShellPainter::outline(const SDL_Rect& r, SDL_Color c) const {
  SDL_Rect d = xf.dev(r);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderDrawRect(renderer, &d);
}

void ShellPainter::shade(const SDL_Rect& r, SDL_Color c) const {
  SDL_Rect d = xf.dev(r);
  SDL_BlendMode old;
  SDL_GetRenderDrawBlendMode(renderer, &old);
  // Unlike fill_dev this needs blending, since the colour's alpha sets how much of the picture
  // underneath stays visible.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer, &d);
  SDL_SetRenderDrawBlendMode(renderer, old);
}

void ShellPainter::checkbox(const SDL_Rect& r, bool checked, std::string_view label,
                            bool enabled) const {
  SDL_Rect box{r.x, r.y - 1, 18, 18};
  // draw_piece returns false when the sprite cannot be drawn, so the flat version serves both for
  // absent art and for a single missing sprite.
  bool drawn = art && art->draw_piece(renderer, cache, checked ? "opt:chk_on" : "opt:chk_off",
                                      xf.dev(box));
  if (!drawn) {
    outline(box, enabled ? kShellEdge : kShellEdgeDim);
    // An 8-unit mark at offset 5 is centred in the 18-unit box: 5 + 8 + 5.
    if (checked) fill_dev(xf.dev(box.x + 5, box.y + 5, 8, 8), kShellMark);
  }
  text(label, r.x + 26, r.y, r.w - 26, r.h, kAlignLeft,
       enabled ? ShellTone::bright : ShellTone::dim, enabled ? "opy:" : "opd:", kShellTextSize);
}

void ShellPainter::trackbar(const SDL_Rect& r, int pos, int range, bool value_box,
                            std::string_view value, bool enabled) const {
  int box_w = value_box ? kTrackbarValueBoxW : 0;
  SDL_Rect bar{r.x, r.y, r.w - box_w, r.h};
  // Passes the full r.w, because trackbar_thumb_x subtracts box_w itself; passing bar.w would take
  // the value box off twice and shorten the thumb's travel.
  SDL_Rect thumb{r.x + trackbar_thumb_x(pos, range, r.w, box_w), r.y, kTrackbarThumbW, r.h};
  if (!(art && art->draw_piece(renderer, cache, "opt:track", xf.dev(bar)))) {
    outline(bar, enabled ? kShellEdge : kShellEdgeDim);
  }
  if (!(art && art->draw_piece(renderer, cache, "opt:thumb", xf.dev(thumb)))) {
    fill_dev(xf.dev(thumb), enabled ? kShellMark : kShellDim);
  }
  if (value_box) {
    outline({r.x + r.w - box_w, r.y, box_w, r.h}, enabled ? kShellEdge : kShellEdgeDim);
    text(value, r.x + r.w - (box_w - 1), r.y, box_w - 1, r.h, kAlignCentre,
         enabled ? ShellTone::bright : ShellTone::dim, enabled ? "opy:" : "opd:", kShellTextSize);
  }
  // Comes last so that it darkens the bar, thumb and value box together. An alpha of 110 out of
  // 255 leaves about 57% of their brightness.
  if (!enabled) shade(r, SDL_Color{0, 0, 0, 110});
}

void ShellPainter::edit(const SDL_Rect& r, std::string_view s, bool focused, bool caret) const {
  fill_dev(xf.dev(r), SDL_Color{0, 0, 0, 255});
  outline(r, focused ? kShellEdge : kShellEdgeDim);
  // While typing, the end of a long text (where the caret is) stays in view.
  std::string shown(s);
  int inner = r.w - 10;
  if (focused) {
    // Drops whole characters from the front until fit() has nothing left to cut: if four
    // characters fit, "abcdef" shows as "cdef". Without focus the start is shown, and text() cuts
    // the end.
    while (!shown.empty() && fit(shown, inner) != shown) {
      shown.erase(0, utf8_char_len(shown, 0));
    }
  }
  text(shown, r.x + 4, r.y, inner, r.h, kAlignLeft, ShellTone::bright, "opy:", kShellTextSize);
  if (focused && caret) {
    std::string drawn = fit(shown, inner);
    SDL_Rect box = xf.dev(r);
    // The caret follows the text in device pixels: the text's left edge, its measured width and a
    // gap of 2. The next line keeps it inside the right border when the text fills the field.
    int cx = xf.dev(r.x + 4, 0, 0, 0).x + text_width_px(drawn) + 2;
    cx = std::min(cx, box.x + box.w - 4);
    fill_dev(SDL_Rect{cx, box.y + 3, std::max(1, static_cast<int>(std::lround(xf.s))), box.h - 6},
             kShellBright);
  }
}

void ShellPainter::combo(const SDL_Rect& r, std::string_view s, bool enabled, bool open,
                         const SDL_Color* swatch) const {
  if (open && enabled) fill(r, kShellPressed.r, kShellPressed.g, kShellPressed.b);
  SDL_Color edge = enabled ? kShellEdge : kShellEdgeDim;
  outline(r, edge);
  int tx = r.x + 4;
  if (swatch) {
    fill_dev(xf.dev(r.x + 3, r.y + 3, r.h - 6, r.h - 6), *swatch);
    tx += r.h - 4;
  }
  int arrow = r.h;  // a square cell at the right end holds the arrow
  // The text ends where the arrow cell begins. For r.x = 10, r.w = 100 and r.h = 20 it gets 110 -
  // 20 - 14 = 76 units, or 60 with a swatch.
  text(s, tx, r.y, r.x + r.w - arrow - tx, r.h, kAlignLeft,
       enabled ? ShellTone::bright : ShellTone::dim, enabled ? "opy:" : "opd:", kShellTextSize);
  // A downward triangle, one device row at a time.
  SDL_Rect cell = xf.dev(r.x + r.w - arrow, r.y, arrow, r.h);
  SDL_Color c = enabled ? kShellBright : kShellDim;
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
  int half = cell.w / 4;
  int top = cell.y + (cell.h - half) / 2;
  int mid = cell.x + cell.w / 2;
  for (int i = 0; i < half; ++i) {
    // The half-width shrinks by one pixel per row, from half down to 1, which makes the triangle
    // point down.
    SDL_RenderDrawLine(renderer, mid - (half - i), top + i, mid + (half - i), top + i);
  }
}

bool ShellPainter::pcx(std::string_view key, const qv7assets::PcxImage& img, const SDL_Rect& dev,
                       bool blend) const {
  // Checked before the pixel pointer is handed on, so a picture with too few pixels is never read
  // past its end. The factors are widened first because width times height may not fit an int.
  if (!cache || img.width <= 0 || img.height <= 0 ||
      img.pixels.size() < static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height)) {
    return false;
  }
  // A picture the renderer cannot take comes back null (logged by the cache): left out.
  SDL_Texture* tex = cache->get(key, img.pixels.data(), img.width, img.height, img.palette);
  if (!tex) return false;
  // Set on each call, so a mode left on the texture by an earlier draw does not carry over.
  SDL_SetTextureBlendMode(tex, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  // `dev` is already in device pixels, so xf is not applied here.
  return SDL_RenderCopy(renderer, tex, nullptr, &dev) == 0;
}

}  // namespace qv7engine
