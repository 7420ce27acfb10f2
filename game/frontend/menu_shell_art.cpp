/*
 * Resolves the sprite names that shell widgets ask for to loaded menu art and draws them through
 * SDL. A name is tried as a sprite with its palette, then as a PCX picture, and last as the
 * trackbar's track; frames and draw_frame look in that same order. Textures come from the caller's
 * cache by string key, so pictures that differ need different keys. Text takes the classic font in
 * a palette chosen by tone and key prefix. Art that did not load shows up as null pointers, on
 * which the queries give 0 or false and the draws do nothing.
 */
#include "game/frontend/menu_shell_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/popup_render.h"
#include "app/texture_cache.h"
#include "render/fnt_text.h"
#include "render/shell_frame.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {

// A sprite of the frame with the palette it is drawn in and its texture key (the frame number is
// added to keys of animated pieces).
struct MenuSprite {
  const qv7assets::ShpFile* shp = nullptr;
  const qv7assets::Palette* pal = nullptr;
  const char* key = "";
  bool keyed_by_frame = false;
};

// The chrome palette, the side backgrounds', the side animation's and the buttons'.
const qv7assets::Palette* menu_chrome_palette(const MenuArt& a) { return a.shell_pal_ok ? &a.shell_pal : a.pal; }
// Falls back to the chrome palette, which may itself be the archive palette or null, so callers
// still have to test the result.
const qv7assets::Palette* menu_side_palette(const MenuArt& a) {
  return a.shell2_pal_ok ? &a.shell2_pal : menu_chrome_palette(a);
}
const qv7assets::Palette* menu_anim_palette(const MenuArt& a) {
  return a.sdbtnanm_pal_ok ? &a.sdbtnanm_pal : menu_side_palette(a);
}
// Skips the side palette on its way down: the buttons' own, then the shell's, then the archive's.
const qv7assets::Palette* menu_button_palette(const MenuArt& a) {
  return a.mainbttn_pal_ok ? &a.mainbttn_pal : a.shell_pal_ok ? &a.shell_pal : a.pal;
}

// An unknown name gives a null shp and pal, and a known one may hold either as null when its art
// is missing, so callers test both. The popups have no fallback for dialog_pal: without it they
// count as absent.
MenuSprite menu_sprite(const MenuArt& a, std::string_view name) {
  if (name == kSpriteBackground) return {a.bg_s, menu_chrome_palette(a), "shell:bg_s"};
  if (name == kSpriteLowerStrip) return {a.lwscrn, menu_chrome_palette(a), "shell:lwscrn"};
  if (name == kSpriteSideTop) return {a.sdtp, menu_chrome_palette(a), "shell:sdtp"};
  if (name == kSpriteSideBottom) return {a.sdbtm, menu_chrome_palette(a), "shell:sdbtm"};
  if (name == kSpriteSideBack) return {a.sdbtnbkgd, menu_side_palette(a), "shell:sdbtnbkgd"};
  if (name == kSpriteSideAnim) return {a.sdbtnanm, menu_anim_palette(a), "shell:sdbtn", true};
  if (name == kSpriteWarnLight) return {a.sdwrnanm, menu_side_palette(a), "shell:sdwrn", true};
  if (name == kSpriteMainButton) return {a.btn, menu_button_palette(a), "shell:btn", true};
  if (name == kSpritePopupLarge) return {a.pudlgbga, a.dialog_pal, "shell:pudlga"};
  if (name == kSpritePopupSmall) return {a.pudlgbgs, a.dialog_pal, "shell:pudlgs"};
  if (name == "fsbkgdsm.shp") return {a.fsbkgdsm, a.fsscrn_pal, "shell:fsbkgd"};
  return {};
}

// The widget pieces drawn from PCX pictures, each in its own palette.
const qv7assets::PcxImage* menu_piece_picture(const MenuArt& a, std::string_view name) {
  if (name == "opt:chk_on") return a.cce_i;
  if (name == "opt:chk_off") return a.cue_i;
  if (name == "opt:thumb") return a.trakgrip;
  return nullptr;
}

// Only the red, green and blue of mod are applied; its alpha is ignored. A null texture is
// accepted and reported as false, so callers can pass a failed lookup straight in.
bool menu_copy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst, SDL_Color mod) {
  if (!t) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
  const bool done = SDL_RenderCopy(r, t, src, &dst) == 0;
  // The texture is shared through the cache, so a tint left on it would colour the next draw that
  // sets none.
  SDL_SetTextureColorMod(t, 255, 255, 255);
  return done;
}

