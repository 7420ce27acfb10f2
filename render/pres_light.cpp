// The map's ambient lighting: the [Lighting] values, the level palettes, the light of a cell
// and the two passes that multiply the finished view by the light.
#include "render/pres_light.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/logging.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Below this the largest tint counts as none at all (65536 × scale < 66).
bool pres_light_no_tint(double scale) { return 65536.0 * scale < 66.0; }

// A missing or empty key gives the fallback, but text that is not a number gives 0, as atof does.
double pres_light_key(const qv7assets::Ini& ini, const char* key, double fallback) {
  const std::string v = pres_clean(ini.get("Lighting", key));
  return v.empty() ? fallback : std::atof(v.c_str());
}

// Cuts to a fixed number of decimals. The 0.01 makes up for binary error: 0.29 * 100 is slightly
// below 29 and would otherwise be cut to 28.
double pres_light_round(double v, double unit) { return std::trunc(v * unit + 0.01) / unit; }

// A light factor is split over two blends, since one byte cannot multiply by more than 1. A factor
// of 0.5 gives 127 here and 0 below; 1.5 gives 255 here and 127 below.
std::uint8_t pres_light_mod_byte(double x) { return std::uint8_t(std::min(x, 1.0) * 255); }
std::uint8_t pres_light_add_byte(double x) { return std::uint8_t(std::max(x - 1.0, 0.0) * 255); }

}  // namespace

PresLight::~PresLight() { release_targets(); }

// May be called again for another map: the level palettes are rebuilt, or left empty when the
// lighting changes nothing.
void PresLight::load(const qv7assets::Ini& map_ini, const qv7assets::Palette& theater) {
  ambient_ = pres_light_round(pres_light_key(map_ini, "Ambient", 1), 100);
  red_ = pres_light_round(pres_light_key(map_ini, "Red", 1), 100);
  green_ = pres_light_round(pres_light_key(map_ini, "Green", 1), 100);
  blue_ = pres_light_round(pres_light_key(map_ini, "Blue", 1), 100);
  // Ground and Level keep three decimals, the other values two.
  ground_ = pres_light_round(pres_light_key(map_ini, "Ground", 0), 1000);
  level_ = pres_light_round(pres_light_key(map_ini, "Level", 0), 1000);

  const double r = std::clamp(red_ * 1000, 0.0, 2000.0);
  const double g = std::clamp(green_ * 1000, 0.0, 2000.0);
  const double b = std::clamp(blue_ * 1000, 0.0, 2000.0);
  // The strongest channel becomes the scale and the tints are divided by it, so the largest tint
  // is 1000. Red 1.2 with green and blue 0.6 gives scale 1.2 and tints of about 1000, 500, 500.
  scale_ = std::max({r, g, b}) / 1000;
  // Almost no colour would mean dividing by nearly zero. A scale of 0 makes every intensity 0, so
  // the map is black with neutral tints.
  if (pres_light_no_tint(scale_)) {
    scale_ = 0;
    tint_r_ = tint_g_ = tint_b_ = 1000;
  } else {
    tint_r_ = r / scale_;
    tint_g_ = g / scale_;
    tint_b_ = b / scale_;
  }
  // Has to follow the scale and the values above, because level_intensity reads them.
  const double i0 = level_intensity(0);
  level_palettes_.clear();
  // Neutral light needs neither palettes nor a pass, so the renderer can skip the work.
  active_ = !(std::fabs(i0 - 1000) < 0.5 && tint_r_ == 1000 && tint_g_ == 1000 &&
              tint_b_ == 1000 && level_ == 0);
  if (!active_) return;
  for (int j = 0; j < 16; ++j) {
    // The palettes hold brightness relative to level 0, because pass already multiplies the whole
    // view by the light of level 0. Using the full intensity here would apply that light twice.
    const double q = i0 == 0 ? 1.0 : level_intensity(j) / i0;
    qv7assets::Palette p = theater;
    for (qv7assets::Palette::Color& c : p.colors) {
      // Brighter levels are capped: 200 * 1.5 is 300 and becomes 255, where a plain cast would not
      // fit a byte.
      c.r = std::uint8_t(std::min(255.0, std::trunc(c.r * q)));
      c.g = std::uint8_t(std::min(255.0, std::trunc(c.g * q)));
      c.b = std::uint8_t(std::min(255.0, std::trunc(c.b * q)));
    }
    level_palettes_.push_back(p);
  }
  LogLine() << "[light] Ambient=" << ambient_ << " RGB=" << red_ << "," << green_ << "," << blue_
            << " Ground=" << ground_ << " Level=" << level_ << " -> I0=" << i0
            << " tint=" << tint_r_ << "," << tint_g_ << "," << tint_b_ << "\n";
}

