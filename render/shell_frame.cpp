/*
 * Paints a whole menu page in layers, with positions given in canvas units and mapped to the
 * device by ShellXform. draw_shell clears the target, then draws the chrome, the side slots, the
 * buttons, the movie and last the labels, title and status through shell_label. Later layers cover
 * earlier ones, so the order matters. Without art the sprite calls draw nothing, and flat
 * rectangles and the block font take their place.
 */
#include "render/shell_frame.h"

#include <algorithm>
#include <cmath>

#include "app/block_font.h"
#include "app/utf8_cut.h"

namespace qv7engine {

namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kDisabledTint{120, 120, 130, 255};
constexpr SDL_Color kDisabledShade{16, 16, 20, 120};
// Flat stand-ins while no menu art is loaded.
constexpr SDL_Color kFlatColumn{24, 26, 32, 255};
constexpr SDL_Color kFlatButton{40, 8, 8, 255};
constexpr SDL_Color kFlatButtonHot{70, 16, 10, 255};
constexpr SDL_Color kFlatButtonDown{60, 0, 0, 255};
constexpr SDL_Color kFlatButtonOff{30, 30, 34, 255};
constexpr SDL_Color kFlatEdge{255, 0, 0, 255};
constexpr SDL_Color kFlatEdgeOff{159, 0, 0, 255};
constexpr SDL_Color kLabelColour{255, 234, 140, 255};

void fill(SDL_Renderer* r, const SDL_Rect& d, SDL_Color c, SDL_BlendMode mode) {
  SDL_SetRenderDrawBlendMode(r, mode);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(r, &d);
}

void outline(SDL_Renderer* r, const SDL_Rect& d, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
  SDL_RenderDrawRect(r, &d);
}

// The y range for which (y - kSideTop) / kSideSlotH gives 0 to 5: signed division rounds toward
// zero, so 158 to 198 still give slot 0, while 157 would give -1 and 451 would give 6.
bool in_side_column(int y) { return y >= 158 && y <= 450; }

}  // namespace

int side_slot_of(int y) {
  // For y = 241 this is 42 / 42 = slot 1. For y = 198 the -1 wraps to a huge unsigned number,
  // which the range test turns into -1, and y = 451 gives 6, also outside.
  unsigned slot = static_cast<unsigned>(y - kSideTop) / kSideSlotH;
  return slot < static_cast<unsigned>(kSideSlots) ? static_cast<int>(slot) : -1;
}

void shell_label(SDL_Renderer* r, TextureCache* cache, const ShellArt* art, const ShellXform& xf,
                 std::string_view text, int x, int y, int w, int h, int scale, int dx, int dy,
                 SDL_Color block_colour) {
  if (text.empty()) return;
  SDL_Rect box = xf.dev(x, y, w, h);
  // Scale 1 is the floor: a text too wide even then is still drawn, centred and sticking out of
  // the box.
  int n = std::max(1, scale);
  int ox = static_cast<int>(std::lround(dx * xf.s));
  int oy = static_cast<int>(std::lround(dy * xf.s));
  if (art && art->has_font()) {
    int width = art->text_width(text);
    while (n > 1 && n * width > box.w) --n;
    int px = box.x + (box.w - n * width) / 2 + ox;
    int py = box.y + (box.h - n * art->font_height()) / 2 + oy;
    art->draw_text(r, cache, text, px, py, ShellTone::bright, "shf:", n);
    return;
  }
  // Block font: one cell per character, '?' for what it cannot show.
  std::string cells;
  // Steps by whole UTF-8 characters, so a multi-byte character becomes one '?' and not one per
  // byte.
  for (std::size_t i = 0; i < text.size(); i += utf8_char_len(text, i)) {
    cells += static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?';
  }
  // The last character needs no gap after it, hence the pixel taken off.
  int width = static_cast<int>(cells.size()) * kBlockAdvance - 1;
  while (n > 1 && n * width > box.w) --n;
  int px = box.x + (box.w - n * width) / 2 + ox;
  int py = box.y + (box.h - n * kBlockGlyphH) / 2 + oy;
  draw_text(r, cells, px, py, n, block_colour.r, block_colour.g, block_colour.b);
}

