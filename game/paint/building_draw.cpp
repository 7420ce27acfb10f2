// One building on screen: rubble or collapse while it dies, else its shadow, its body in the
// owner's colours between the two passes of art animations, a developer outline of its
// foundation and, in the modes without map dressing, a plain health bar.
#include "game/paint/building_draw.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/world/om.h"
#include "render/house_draw.h"
#include "render/obj_tint.h"
#include "render/pres_building_overlay.h"
#include "render/pres_fx.h"
#include "render/local_house.h"
#include "render/pres_state.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {

constexpr int kRubbleFrame = 3;
// Rubble is frame 3 and its shadow lies half the sprite later, so 8 frames, with rubble at 3 and
// shadow at 7, is the smallest sprite that holds both.
constexpr int kRubbleMinFrames = 8;
// Collapse frames per unit of death_timer: a timer of 2.0 asks for frame 30.
constexpr double kLogicFps = 15.0;
constexpr std::uint8_t kShadowAlpha = 128;
constexpr std::uint8_t kBarBackAlpha = 200;
constexpr int kMinBarWidth = 24;
constexpr int kCrossHalf = 6;  // the developer cross: two 12-pixel diagonals

// Empty until the environment is first asked; reset_building_pos_debug empties it again.
std::optional<bool> g_pos_debug;

// The rectangle of a frame centred on the anchor over the sprite's canvas; false for an index
// outside the sprite or an empty frame.
bool frame_rect(const qv7assets::ShpFile& shp, int frame, int ax, int ay, SDL_Rect& out) {
  if (frame < 0 || frame >= shp.frame_count()) return false;
  const qv7assets::ShpFrame& f = shp.frames()[static_cast<std::size_t>(frame)];
  if (f.width <= 0 || f.height <= 0) return false;
  // The whole canvas is centred, not the trimmed frame, so frames of different sizes stay in
  // register. With a 100 by 80 canvas, a frame offset of (10, 20) and the anchor at (300, 200),
  // the rectangle starts at (260, 180).
  out = {ax - shp.width() / 2 + f.x, ay - shp.height() / 2 + f.y, f.width, f.height};
  return true;
}

// Touching an edge is not enough to be seen: a rectangle at x -20 with width 20 ends at 0 and is
// culled.
bool outside(const SDL_Rect& d, int w, int h) {
  return d.x + d.w <= 0 || d.y + d.h <= 0 || d.x >= w || d.y >= h;
}

// Screen pixels, with x1 and y1 just past the last column and row.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The union of the foundation's cell boxes on screen.
Box foundation_box(const Building& b, int level, const Camera& cam) {
  Box box;
  bool first = true;
  for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const ScreenPos p = cell_to_screen(c.x, c.y, level, kCellScreenW, kCellScreenH, kLevelScreenH);
    const int x = p.first + cam.x, y = p.second + cam.y;
    // The first cell seeds the box; growing the zeroed default instead would pull the screen
    // origin into the union.
    if (first) box = {x, y, x + kCellScreenW, y + kCellScreenH};
    box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + kCellScreenW),
           std::max(box.y1, y + kCellScreenH)};
    first = false;
  }
  return box;
}

// With the effects layer running, a dying building is rubble or nothing; the collapse sprite
// serves only when that layer is absent. The type must already be inside the art table, which
// draw_building checks first.
void draw_dying(SDL_Renderer* r, TextureCache& cache, const Building& b, const BuildingAssets& a,
                const std::string& name, const qv7assets::Palette& palette, int house_key, int ax,
                int ay, int w, int h) {
  const qv7assets::ShpFile& main = a.art[static_cast<std::size_t>(b.type)].main_shp;
  if (g_fx) {
    if (!building_leaves_rubble(b, a)) return;
    // The shadow goes first so that the rubble covers it.
    g_fx->blit_shadow(r, cache, main, "rubs:" + name, main.frame_count() / 2 + kRubbleFrame, ax,
                      ay, w, h);
    // The name carries the house key because the palette can depend on the owner; the shadow takes
    // no palette and needs no key.
    g_fx->blit(r, cache, main, "rub:" + name + ":c" + std::to_string(house_key), kRubbleFrame,
               ax, ay, 255, w, h, &palette);
    return;
  }
  // The collapse plays while the building is destroyed but still alive; a sold one disappears
  // without it.
  if (!b.alive || building_sold(b) || !a.twlt || a.twlt->frame_count() <= 0) return;
  const qv7assets::ShpFile& collapse = *a.twlt;
  // A clock that never started (or is not a number) shows the first frame.
  const std::int64_t t = b.death_timer > 0 ? om::ftol(b.death_timer * kLogicFps) : 0;
  // The clamp holds the last picture once the timer outruns the sprite: a 20-frame collapse asked
  // for frame 30 shows frame 19.
  const int frame = static_cast<int>(std::clamp<std::int64_t>(t, 0, collapse.frame_count() - 1));
  SDL_Rect dst;
  if (!frame_rect(collapse, frame, ax, ay, dst) || outside(dst, w, h)) return;
  char key[96];
  std::snprintf(key, sizeof key, "bldx:%s:%d", name.c_str(), frame);
  if (SDL_Texture* tex = shp_frame_tex(cache, key, collapse, frame, a.anim_palette))
    SDL_RenderCopy(r, tex, nullptr, &dst);
}