double PresLight::level_intensity(int j) const {
  // With Level 0.03, Ambient 0.7 and Ground 0.05, level 5 gives 150 + 700 - 50 = 800 before
  // scaling. A high Ground can make this negative, which the clamp below turns into 0.
  const double raw = std::min(2000.0, level_ * 1000 * j + ambient_ * 1000 - ground_ * 1000);
  return std::clamp(scale_ * raw, 0.0, 2000.0);
}

// The deltas use the same thousandths as the stored values multiplied by 1000. level_ is not read
// here, so any share for height has to come in through d_intensity. The add array may be null when
// only the darkening half is wanted.
void PresLight::cell_colour(double d_intensity, double d_red, double d_green, double d_blue,
                            std::uint8_t mod[3], std::uint8_t add[3]) const {
  double rgb[3] = {std::clamp(red_ * 1000 + d_red, 0.0, 2000.0),
                   std::clamp(green_ * 1000 + d_green, 0.0, 2000.0),
                   std::clamp(blue_ * 1000 + d_blue, 0.0, 2000.0)};
  double i = std::min(2000.0, ambient_ * 1000 + d_intensity - ground_ * 1000);
  const double l = std::max({rgb[0], rgb[1], rgb[2]}) / 1000;
  if (pres_light_no_tint(l)) {
    rgb[0] = rgb[1] = rgb[2] = 1000;
    i = 0;
  } else {
    // The same split as in load: the strongest channel's size moves from the colours into the
    // intensity. With red 1500, the others 1000 and an intensity of 1000, red ends at a factor of
    // 1.5, so its mod is 255 and its add 127.
    for (double& c : rgb) c /= l;
    i *= l;
  }
  const double big_l = std::clamp(i, 0.0, 2000.0) / 1000;
  for (int c = 0; c < 3; ++c) {
    const double x = std::min(2.0, rgb[c] * big_l / 1000);
    mod[c] = pres_light_mod_byte(x);
    if (add) add[c] = pres_light_add_byte(x);
  }
}

// The brightness of a level relative to level 0, the same ratio the level palettes use; 1 when
// level 0 is black.
double PresLight::object_rel(int level) const {
  const double i0 = level_intensity(0);
  return i0 == 0 ? 1.0 : level_intensity(level) / i0;
}

