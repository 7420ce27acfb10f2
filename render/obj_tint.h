#pragma once
// The tint the next objects are drawn with (a flash, a fade, a cloak shimmer), and the one copy
// routine that applies it, so that every object primitive honours the same tint.
#include <SDL.h>

#include <cstdint>

namespace qv7engine {

// Colour multipliers, colours added in a second pass, and the alpha of the next objects drawn.
struct ObjTint {
  uint8_t mul_r = 255;
  uint8_t mul_g = 255;
  uint8_t mul_b = 255;
  uint8_t add_r = 0;
  uint8_t add_g = 0;
  uint8_t add_b = 0;
  uint8_t alpha = 255;
};
static_assert(sizeof(ObjTint) == 7);

// The tint of a brightness in thousandths of plain, clamped to 0..2000: darker below 1000 by
// the multipliers, lighter above by the adds; opaque.
ObjTint light_tint(long light);

// The caller's current tint, or null. Borrowed: the caller keeps the record alive while it is
// set and clears it after the object.
extern const ObjTint* g_obj_tint;

// Stores the pointer; the identity tint (and null) is stored as null so that plain drawing
// keeps its fast path.
void set_obj_tint(const ObjTint* tint);
const ObjTint* obj_tint();

// Copies `tex` to `dst` (null: the whole target) under the current tint; the texture's
// modulation and blend mode are as before afterwards. The renderer's result.
int blit_object(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect* dst);

}  // namespace qv7engine