// Every non-zero pixel of the frame black at half strength, wherever it lands.
void draw_shadow(SDL_Renderer* r, TextureCache& cache, const qv7assets::ShpFile& shp,
                 const std::string& name, int frame, int ax, int ay) {
  SDL_Rect dst;
  if (!frame_rect(shp, frame, ax, ay, dst)) return;
  char key[96];
  std::snprintf(key, sizeof key, "bldsh:%s:%c:%d", name.c_str(), 'm', frame);
  // The texture is looked up before decoding, so the pixel work is skipped while the cache still
  // holds it. The key names no house, as the shadow is black for every owner.
  SDL_Texture* tex = cache.peek(key);
  if (!tex) {
    const std::vector<std::uint8_t> pixels = shp.decode_indexed(frame);
    // Zero fill makes each pixel transparent black, so the loop has to write only the alpha of the
    // shadow's pixels.
    std::vector<std::uint8_t> rgba(pixels.size() * 4, 0);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      if (pixels[i] != 0) rgba[i * 4 + 3] = kShadowAlpha;
    tex = cache.get_rgba(key, rgba.data(), dst.w, dst.h);
  }
  if (tex) SDL_RenderCopy(r, tex, nullptr, &dst);
}

void draw_body(SDL_Renderer* r, TextureCache& cache, const BuildingSprite& s,
               const std::string& name, int house_key, const qv7assets::Palette& palette, int ax,
               int ay, int w, int h) {
  SDL_Rect dst;
  if (!frame_rect(*s.shp, s.frame, ax, ay, dst) || outside(dst, w, h)) return;
  char key[112];
  // Sprite letter, house key and frame all affect the pixels; dropping one from the key would let
  // two different pictures share a texture.
  std::snprintf(key, sizeof key, "bld:%s:%c:c%d:%d", name.c_str(), s.letter, house_key, s.frame);
  if (SDL_Texture* tex = shp_frame_tex(cache, key, *s.shp, s.frame, palette))
    blit_object(r, tex, &dst);
}

void draw_pos_debug(SDL_Renderer* r, const Building& b, int level, const Camera& cam, int ax,
                    int ay) {
  SDL_SetRenderDrawColor(r, 255, 0, 255, 255);
  for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
    const ScreenPos p = cell_to_screen(c.x, c.y, level, kCellScreenW, kCellScreenH, kLevelScreenH);
    const int x = p.first + cam.x, y = p.second + cam.y;
    const int hw = kCellScreenW / 2, hh = kCellScreenH / 2;
    // The top corner is repeated as the fifth point because SDL_RenderDrawLines joins consecutive
    // points without closing the shape.
    const SDL_Point diamond[5] = {{x + hw, y},
                                  {x + kCellScreenW, y + hh},
                                  {x + hw, y + kCellScreenH},
                                  {x, y + hh},
                                  {x + hw, y}};
    SDL_RenderDrawLines(r, diamond, 5);
  }
  SDL_SetRenderDrawColor(r, 40, 255, 40, 255);
  // The cross marks the anchor on which frame_rect centres the canvas, so sprite placement can be
  // compared with the cell outlines.
  SDL_RenderDrawLine(r, ax - kCrossHalf, ay - kCrossHalf, ax + kCrossHalf, ay + kCrossHalf);
  SDL_RenderDrawLine(r, ax - kCrossHalf, ay + kCrossHalf, ax + kCrossHalf, ay - kCrossHalf);
}

void draw_health_bar(SDL_Renderer* r, const Building& b, const Box& box) {
  const int health = std::max(b.strength, 0);
  // Full health needs no bar. A maximum of 0 or less also leaves here, since health is at least 0,
  // and so never reaches the divisions below.
  if (health >= b.max_strength) return;
  const int box_w = box.x1 - box.x0;
  // A 60-pixel box gives a 52-pixel bar with 4 pixels free on each side; a 20-pixel box gets the
  // minimum of 24 and the bar overhangs by 2 on each side.
  const int width = std::max(kMinBarWidth, box_w - 8);
  const int left = box.x0 + (box_w - width) / 2;
  SDL_BlendMode mode;
  SDL_GetRenderDrawBlendMode(r, &mode);
  // The backing is translucent and needs blending; the previous mode is put back at the end so
  // that later drawing is not affected.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, 0, 0, 0, kBarBackAlpha);
  const SDL_Rect back{left - 1, box.y0 - 7, width + 2, 5};
  SDL_RenderFillRect(r, &back);
  const double ratio = static_cast<double>(health) / b.max_strength;
  // Both limits are strict: 200 of 300 is already yellow and 100 of 300 is already red.
  if (ratio > 2.0 / 3.0)
    SDL_SetRenderDrawColor(r, 0, 220, 0, 255);
  else if (ratio > 1.0 / 3.0)
    SDL_SetRenderDrawColor(r, 220, 220, 0, 255);
  else
    SDL_SetRenderDrawColor(r, 220, 0, 0, 255);
  // The product is taken in 64 bits so that a large strength cannot overflow it. Division rounds
  // down: on a 52-pixel bar 150 of 300 fills 26 pixels, while 1 of 300 fills none and only the
  // backing shows.
  const auto fill = static_cast<int>(std::int64_t{width} * health / b.max_strength);
  const SDL_Rect bar{left, box.y0 - 6, fill, 3};
  if (fill > 0) SDL_RenderFillRect(r, &bar);
  SDL_SetRenderDrawBlendMode(r, mode);
}

}  // namespace