void draw_shell(SDL_Renderer* r, TextureCache* cache, const ShellArt* art, const ShellXform& xf,
                const std::vector<ShellButton>& buttons, int hover, int pressed,
                std::string_view title, std::string_view status, int warn_frame,
                SDL_Texture* movie, int top_variant, const int* side_frames) {
  SDL_SetRenderDrawColor(r, kShellClear.r, kShellClear.g, kShellClear.b, 255);
  SDL_RenderClear(r);
  auto frames = [art](std::string_view s) { return art ? art->frames(s) : 0; };
  // Draws one sprite frame into a canvas rectangle; with null art it does nothing and returns
  // false.
  auto piece = [&](std::string_view s, int frame, SDL_Rect canvas, SDL_Color mod = kWhite) {
    return art && art->draw_frame(r, cache, s, frame, xf.dev(canvas), mod);
  };

  // Chrome: background, lower strip, side top, warning light, side bottom.
  if (frames(kSpriteBackground) == 0) {
    fill(r, xf.dev(472, 0, 168, 480), kFlatColumn, SDL_BLENDMODE_NONE);
  }
  piece(kSpriteBackground, 0, {0, 0, 472, 448});
  piece(kSpriteLowerStrip, 0, {0, 448, 472, 32});
  // Variant 1 is used only when the sprite has a second frame; otherwise frame 0 stays.
  int top_frame = top_variant == 1 && frames(kSpriteSideTop) > 1 ? 1 : 0;
  piece(kSpriteSideTop, top_frame, {472, 0, 168, 199});
  if (int f = frames(kSpriteWarnLight); warn_frame >= 0 && f > 0) {
    // The counter may grow without limit, as it wraps to the sprite's length: 7 with 5 frames
    // shows frame 2.
    piece(kSpriteWarnLight, ((warn_frame % f) + f) % f, {508, 47, 92, 53});
  }
  piece(kSpriteSideBottom, 0, {472, 415, 168, 65});

  // Side slots: background, and the idle animation in the slots no button takes.
  bool occupied[kSideSlots] = {};
  // Marks the slots under buttons by the button's top edge, so that no idle animation is drawn
  // beneath them.
  for (const ShellButton& b : buttons) {
    if (int s = side_slot_of(b.y); s >= 0) occupied[s] = true;
  }
  int anim_frames = frames(kSpriteSideAnim);
  for (int i = 0; i < kSideSlots; ++i) {
    int y = kSideTop + kSideSlotH * i;
    piece(kSpriteSideBack, 0, {472, y, 168, kSideSlotH});
    // Frame 10 is the default for a free slot, so the sprite must have at least 11 frames; a
    // side_frames entry replaces it only when it lies within the sprite.
    if (!occupied[i] && anim_frames > 10) {
      int f = 10;
      if (side_frames && side_frames[i] >= 0 && side_frames[i] < anim_frames) f = side_frames[i];
      piece(kSpriteSideAnim, f, {484, y, 156, kSideSlotH});
    }
  }

  // Buttons.
  auto slot_frame = [&](const ShellButton& b) {
    // Gives -1 when no slot animation applies. Both the button loop and the label loop rely on
    // this to agree on which buttons are animating.
    if (!side_frames || !in_side_column(b.y)) return -1;
    int s = (b.y - kSideTop) / kSideSlotH;
    return s >= 0 && s < kSideSlots ? side_frames[s] : -1;
  };
  int main_frames = frames(kSpriteMainButton);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const ShellButton& b = buttons[i];
    bool is_hover = static_cast<int>(i) == hover, is_down = static_cast<int>(i) == pressed;
    SDL_Rect cr{b.x, b.y, b.w, b.h};
    SDL_Color mod = b.enabled ? kWhite : kDisabledTint;
    if (anim_frames > 0) {
      // Disabled wins over pressed, and pressed over hover.
      int f = !b.enabled ? 2 : is_down ? 4 : is_hover ? 3 : 2;
      // A running slot animation overrides the button's own state, even when disabled; a frame
      // past the sprite's end falls back to 0.
      if (int sf = slot_frame(b); sf >= 0) f = sf;
      if (f >= anim_frames) f = 0;
      piece(kSpriteSideAnim, f, cr, mod);
    } else if (main_frames > 0) {
      int f = !b.enabled ? 0 : is_down ? 2 : is_hover ? 1 : 0;
      if (f >= main_frames) f = 0;
      piece(kSpriteMainButton, f, cr, mod);
    } else {
      SDL_Color c = !b.enabled ? kFlatButtonOff : is_down ? kFlatButtonDown
                    : is_hover ? kFlatButtonHot : kFlatButton;
      SDL_Rect d = xf.dev(cr);
      fill(r, d, c, SDL_BLENDMODE_NONE);
      outline(r, d, b.enabled ? kFlatEdge : kFlatEdgeOff);
    }
  }

  // Drawn after the buttons, so the movie covers whatever lies in the 472 by 448 main area, but
  // not the labels that follow.
  if (movie) {
    SDL_Rect d = xf.dev(0, 0, 472, 448);
    SDL_SetTextureColorMod(movie, 255, 255, 255);
    SDL_RenderCopy(r, movie, nullptr, &d);
  }

  // Labels; a side button whose slot is animating shows the animation instead.
  int label_scale = std::max(1, static_cast<int>(std::lround(xf.s)));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const ShellButton& b = buttons[i];
    // Skips the disabled shade below as well as the label.
    if (slot_frame(b) >= 0) continue;
    bool is_down = static_cast<int>(i) == pressed;
    // A pressed button's label shifts 2 right and 5 down in canvas units.
    shell_label(r, cache, art, xf, b.label, b.x, b.y, b.w, b.h, label_scale, is_down ? 2 : 0,
                is_down ? 5 : 0, kLabelColour);
    if (!b.enabled) fill(r, xf.dev(b.x, b.y, b.w, b.h), kDisabledShade, SDL_BLENDMODE_BLEND);
  }

  // Rounds down where button labels round to nearest: at xf.s = 1.6 labels start from scale 2,
  // title and status from 1.
  int small_scale = std::max(1, static_cast<int>(std::floor(xf.s)));
  shell_label(r, cache, art, xf, title, 477, 2, 162, 16, small_scale, 0, 0, kLabelColour);
  shell_label(r, cache, art, xf, status, 477, 461, 162, 16, small_scale, 0, 0, kLabelColour);
  // The fills above change the renderer's blend mode, so it is left at blending for whatever is
  // drawn next.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace qv7engine
