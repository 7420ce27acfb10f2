// Drawing the map dressing: objects with their shadows, cached per frame in the objects
// themselves, the idle animations of terrain objects, the ground overlays and the animated
// theater tiles.
#include "render/pres_map.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/world/world.h"
#include "render/local_house.h"
#include "render/map_pals.h"
#include "render/pres_fx.h"
#include "render/pres_log.h"
#include "render/pres_state.h"

namespace qv7engine {

namespace {

// Pixels an object may lie outside the view and still be drawn.
constexpr int kPresMapCullX = 95;
constexpr int kPresMapCullY = 63;
// Bounds the animation steps run for each object after a long jump of the tick.
constexpr std::int64_t kPresMapMaxCatchUp = 100000;

// The drawable frame of an object: the first half of a sprite with more than three frames.
int pres_map_frame(const PresMap::Obj& o, int n) {
  // The second half may hold shadows, so the result is clamped to the first: with 8 frames, a
  // wanted frame 5 becomes 3. An idle animation at -1 falls back to the object's own frame.
  if (n <= 3) return 0;
  const int last = n / 2 - 1;
  const int want = (o.animated && o.anim_frame >= 0) ? o.anim_frame : o.frame;
  return std::clamp(want, 0, last);
}

// The frame of a building or tile animation at presentation tick t.
int pres_map_anim_frame(const FxAnimType& t, std::int64_t tick) {
  // A loop count of 255 or more runs forever: start up to loop_end once, then loop_start to
  // loop_end. With start 0, loop_start 4, loop_end 10 and rate 2, tick 25 is step 12, two past the
  // first pass, so frame 6. The max keeps an empty loop from dividing by zero.
  if (t.loop_count >= 255) {
    if (t.rate <= 0) return t.start;
    const std::int64_t k = tick / t.rate;
    const std::int64_t first = t.loop_end - t.start;
    if (k < first) return int(t.start + k);
    return int(t.loop_start + (k - first) % std::max(1, t.loop_end - t.loop_start));
  }
  return t.frame_at(int(std::min<std::int64_t>(tick, 0x7fffffff)), t.rate);
}

// The object's own palette wins over its slot. Null for a slot out of range, and the body is then
// not drawn unless its texture is already cached.
const qv7assets::Palette* pres_map_palette(const PresMap::Obj& o) {
  if (o.palette) return o.palette.get();
  if (o.pal < 0 || std::size_t(o.pal) >= g_map_pals.size()) return nullptr;
  return g_map_pals[std::size_t(o.pal)];
}

// Every non-zero pixel becomes half-transparent black, so no palette is needed. The ":sh" in the
// key keeps shadows apart from body frames.
SDL_Texture* pres_map_shadow_texture(TextureCache& cache, const PresMap::Obj& o, int v) {
  const std::string key = o.key + ":sh" + std::to_string(v);
  if (SDL_Texture* t = cache.peek(key)) {
    cache.pin(key);
    return t;
  }
  const qv7assets::ShpFrame& f = o.shp->frame_info(v);
  const std::vector<std::uint8_t> idx = o.shp->decode_indexed(v);
  std::vector<std::uint8_t> rgba(idx.size() * 4, 0);
  for (std::size_t i = 0; i < idx.size(); ++i)
    if (idx[i] != 0) rgba[i * 4 + 3] = 128;
  SDL_Texture* t = cache.get_rgba(key, rgba.data(), f.width, f.height);
  if (t) cache.pin(key);
  return t;
}

// The key holds only the prefix and frame, not the palette, so objects drawn in different palettes
// need different key prefixes or they share the first one's texture.
SDL_Texture* pres_map_main_texture(TextureCache& cache, const PresMap::Obj& o, int c) {
  const std::string key = o.key + ":" + std::to_string(c);
  SDL_Texture* t = cache.peek(key);
  if (!t) {
    const qv7assets::Palette* pal = pres_map_palette(o);
    if (!pal) return nullptr;
    const qv7assets::ShpFrame& f = o.shp->frame_info(c);
    const std::vector<std::uint8_t> idx = o.shp->decode_indexed(c);
    t = cache.get(key, idx.data(), f.width, f.height, *pal);
  }
  if (t) cache.pin(key);
  return t;
}

bool pres_map_explored(const World& world, int x, int y) {
  return world.explored_at(g_local_house, x, y);
}

}  // namespace

// Empty as well before load has set the rules.
std::string PresMap::rget(std::string_view section, std::string_view key) const {
  if (!rules_) return {};
  return pres_clean(rules_->get(section, key));
}

// The image name comes from the art's Image, then the rules' Image, then the type name itself. A
// miss is stored as null, so it is logged once and never retried; read_sprite_ must therefore be
// installed before the first lookup.
std::shared_ptr<const qv7assets::ShpFile> PresMap::art_shp(const std::string& name) {
  if (auto it = shp_cache_.find(name); it != shp_cache_.end()) return it->second;
  std::string image = art_ ? pres_clean(art_->get(name, "Image")) : std::string();
  if (image.empty()) image = rget(name, "Image");
  if (image.empty()) image = name;
  auto sprite = std::make_shared<qv7assets::ShpFile>();
  std::shared_ptr<const qv7assets::ShpFile> got;
  if (read_sprite_ && !read_sprite_(image, *sprite).empty()) got = std::move(sprite);
  else
    SDL_Log("[map-dressing] no art for %s (image %s)", name.c_str(), image.c_str());
  shp_cache_.emplace(name, got);
  return got;
}

// At -1 the object rests and each tick draws a number in [0, 1) from its seed; it starts when
// anim_prob is larger. Then each frame of the first half shows for anim_rate ticks: 12 frames at
// rate 3 play for 18 ticks before the rest returns.
void PresMap::advance_anim(Obj& o) {
  const int n = o.shp ? o.shp->frame_count() : 0;
  const int half = n > 3 ? n / 2 : 1;
  if (o.anim_frame < 0) {
    o.seed = o.seed * 1664525u + 1013904223u;
    if (o.anim_prob > double(o.seed >> 8) * (1.0 / 16777216.0)) {
      o.anim_frame = 0;
      o.anim_count = 0;
    }
    return;
  }
  if (o.anim_count + 1 < o.anim_rate) {
    ++o.anim_count;
    return;
  }
  o.anim_count = 0;
  o.anim_frame = o.anim_frame + 1 < half ? o.anim_frame + 1 : -1;
}

// Works out the frame, its place and its textures, then draws shadow, body and building animations
// in that order, so each covers the one before.
void PresMap::draw(SDL_Renderer* r, TextureCache& cache, const World& world, const Obj& obj,
                   const Camera& cam, int w, int h) {
  if (!pres_map_explored(world, obj.x, obj.y)) return;
  const Obj* o = &obj;
  Obj replaced;
  // The World may report another bridge overlay here than the map had; a temporary copy then draws
  // with that overlay's sprite.
  if (obj.overlay >= 0) {
    const int c = world.bridge_overlay_at(obj.x, obj.y);
    if (c >= 0 && c != obj.overlay && std::size_t(c) < overlay_names_.size()) {
      replaced = obj;
      replaced.overlay = -1;
      replaced.shp = art_shp(overlay_names_[std::size_t(c)]);
      replaced.key = "ovl:" + overlay_names_[std::size_t(c)];
      // The copied texture pointers belong to the old sprite and must not be drawn for the new
      // one.
      replaced.tex.clear();
      replaced.shadow_tex.clear();
      replaced.cache_id = 0;
      if (!replaced.shp) return;
      o = &replaced;
    }
  }
  if (!o->shp) return;
  const int n = o->shp->frame_count();
  if (n <= 0) return;
  const int c = pres_map_frame(*o, n);
  const qv7assets::ShpFrame& f = o->shp->frame_info(c);
  if (f.width <= 0 || f.height <= 0) return;
  // ax is the middle of the 60 pixel wide cell. Terrain and overlays anchor at its vertical
  // middle, flat objects at its top.
  const auto [sx, sy] = cell_to_screen(o->x, o->y, o->level, 60, 30, 15);
  const int ax = cam.x + sx + 30;
  const int ay = o->kind == 0 ? cam.y + sy + 15 : o->kind == 2 ? cam.y + sy + 15 + o->yoff : cam.y + sy;
  // The whole sprite canvas is centred on the anchor and the frame's rectangle sits inside it:
  // width 60 at ax 100 gives left 70, and a frame offset of 5 draws at 75.
  const int left = ax - o->shp->width() / 2;
  const int top = ay - o->shp->height() / 2 - o->lift;
  const SDL_Rect dst{left + f.x, top + f.y, f.width, f.height};
  // Culling tests the body frame alone, and its shadow and building animations are skipped with
  // it; the margins leave them some reach into the view.
  if (dst.x + dst.w < -kPresMapCullX || dst.y + dst.h < -kPresMapCullY ||
      dst.x > w + kPresMapCullX || dst.y > h + kPresMapCullY)
    return;
  // The stored pointers hold for one cache generation only; a new generation or another frame
  // count empties them.
  if (o->cache_id != cache.generation() || o->tex.size() != std::size_t(n)) {
    o->tex.assign(std::size_t(n), nullptr);
    o->shadow_tex.assign(std::size_t(n), nullptr);
    o->cache_id = cache.generation();
  }
  if (o->shadow && n > 1) {
    // The shadow of frame c lies half the sprite further on: frame 1 of 8 uses frame 5.
    const int v = n / 2 + c;
    if (v < n) {
      const qv7assets::ShpFrame& sf = o->shp->frame_info(v);
      if (sf.width > 0 && sf.height > 0) {
        SDL_Texture*& st = o->shadow_tex[std::size_t(v)];
        if (!st) st = pres_map_shadow_texture(cache, *o, v);
        if (st) {
          const SDL_Rect sd{left + sf.x, top + sf.y, sf.width, sf.height};
          SDL_RenderCopy(r, st, nullptr, &sd);
        }
      }
    }
  }
  // A reference into the object's own cache, so a found texture is reused next time and a null is
  // tried again.
  SDL_Texture*& t = o->tex[std::size_t(c)];
  if (!t) t = pres_map_main_texture(cache, *o, c);
  if (t) SDL_RenderCopy(r, t, nullptr, &dst);
  if (!o->bld.empty() && g_fx) draw_structure_anims(r, cache, *o, ax, ay, w, h);
}

// The outer loop over names fixes the drawing order whatever the order of the slots; slots with
// other names are not drawn here.
void PresMap::draw_structure_anims(SDL_Renderer* r, TextureCache& cache, const Obj& o, int ax,
                                   int ay, int vw, int vh) {
  if (g_pres_tick < 0) return;
  static const char* const kStructureSlots[] = {"IdleAnim", "ActiveAnim", "ActiveAnimTwo",
                                                "ActiveAnimThree", "ActiveAnimFour"};
  const PresFx::BldAnims& set = g_fx->building(o.bld);
  const qv7assets::Palette* pal = pres_map_palette(o);
  for (const char* name : kStructureSlots) {
    for (int i = 0; i < PresFx::kBldSlots; ++i) {
      if (PresFx::bld_slot_key(i) != name) continue;
      const PresFx::BldSlot& slot = set.slots[std::size_t(i)];
      const FxAnimType* t = slot.anim;
      if (!t || !t->sprite) continue;
      const int frame = pres_map_anim_frame(*t, g_pres_tick);
      if (frame < 0) continue;
      const int x = ax + slot.x, y = ay + slot.y + t->y_draw_offset;
      // Shadow frames lie half the sprite after their picture and go first, so the picture covers
      // them.
      if (t->shadow)
        g_fx->blit_shadow(r, cache, *t->sprite, "bsh:" + t->name,
                          frame + t->sprite->frame_count() / 2, x, y, vw, vh);
      g_fx->blit(r, cache, *t->sprite, "danim:" + t->name, frame, x, y,
                 PresFx::alpha_for(*t, frame), vw, vh, pal);
    }
  }
}

// Animations advance only when the tick has changed, so drawing several times in one tick doesn't
// speed them up.
void PresMap::draw_ground(SDL_Renderer* r, TextureCache& cache, const World& world,
                          const Camera& cam, int w, int h) {
  if (g_pres_tick != last_tick_) {
    const std::int64_t d = g_pres_tick - last_tick_;
    last_tick_ = g_pres_tick;
    // A tick that went backwards only resets last_tick_; nothing is stepped.
    if (d > 0) {
      const std::int64_t steps = std::min(d, kPresMapMaxCatchUp);
      for (Obj& o : terrain_) {
        if (!o.animated || !o.shp) continue;
        for (std::int64_t s = 0; s < steps; ++s) advance_anim(o);
      }
    }
  }
  for (const Obj& o : smudges_) draw(r, cache, world, o, cam, w, h);
  draw_overlay_ground(r, cache, world, cam, w, h);
  draw_tile_anims(r, cache, world, cam, w, h);
}

void PresMap::draw_overlay_ground(SDL_Renderer* r, TextureCache& cache, const World& world,
                                  const Camera& cam, int w, int h) {
  for (const Obj& o : overlays_) {
    // Bridge pieces are left out when they are drawn among the objects, or once the World has
    // destroyed the high bridge there.
    if (o.bridge && (deck_layers_ || world.high_bridge_destroyed(o.x, o.y))) continue;
    if (walls_.count(pres_map_cell_key(o.x, o.y))) {
      if (world.on_map(o.x, o.y)) {
        // The World's own row-major index, not the dressing's cell key, hence the separate bounds
        // check.
        const std::size_t i = std::size_t(o.y) * std::size_t(world.grid_w_) + std::size_t(o.x);
        if (i < world.crush_wall_.size() && world.crush_wall_[i] == 2) continue;
      }
      const int s = world.wall_overlay_stage(o.x, o.y);
      if (s >= 1) {
        Obj copy = o;
        // Each stage moves on by 16 frames, past the connection masks of the stage before: mask 5
        // at stage 2 is frame 37. A copy is changed so that the stored mask stays intact.
        copy.frame += 16 * s;
        copy.tex.clear();
        copy.cache_id = 0;
        draw(r, cache, world, copy, cam, w, h);
        continue;
      }
    }
    draw(r, cache, world, o, cam, w, h);
  }
}

// All tiles of one type share g_pres_tick and so run in step.
void PresMap::draw_tile_anims(SDL_Renderer* r, TextureCache& cache, const World& world,
                              const Camera& cam, int w, int h) {
  if (!g_fx || g_pres_tick < 0) return;
  for (const TileAnim& a : tile_anims_) {
    if (!pres_map_explored(world, a.x, a.y)) continue;
    const FxAnimType* t = g_fx->theater_type(a.anim);
    if (!t || !t->sprite) continue;
    const int frame = pres_map_anim_frame(*t, g_pres_tick);
    if (frame < 0) continue;
    const auto [sx, sy] = cell_to_screen(a.x, a.y, a.level, 60, 30, 15);
    // dx and dy shift the animation from the middle of its cell.
    g_fx->blit(r, cache, *t->sprite, "tanim:" + t->name, frame, cam.x + sx + 30 + a.dx,
               cam.y + sy + 15 + a.dy, PresFx::alpha_for(*t, frame), w, h, g_map_pals[0]);
  }
}

}  // namespace qv7engine