// Lights the whole view with one colour. Both fills are needed when one channel lies below 1 and
// another above it.
void PresLight::pass(SDL_Renderer* r, int w, int h) const {
  const double big_l = std::clamp(level_intensity(0), 0.0, 2000.0) / 1000;
  const double tint[3] = {tint_r_, tint_g_, tint_b_};
  double x[3];
  bool dark = false, bright = false;
  for (int c = 0; c < 3; ++c) {
    x[c] = std::clamp(big_l * tint[c] / 1000, 0.0, 2.0);
    dark = dark || x[c] < 1;
    bright = bright || x[c] > 1;
  }
  const SDL_Rect all{0, 0, w, h};
  if (dark) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MOD);
    SDL_SetRenderDrawColor(r, pres_light_mod_byte(x[0]), pres_light_mod_byte(x[1]),
                           pres_light_mod_byte(x[2]), 255);
    SDL_RenderFillRect(r, &all);
  }
  if (bright) {
    // With alpha 0 this mode computes dst * src + dst, so a byte of 127 brightens by about half. A
    // non-zero alpha would take away part of the original picture.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MUL);
    SDL_SetRenderDrawColor(r, pres_light_add_byte(x[0]), pres_light_add_byte(x[1]),
                           pres_light_add_byte(x[2]), 0);
    SDL_RenderFillRect(r, &all);
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void PresLight::release_targets() {
  if (mod_tex_) SDL_DestroyTexture(mod_tex_);
  if (add_tex_) SDL_DestroyTexture(add_tex_);
  // Cleared so that a second call, such as the destructor's, does nothing.
  mod_tex_ = add_tex_ = nullptr;
}

// Paints one light map: the darkening colours, or with over set the brightening ones. It leaves
// target as the render target, so the caller has to save and restore its own.
void PresLight::draw_map(SDL_Renderer* r, SDL_Texture* target, const Camera& cam, int w, int h,
                         bool over, const std::uint8_t ambient[3]) {
  SDL_SetRenderTarget(r, target);
  // Without blending, the colours and their alpha are written as they are; with normal blending,
  // the alpha of 0 in the brightening map would leave no colour at all.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  const std::uint8_t alpha = over ? 0 : 255;
  SDL_SetRenderDrawColor(r, ambient[0], ambient[1], ambient[2], alpha);
  SDL_RenderClear(r);
  std::vector<SDL_Vertex> verts;
  std::vector<int> indices;
  verts.reserve(cells_.size() * 6);
  indices.reserve(cells_.size() * 12);
  for (const PCell& c : cells_) {
    const auto [sx, sy] = cell_to_screen(c.x, c.y, c.level, 60, 30, 15);
    // The drop stretches the lower half of the cell's shape down by 15 pixels a step.
    const float px = float(cam.x + sx), py = float(cam.y + sy), m = float(c.drop * 15);
    if (px + 60 < 0 || py + 30 + m < 0 || px > float(w) || py > float(h)) continue;
    // Unlit cells are drawn too, in the ambient colour, so they cover what the stretched shape of
    // an earlier lit cell laid over them.
    SDL_Color col{ambient[0], ambient[1], ambient[2], alpha};
    if (c.lit >= 0) {
      const LitCell& l = lit_[std::size_t(c.lit)];
      const std::array<std::uint8_t, 3>& b = over ? l.add : l.mod;
      col = SDL_Color{b[0], b[1], b[2], alpha};
    }
    const int base = int(verts.size());
    const SDL_FPoint pts[6] = {{px + 30, py},         {px + 60, py + 15},     {px + 60, py + 15 + m},
                               {px + 30, py + 30 + m}, {px, py + 15 + m}, {px, py + 15}};
    for (const SDL_FPoint& p : pts) verts.push_back(SDL_Vertex{p, col, SDL_FPoint{0, 0}});
    // Four triangles fan out from the top corner: 0-1-2, 0-2-3, 0-3-4 and 0-4-5. With no drop,
    // corners 1 and 2 coincide, as do 4 and 5, and the triangles between them have no area.
    for (int t = 0; t < 4; ++t) {
      indices.push_back(base);
      indices.push_back(base + 1 + t);
      indices.push_back(base + 2 + t);
    }
  }
  if (!verts.empty())
    SDL_RenderGeometry(r, nullptr, verts.data(), int(verts.size()), indices.data(),
                       int(indices.size()));
}

// Finds the smallest view rectangle around the lit cells whose colour differs from the ambient,
// clipped to the view.
SDL_Rect PresLight::lit_screen_box(const Camera& cam, int w, int h, bool over,
                                   const std::uint8_t ambient[3]) const {
  // The box starts inside out, so if no cell widens it the test at the end returns an empty one.
  int x0 = w, y0 = h, x1 = 0, y1 = 0;
  for (const PCell& c : cells_) {
    if (c.lit < 0) continue;
    const std::array<std::uint8_t, 3>& b = over ? lit_[std::size_t(c.lit)].add : lit_[std::size_t(c.lit)].mod;
    // Such a cell looks the same as the ambient fill, so it need not enlarge the copied area.
    if (b[0] == ambient[0] && b[1] == ambient[1] && b[2] == ambient[2]) continue;
    const auto [sx, sy] = cell_to_screen(c.x, c.y, c.level, 60, 30, 15);
    const int px = cam.x + sx, py = cam.y + sy;
    // The cell's six corners lie inside px..px+60 by py..py+30+drop; a pixel more on the far
    // sides holds whatever the rasterizer lets an edge touch.
    x0 = std::min(x0, std::max(px, 0));
    y0 = std::min(y0, std::max(py, 0));
    x1 = std::max(x1, std::min(px + 61, w));
    y1 = std::max(y1, std::min(py + 31 + c.drop * 15, h));
  }
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Lays the light's colour in `mode` over the view outside `box`, where the light map holds the
// ambient colour alone: a plain fill blends as a copy of that colour does.
void pres_light_fill_outside(SDL_Renderer* r, SDL_Rect box, int w, int h, SDL_BlendMode mode,
                             const std::uint8_t colour[3], std::uint8_t alpha) {
  // The strips must not overlap, or the light would be applied twice. For a box at 100,50 of 200
  // by 100 in an 800 by 600 view, the strips above and below take the full width, and those at the
  // sides take just the box's 100 rows.
  SDL_Rect strips[4];
  int n = 0;
  if (box.w <= 0 || box.h <= 0) {
    strips[n++] = {0, 0, w, h};
  } else {
    if (box.y > 0) strips[n++] = {0, 0, w, box.y};
    if (box.y + box.h < h) strips[n++] = {0, box.y + box.h, w, h - box.y - box.h};
    if (box.x > 0) strips[n++] = {0, box.y, box.x, box.h};
    if (box.x + box.w < w) strips[n++] = {box.x + box.w, box.y, w - box.x - box.w, box.h};
  }
  if (n == 0) return;
  SDL_SetRenderDrawBlendMode(r, mode);
  SDL_SetRenderDrawColor(r, colour[0], colour[1], colour[2], alpha);
  SDL_RenderFillRects(r, strips, n);
}

}  // namespace

void PresLight::pass(SDL_Renderer* r, int w, int h, const Camera& cam) {
  // Without lit cells one colour serves the whole view, and no light maps are needed.
  if (lit_.empty()) {
    if (active_) pass(r, w, h);
    return;
  }
  std::uint8_t amb_mod[3], amb_add[3];
  cell_colour(0, 0, 0, 0, amb_mod, amb_add);
  bool fresh = false;
  if (!mod_tex_ || tex_renderer_ != r || tex_w_ != w || tex_h_ != h) {
    // SDL frees textures together with their renderer, so handles from a different renderer are
    // only forgotten; destroying them could touch freed memory.
    if (tex_renderer_ == r) release_targets();
    mod_tex_ = add_tex_ = nullptr;
    mod_tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    add_tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    tex_renderer_ = r;
    tex_w_ = w;
    tex_h_ = h;
    // If either texture fails, the view gets the plain ambient light without the lit cells. The
    // handles are null again, so the next call retries.
    if (!mod_tex_ || !add_tex_) {
      release_targets();
      if (active_) pass(r, w, h);
      return;
    }
    fresh = true;
  }
  const std::array<std::uint8_t, 6> ambient{amb_mod[0], amb_mod[1], amb_mod[2],
                                            amb_add[0], amb_add[1], amb_add[2]};
  // The maps stay valid while cells, camera and ambient are unchanged. Code that changes cells_ or
  // lit_ has to change revision_ too, or the old light stays on screen.
  bool reuse = !fresh && revision_ == drawn_revision_ && cam.x == drawn_cam_x_ &&
               cam.y == drawn_cam_y_ && ambient == drawn_ambient_;
  // At most 119 passes in a row reuse the maps; the next one redraws them even if nothing changed.
  if (reuse) reuse = ++reuse_count_ <= 119;
  if (!reuse) {
    drawn_revision_ = revision_;
    drawn_cam_x_ = cam.x;
    drawn_cam_y_ = cam.y;
    drawn_ambient_ = ambient;
    reuse_count_ = 0;
    // If nothing brightens, the second map is neither drawn nor blended. The flag is kept in a
    // member because later passes reuse it with the maps.
    add_pass_ = amb_add[0] || amb_add[1] || amb_add[2];
    for (const LitCell& l : lit_) add_pass_ = add_pass_ || l.add[0] || l.add[1] || l.add[2];
    // draw_map switches the render target, so the previous one is put back before the maps are
    // blended onto the view.
    SDL_Texture* before = SDL_GetRenderTarget(r);
    draw_map(r, mod_tex_, cam, w, h, false, amb_mod);
    if (add_pass_) draw_map(r, add_tex_, cam, w, h, true, amb_add);
    SDL_SetRenderTarget(r, before);
    mod_box_ = lit_screen_box(cam, w, h, false, amb_mod);
    add_box_ = lit_screen_box(cam, w, h, true, amb_add);
  }
  // Only the lit cells' boxes are copied from the light maps: two full-view texture blends are
  // most of a software frame. The rest of the view takes the ambient colour as a fill, and an
  // ambient that changes nothing (white to modulate, black to add) is not drawn at all.
  SDL_SetTextureBlendMode(mod_tex_, SDL_BLENDMODE_MOD);
  // The map has the size of the view, so the same rectangle serves as source and destination.
  if (mod_box_.w > 0 && mod_box_.h > 0) SDL_RenderCopy(r, mod_tex_, &mod_box_, &mod_box_);
  if (amb_mod[0] != 255 || amb_mod[1] != 255 || amb_mod[2] != 255)
    pres_light_fill_outside(r, mod_box_, w, h, SDL_BLENDMODE_MOD, amb_mod, 255);
  if (add_pass_) {
    SDL_SetTextureBlendMode(add_tex_, SDL_BLENDMODE_MUL);
    if (add_box_.w > 0 && add_box_.h > 0) SDL_RenderCopy(r, add_tex_, &add_box_, &add_box_);
    if (amb_add[0] || amb_add[1] || amb_add[2])
      pres_light_fill_outside(r, add_box_, w, h, SDL_BLENDMODE_MUL, amb_add, 0);
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

}  // namespace qv7engine