SDL_Texture* menu_picture_tex(TextureCache& cache, const std::string& key, const qv7assets::PcxImage& img) {
  // The cache gets a bare pointer with no length, so a picture with fewer pixels than its size
  // claims must be refused here.
  if (img.width <= 0 || img.height <= 0 ||
      img.pixels.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
    return nullptr;
  return cache.get(key, img.pixels.data(), img.width, img.height, img.palette);
}

// The trackbar's track: its left and right ends at their own width (scaled to the bar's height),
// the middle piece stretched between them.
bool menu_track(const MenuArt& a, SDL_Renderer* r, TextureCache& cache, const SDL_Rect& dst, SDL_Color mod) {
  if (!a.trofl || !a.trofm || !a.trofr) return false;
  SDL_Texture* l = menu_picture_tex(cache, "shell:trofl", *a.trofl);
  SDL_Texture* m = menu_picture_tex(cache, "shell:trofm", *a.trofm);
  SDL_Texture* rt = menu_picture_tex(cache, "shell:trofr", *a.trofr);
  if (!l || !m || !rt) return false;
  // A 10x20 end on a bar 30 high becomes 10 * 30 / 20 = 15 wide. The cap at half the bar keeps the
  // two ends from overlapping on a very short one, where the middle shrinks to 0.
  auto end_w = [&](const qv7assets::PcxImage& img) {
    return std::min(dst.w / 2, static_cast<int>(std::lround(double(img.width) * dst.h / std::max(1, img.height))));
  };
  const int lw = end_w(*a.trofl), rw = end_w(*a.trofr);
  menu_copy(r, l, nullptr, SDL_Rect{dst.x, dst.y, lw, dst.h}, mod);
  menu_copy(r, m, nullptr, SDL_Rect{dst.x + lw, dst.y, std::max(0, dst.w - lw - rw), dst.h}, mod);
  menu_copy(r, rt, nullptr, SDL_Rect{dst.x + dst.w - rw, dst.y, rw, dst.h}, mod);
  return true;
}

}  // namespace

bool MenuShellArt::has_font() const { return art_.font_ok && art_.font && art_.label_pal; }

int MenuShellArt::text_width(std::string_view text) const {
  if (!art_.font) return 0;
  int w = 0;
  for (char ch : text) {
    const int adv = art_.font->width(static_cast<unsigned char>(ch));
    // A character without a width in the font still advances by half the font height, for example
    // 8 at height 16.
    w += adv > 0 ? adv : art_.font->height() / 2;
  }
  return w;
}

int MenuShellArt::font_height() const { return art_.font ? art_.font->height() : 0; }

const qv7assets::Palette* MenuShellArt::tone_palette(ShellTone tone, std::string_view key_prefix) const {
  if (key_prefix == "shf:") return art_.label_pal;
  switch (tone) {
    case ShellTone::heading: return art_.label_pal;
    case ShellTone::dim: return art_.red_pal;
    case ShellTone::bright: break;
  }
  return art_.yellow_pal;
}

void MenuShellArt::draw_text(SDL_Renderer* r, TextureCache* cache, std::string_view text, double x, double y,
                             ShellTone tone, std::string_view key_prefix, double scale) const {
  const qv7assets::Palette* pal = tone_palette(tone, key_prefix);
  if (!cache || !has_font() || !pal) return;
  draw_fnt_text_f(r, *cache, *art_.font, *pal, text, x, y, key_prefix, scale);
}

// A result of 0 means there is nothing to draw under that name; a sprite whose palette is missing
// ends there too.
int MenuShellArt::frames(std::string_view sprite) const {
  const MenuSprite s = menu_sprite(art_, sprite);
  if (s.shp && s.pal) return s.shp->frame_count();
  if (const qv7assets::PcxImage* p = menu_piece_picture(art_, sprite)) return p->width > 0 ? 1 : 0;
  if (sprite == "opt:track") return art_.trofm ? 1 : 0;
  return 0;
}

bool MenuShellArt::draw_frame(SDL_Renderer* r, TextureCache* cache, std::string_view sprite, int frame,
                              const SDL_Rect& dst, SDL_Color mod) const {
  if (!cache || frame < 0) return false;
  const MenuSprite s = menu_sprite(art_, sprite);
  if (s.shp && s.pal) {
    // The size test also protects the divisions by the canvas width and height below.
    if (frame >= s.shp->frame_count() || s.shp->width() <= 0 || s.shp->height() <= 0) return false;
    std::string key = s.key;
    // Pieces not keyed by frame use one key whatever the frame. The side top is the exception: its
    // frame 1 becomes "shell:sdtp1", apart from the texture of frame 0.
    if (s.keyed_by_frame || (sprite == kSpriteSideTop && frame == 1)) key += std::to_string(frame);
    SDL_Texture* t = shp_frame_tex(*cache, key, *s.shp, frame, *s.pal);
    if (!t) return false;
    // The frame keeps its own place inside the sprite's canvas, scaled as the canvas is.
    const qv7assets::ShpFrame& f = s.shp->frame_info(frame);
    const double sx = double(dst.w) / s.shp->width(), sy = double(dst.h) / s.shp->height();
    const int x0 = dst.x + static_cast<int>(std::lround(f.x * sx));
    const int y0 = dst.y + static_cast<int>(std::lround(f.y * sy));
    // The size is the distance between rounded edges, so neighbouring frames meet exactly. At
    // scale 1.5, a frame at x 5 with width 5 runs from 8 to 15 and is 7 wide; rounding 7.5 by
    // itself would give 8 and overlap the next.
    const SDL_Rect d{x0, y0, dst.x + static_cast<int>(std::lround((f.x + f.width) * sx)) - x0,
                     dst.y + static_cast<int>(std::lround((f.y + f.height) * sy)) - y0};
    return menu_copy(r, t, nullptr, d, mod);
  }
  if (const qv7assets::PcxImage* p = menu_piece_picture(art_, sprite)) {
    return menu_copy(r, menu_picture_tex(*cache, "shell:" + std::string(sprite), *p), nullptr, dst, mod);
  }
  if (sprite == "opt:track") return menu_track(art_, r, *cache, dst, mod);
  return false;
}

}  // namespace qv7engine
