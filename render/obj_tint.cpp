/*
 * Holds one shared tint and applies it whenever an object texture is copied. set_obj_tint keeps
 * only the pointer and blit_object reads through it at each copy. The tint is put on the texture
 * itself, which other objects may share, so it is taken off again before returning.
 */
#include "render/obj_tint.h"

#include <algorithm>

namespace qv7engine {

const ObjTint* g_obj_tint = nullptr;

namespace {

bool is_identity(const ObjTint& t) {
  return t.mul_r == 255 && t.mul_g == 255 && t.mul_b == 255 && t.add_r == 0 && t.add_g == 0 &&
         t.add_b == 0 && t.alpha == 255;
}

}  // namespace

void set_obj_tint(const ObjTint* tint) { g_obj_tint = tint && !is_identity(*tint) ? tint : nullptr; }

const ObjTint* obj_tint() { return g_obj_tint; }

int blit_object(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* dst) {
  const ObjTint* t = g_obj_tint;
  // A null texture also goes this way, leaving SDL to report the error.
  if (!t || !tex) return SDL_RenderCopy(r, tex, nullptr, dst);
  SDL_SetTextureColorMod(tex, t->mul_r, t->mul_g, t->mul_b);
  SDL_SetTextureAlphaMod(tex, t->alpha);
  int rc = SDL_RenderCopy(r, tex, nullptr, dst);
  // The alpha set above still applies, so a fading object's added light fades with it.
  if (t->add_r != 0 || t->add_g != 0 || t->add_b != 0) {
    // The additions go on as a second, additive copy of the same texture: one texture serves
    // tinted and plain drawing alike.
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &was);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_ADD);
    SDL_SetTextureColorMod(tex, t->add_r, t->add_g, t->add_b);
    const int second = SDL_RenderCopy(r, tex, nullptr, dst);
    if (rc == 0) rc = second;
    SDL_SetTextureBlendMode(tex, was);
  }
  // Reset to full rather than to saved values: textures drawn here carry no modulation of their
  // own.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return rc;
}

ObjTint light_tint(long light) {
  const long c = std::clamp<long>(light, 0, 2000);
  // Light 500 gives mul 127 and add 0; light 1500 gives mul 255 and add 127.
  const auto mul = static_cast<uint8_t>(std::min(c, 1000L) * 255 / 1000);
  const auto add = static_cast<uint8_t>(std::max(0L, c - 1000) * 255 / 1000);
  ObjTint t;
  t.mul_r = t.mul_g = t.mul_b = mul;
  t.add_r = t.add_g = t.add_b = add;
  return t;
}

}  // namespace qv7engine
