// Everything the world painter lays on the ground before the objects stand on it.
#include <cstdint>
#include <string>
#include <string_view>

#include "assets/ini_number.h"
#include "engine/world/world.h"
#include "game/assets/p5_art.h"
#include "game/paint/ore_pass.h"
#include "game/paint/production_chrome.h"
#include "game/paint/world_painter_steps.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "render/pres_layers.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/shp_blit.h"
#include "render/terrain_index.h"

namespace qv7engine {

namespace {

void paint_radiation(const PaintFrame& f) {
  if (g_fx && f.world->abilities_any_) g_fx->draw_radiation(f.r, *f.world, f.assets->map, f.cam, f.w, f.h);
}

void draw_anim(const PaintFrame& f, PresFx& fx, const FxAnimType& type, int frame, SDL_Point p) {
  if (!type.sprite) return;
  fx.blit(f.r, *f.cache, *type.sprite, "fx:" + type.name, frame, p.x, p.y,
          PresFx::alpha_for(type, frame), f.w, f.h, nullptr);
}

// Plays from start to loop_end - 1 once, then repeats from loop_start. With start 0, loop_start 2,
// loop_end 6 and rate 3, age 15 gives frame 5, age 18 goes back to 2 and age 21 gives 3. A rate of
// 0 or less holds the start frame, and an empty loop uses a modulus of 1 to avoid dividing by
// zero.
int twinkle_frame(const FxAnimType& t, int age) {
  if (t.rate <= 0) return t.start;
  const int k = age / t.rate;
  const int span = t.loop_end - t.start;
  if (k < span) return t.start + k;
  return t.loop_start + (k - span) % std::max(1, t.loop_end - t.loop_start);
}

void paint_ground_anims(const PaintFrame& f) {
  if (!g_fx3 || !g_fx3->fx) return;
  PresFx& fx = *g_fx3->fx;
  for (const PresGroundAnim& a : g_fx3->ground_anims) {
    if (!a.type) continue;
    const int frame = a.type->frame_at(a.age, a.type->rate);
    // A negative frame means there is nothing to show at this age.
    if (frame < 0) continue;
    draw_anim(f, fx, *a.type, frame, g_fx3->to_screen(f.cam, a.x, a.y, a.z));
  }
  const FxAnimType* type = g_fx3->twinkle_type;
  const World* world = g_fx3->world;
  if (!type || !world) return;
  for (const PresTwinkle& t : g_fx3->twinkles) {
    // The ore is checked again each frame, so a twinkle vanishes as soon as its cell has none
    // left. One with delay remaining has not started yet.
    if (t.delay > 0 || !world->ore_.has_ore(t.x, t.y)) continue;
    if (!world->explored_at(g_local_house, t.x, t.y)) continue;
    // World coordinates run 256 to a cell and 104 to a height level: cell (10, 4) at level 2
    // becomes (2560, 1024, 208).
    draw_anim(f, fx, *type, twinkle_frame(*type, t.age),
              g_fx3->to_screen(f.cam, t.x * 256.0, t.y * 256.0, world->cell_level(t.x, t.y) * 104.0));
  }
}

void paint_crates(const PaintFrame& f, const qv7assets::Palette& palette) {
  const World& world = *f.world;
  if (!g_p5_art || !g_p5_art->crate_ok || !world.crates_any_) return;
  const qv7assets::ShpFile& shp = g_p5_art->crate;
  if (shp.frame_count() < 1) return;
  const qv7assets::ShpFrame& fr = shp.frame_info(0);
  for (const Crate& c : world.crates_) {
    // A negative cell_x is rejected first, so that explored_at is not asked about such a cell.
    if (c.cell_x < 0 || !world.explored_at(g_local_house, c.cell_x, c.cell_y)) continue;
    const int level = chrome_cell_level(*f.assets, c.cell_x, c.cell_y);
    const ScreenPos centre =
        overlay_draw_center(c.cell_x, c.cell_y, level, overlay_y_offset(true, false, -1, false, 0));
    // The frame is a cropped part of the full shape, so half the full size is subtracted and the
    // crop offset added back: a centre at 100, a shape 60 wide and fr.x 10 put the left edge at
    // 80.
    const SDL_Rect dst{f.cam.x + centre.first - shp.width() / 2 + fr.x,
                       f.cam.y + centre.second - shp.height() / 2 + fr.y, fr.width, fr.height};
    // Crates wholly off screen leave here, before a texture is looked up or made for them.
    if (dst.x + dst.w <= 0 || dst.y + dst.h <= 0 || dst.x >= f.w || dst.y >= f.h) continue;
    // The first palette used stays with the texture for the rest of the run.
    if (SDL_Texture* tex = shp_frame_tex(*f.cache, "p5:crate:0", shp, 0, palette))
      SDL_RenderCopy(f.r, tex, nullptr, &dst);
  }
}

}  // namespace

void paint_ground_layers(const PaintFrame& f) {
  const qv7assets::Palette& map_palette = f.assets->iso_palette;
  const bool ore_palette = f.ore && f.ore->pal_ok;
  // Crates use this palette too, so it is chosen even when the ore pass below does not run.
  const qv7assets::Palette& palette = ore_palette ? f.ore->pal : map_palette;
  if (f.ore && f.ore->any_ok) {
    const OrePass pass{f.r, f.cache, &f.world->ore_, f.world, f.ore, &palette, f.cam, f.w, f.h};
    for_each_visible_cell(f.assets->map, f.cam, f.w, f.h, kOrePassMargin, pass);
  }
  if (g_map_dressing) {
    g_map_dressing->draw_ground(f.r, *f.cache, *f.world, f.cam, f.w, f.h);
    // Radiation lies on top of the dressing's ground and is left out along with it.
    paint_radiation(f);
  }
  paint_ground_anims(f);
  paint_crates(f, palette);
  // Drawn last here, so ground effects cover ore, animations and crates but stay under every
  // object.
  if (g_fx) g_fx->draw(f.r, *f.cache, f.cam, f.w, f.h, 0);
}

}  // namespace qv7engine