bool building_leaves_rubble(const Building& b, const BuildingAssets& assets) {
  if (!g_fx || building_sold(b) || b.erased || b.type < 0) return false;
  const auto t = static_cast<std::size_t>(b.type);
  // building_enters passes types it has not checked, so both tables are tested before either is
  // indexed.
  if (t >= assets.types.size() || t >= assets.art.size()) return false;
  const std::string& id = assets.types[t].name;
  if (id.empty() || assets.art[t].main_shp.frame_count() < kRubbleMinFrames) return false;
  return g_fx->building_rules(id).leave_rubble;
}

bool building_pos_debug() {
  // The variable only has to exist, so a value of 0 also turns the outline on.
  if (!g_pos_debug) g_pos_debug = std::getenv("QV7_POS_DBG") != nullptr;
  return *g_pos_debug;
}

void reset_building_pos_debug() { g_pos_debug.reset(); }

// The parts are painted in covering order, from shadow to health bar. A destroyed building leaves
// after draw_dying and gets neither outline nor bar.
void draw_building(SDL_Renderer* r, TextureCache& cache, const Building& b,
                   const BuildingAssets& assets, int level, double damage_ratio, const Camera& cam,
                   int w, int h, const std::vector<Building>* all) {
  if (b.type < 0 || static_cast<std::size_t>(b.type) >= assets.art.size()) return;
  const BuildingArt& art = assets.art[static_cast<std::size_t>(b.type)];
  if (!art.has_main || art.invisible) return;

  // The overlay calls below are handed no Building, and this global points at the current one. It
  // is not cleared on return, so it is good only as long as that object lives.
  g_overlay_bld = &b;
  const Box box = foundation_box(b, level, cam);
  const ScreenPos top = cell_top_vertex(b.cell_x, b.cell_y, level);
  const int ax = top.first + cam.x, ay = top.second + cam.y;
  const auto t = static_cast<std::size_t>(b.type);
  const std::string name = t < assets.types.size() ? assets.types[t].name : std::string();
  const qv7assets::Palette house_palette = house_draw_palette(assets.unit_palette, b.house);
  const int house_key = house_draw_key(b.house);
  // Art with its own palette overrides the house colours for body and rubble; the overlays below
  // still receive the house palette.
  const qv7assets::Palette& palette = art.palette ? *art.palette : house_palette;

  if (b.state == kBuildingDestroyed) {
    draw_dying(r, cache, b, assets, name, palette, house_key, ax, ay, w, h);
    return;
  }
  const BuildingSprite s = building_draw_sprite(b, assets, damage_ratio, all);
  const int count = s.shp->frame_count();
  // building_draw_sprite may select a frame the sprite lacks. Leaving here skips the outline and
  // the bar too.
  if (s.frame < 0 || s.frame >= count) return;

  // Art animations and shadow go with the main sprite of a completed building; build-up pictures
  // and unfinished buildings get the body alone.
  if (g_fx && s.letter == 'm' && b.state == kBuildingComplete) {
    const bool damaged = building_damaged(b, damage_ratio);
    // Low power is considered for the local house alone; buildings of other houses animate as
    // powered.
    const bool powered = !(b.house == g_local_house && g_pres_low_power);
    const std::string& image = t < assets.types.size() ? assets.types[t].image : name;
    const std::string& overlay = image.empty() ? name : image;
    pres_building_overlay(r, cache, overlay, ax, ay, damaged, powered, house_palette, house_key,
                          w, h, kOverlayBelow);
    // The second half of the sprite holds the shadows of the first: with 8 frames, body frame 1
    // takes shadow 5, while a body frame of 4 or more has none.
    if (count >= 2 && s.frame < count / 2)
      draw_shadow(r, cache, *s.shp, name, s.frame + count / 2, ax, ay);
    draw_body(r, cache, s, name, house_key, palette, ax, ay, w, h);
    pres_building_overlay(r, cache, overlay, ax, ay, damaged, powered, house_palette, house_key,
                          w, h, kOverlayAbove);
  } else {
    draw_body(r, cache, s, name, house_key, palette, ax, ay, w, h);
  }

  if (building_pos_debug()) draw_pos_debug(r, b, level, cam, ax, ay);
  if (!g_map_dressing) draw_health_bar(r, b, box);
}

}  // namespace qv7engine
