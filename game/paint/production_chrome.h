#pragma once
// The marks of the local player's factories drawn over the world: the primary label or
// triangle, and the rally point of the selected structure as a marching dashed line or a cross.
#include <SDL.h>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/assets/map_bundle.h"
#include "game/interface/ingame_input.h"

namespace qv7engine {

inline constexpr SDL_Color kPrimaryTriangle{255, 220, 40, 220};
inline constexpr SDL_Color kRallyCross{40, 230, 230, 230};

// Once per frame, after the world. `cache` may be null: then only the triangles and crosses.
void draw_production_chrome(SDL_Renderer* r, const World& world, const PainterInput& input,
                            const Assets& assets, Camera camera, int view_w, TextureCache* cache);

// The boxed label over building `b`, centred on (x, y), in its owner's colour. Nothing without
// g_fx or g_game_font.
void pres_draw_primary_label(SDL_Renderer* r, TextureCache& cache, const World& world,
                             const Building& b, int x, int y, int view_w);

// The dashed rally line from (x0, y0) to (x1, y1) in screen pixels, in `owner`'s colour with a
// black shadow; the dashes march toward (x1, y1) with g_pres_tick.
void pres_draw_rally_line(SDL_Renderer* r, const World& world, int owner, int x0, int y0, int x1,
                          int y1);

// The ends of the rally line of `b` in screen pixels (camera included): the middle of the
// foundation and the middle of the rally cell.
struct RallyEnds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
RallyEnds rally_line_ends(const Building& b, const Assets& assets, Camera camera);

// The colour the label and the rally line take for `house`: entry 16 of its palette made from
// the third map-dressing palette; white when that palette is not set.
SDL_Color chrome_house_colour(const World& world, int house);

// The height level of a map cell; 0 off the map.
int chrome_cell_level(const Assets& assets, int x, int y);

// Forgets the label text, so that the next label looks it up again. For tests.
void reset_primary_label();

}  // namespace qv7engine
