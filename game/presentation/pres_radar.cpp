/*
 * Paints a small isometric picture of the world into a texture and lays the camera box and event
 * marks over it. Cells are placed on the diagonals u = x - y and v = x + y, with v drawn at half
 * height, and set_map has to fix the origin and span of both first. draw then derives the scale
 * and the image's corner from the panel, and paint and draw_marks read them back from the object,
 * so paint called on its own uses the scale of the last draw. The box and marks follow each call,
 * while the picture beneath may be a few calls old.
 */
#include "game/presentation/pres_radar.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/world/om.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_map.h"
#include "render/pres_state.h"

namespace qv7engine {

PresRadar* g_radar = nullptr;
int g_radar_online_since = -1000;
int g_radar_offline_since = 0;

namespace {

constexpr PresRadar::Rgba kRadarOre{200, 170, 40, 255};
constexpr PresRadar::Rgba kRadarGems{60, 110, 200, 255};
constexpr PresRadar::Rgba kRadarDressing{70, 90, 60, 255};
constexpr PresRadar::Rgba kRadarBlack{0, 0, 0, 255};
constexpr double kRadarFog = 0.55;
// The image is re-rasterised on every eighth call only.
constexpr int kRadarRebuildEvery = 7;

// Where cell (x, y) lands in a radar image and how many pixels it covers.
struct RadarCellRect {
  int x0, y0, x1, y1;
};

}  // namespace

// SDL frees a renderer's textures together with the renderer, so the radar has to be destroyed
// first.
PresRadar::~PresRadar() {
  if (tex_) SDL_DestroyTexture(tex_);
}

// Finds the extent of the map on both diagonals. Cells 0 to 2 in x and y give u from -2 to 2 and v
// from 0 to 4, so both spans are 5. A map without cells gives spans of 1, which keeps the
// divisions in draw valid.
void PresRadar::set_map(const qv7assets::MapFile& map, int map_w, int map_h) {
  int umin = 0, umax = 0, vmin = 0, vmax = 0;
  bool any = false;
  for (const qv7assets::MapCell& c : map.cells) {
    const int u = c.x - c.y, v = c.x + c.y;
    // The first cell sets both ends; starting from 0 would stretch the extent of a map that lies
    // away from the origin.
    if (!any) {
      umin = umax = u;
      vmin = vmax = v;
      any = true;
    }
    umin = std::min(umin, u), umax = std::max(umax, u);
    vmin = std::min(vmin, v), vmax = std::max(vmax, v);
  }
  u0_ = umin;
  v0_ = vmin;
  span_u_ = umax - umin + 1;
  span_v_ = vmax - vmin + 1;
  map_w_ = std::max(map_w, 0);
  map_h_ = std::max(map_h, 0);
  base_.assign(std::size_t(map_w_) * std::size_t(map_h_), Rgba{0, 0, 0, 0});
}

// Paints in layers, later ones over earlier: ground and ore, dressing, buildings, units. Pixels no
// cell reaches stay transparent.
std::vector<std::uint8_t> PresRadar::paint(const World& world, const BuildingAssets& assets,
                                           int w, int h) const {
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 0);
  const double s = scale_;
  auto fill = [&](int x, int y, const Rgba& c) {
    // With scale 2, u0_ -2 and v0_ 0, cell (1, 0) has u 3 and v 1 and fills columns 6 and 7 of row
    // 1. A cell ends where the next begins, so no gaps open, and it gets at least one pixel
    // however small the scale.
    const int u = x - y - u0_, v = x + y - v0_;
    const int x0 = int(u * s), x1 = std::max(x0 + 1, int((u + 1) * s));
    const int y0 = int(v * s * 0.5), y1 = std::max(y0 + 1, int((v + 1) * s * 0.5));
    for (int py = std::max(y0, 0); py < std::min(y1, h); ++py)
      for (int pxx = std::max(x0, 0); pxx < std::min(x1, w); ++pxx)
        std::copy(c.begin(), c.end(), px.begin() + (std::ptrdiff_t(py) * w + pxx) * 4);
  };
  const int me = g_local_house;
  for (int y = 0; y < map_h_; ++y) {
    for (int x = 0; x < map_w_; ++x) {
      const Rgba& base = base_[std::size_t(y) * std::size_t(map_w_) + std::size_t(x)];
      if (base[3] == 0) continue;
      if (!world.explored_at(me, x, y)) {
        fill(x, y, kRadarBlack);
        continue;
      }
      Rgba c = base;
      const int kind = world.ore_.kind_at(x, y);
      if (kind == 2) c = kRadarGems;
      else if (kind != 0) c = kRadarOre;
      // Fog dims the three colour bytes but not alpha: 200 becomes 110.
      if (world.fog_of_war_ && !world.visible_at(me, x, y))
        for (int i = 0; i < 3; ++i) c[std::size_t(i)] = std::uint8_t(c[std::size_t(i)] * kRadarFog);
      c[3] = 255;
      fill(x, y, c);
    }
  }
  if (g_map_dressing) {
    for (const PresMap::Obj& o : g_map_dressing->terrain_) {
      if (!world.explored_at(me, o.x, o.y)) continue;
      for (int j = o.y; j < o.y + o.h; ++j)
        for (int i = o.x; i < o.x + o.w; ++i) fill(i, j, kRadarDressing);
    }
  }
  // A house's colour is looked up once per picture. std::map keeps references valid while other
  // houses are added, which colour_of relies on when it returns one.
  std::map<int, Rgba> owner_colour;
  auto colour_of = [&](int house) -> const Rgba& {
    auto it = owner_colour.find(house);
    if (it == owner_colour.end()) {
      const qv7assets::Palette p = world.house_palette(assets.unit_palette, house);
      it = owner_colour.emplace(house, Rgba{p[24].r, p[24].g, p[24].b, 255}).first;
    }
    return it->second;
  };
  for (const Building& b : world.buildings()) {
    if (!b.alive || b.state == kBuildingDestroyed || b.height < 1) continue;
    // Under shroud, another house's building appears whole as soon as one cell of its footprint is
    // explored.
    if (b.house != me && world.shroud_any_) {
      bool seen = false;
      for (int j = b.cell_y; j < b.cell_y + b.height && !seen; ++j)
        for (int i = b.cell_x; i < b.cell_x + b.width && !seen; ++i)
          seen = world.explored_at(me, i, j);
      if (!seen) continue;
    }
    const Rgba& c = colour_of(b.house);
    for (int j = b.cell_y; j < b.cell_y + b.height; ++j)
      for (int i = b.cell_x; i < b.cell_x + b.width; ++i) fill(i, j, c);
  }
  for (const Unit& u : world.units()) {
    // Units riding in a carrier or sitting in a garrison get no dot of their own.
    if (!u.alive_not_dying() || u.carrier >= 0 || u.garrisoned >= 0) continue;
    if (u.house != me) {
      if (!world.object_visible_at(me, u.cell_x, u.cell_y)) continue;
      // A disguised unit shows its true owner's colour to allies only; for others it is left out.
      if (u.disguised && !world.allied_with(me, u.house)) continue;
    }
    fill(u.cell_x, u.cell_y, colour_of(u.house));
  }
  return px;
}

void PresRadar::rebuild(SDL_Renderer* r, const World& world, const BuildingAssets& assets, int w,
                        int h) {
  const std::vector<std::uint8_t> px = paint(world, assets, w, h);
  if (!tex_ || tex_w_ != w || tex_h_ != h) {
    if (tex_) SDL_DestroyTexture(tex_);
    tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    // After a failed creation the size is 0 and tex_ is null, so the next draw tries again.
    tex_w_ = tex_ ? w : 0;
    tex_h_ = tex_ ? h : 0;
    if (!tex_) return;
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
  }
  SDL_UpdateTexture(tex_, nullptr, px.data(), w * 4);
}

void PresRadar::draw(SDL_Renderer* r, const SbRect& rect, const World& world,
                     const BuildingAssets& assets) {
  if (!ready_) return;
  // The tighter side decides the scale. Spans of 100 in a panel of 160 by 120 allow 1.6 across and
  // 2.4 down; 1.6 wins, and the 160 by 80 image sits 20 pixels below the panel's top.
  const double s = std::min(double(rect.w) / span_u_, double(rect.h) / (span_v_ * 0.5));
  // Must be stored before any rebuild, because paint reads it.
  scale_ = s;
  const int w = std::max(1, int(span_u_ * s)), h = std::max(1, int(span_v_ * 0.5 * s));
  origin_x_ = rect.x + int((rect.w - span_u_ * s) * 0.5);
  origin_y_ = rect.y + int((rect.h - span_v_ * 0.5 * s) * 0.5);
  rect_ = rect;
  drawn_ = true;
  if (!tex_) {
    frames_ = 0;
    rebuild(r, world, assets, w, h);
  } else if (++frames_ > kRadarRebuildEvery) {
    frames_ = 0;
    rebuild(r, world, assets, w, h);
  }
  const SDL_Rect panel{rect.x, rect.y, rect.w, rect.h};
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderFillRect(r, &panel);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  if (tex_) {
    const SDL_Rect dst{origin_x_, origin_y_, w, h};
    SDL_RenderCopy(r, tex_, nullptr, &dst);
  }
  // The box and marks can reach past the panel; the clip cuts them off and is lifted again at the
  // end so later drawing is unaffected.
  SDL_RenderSetClipRect(r, &panel);
  // Turns the view's edges from screen pixels into diagonals, 30 pixels to a step of u and 15 to a
  // step of v. With cam_x_ -600, u0_ -10 and scale 2 the left edge is (20 + 10) * 2 = 60.
  const int x0 = int((-cam_x_ / 30.0 - u0_) * s), y0 = int((-cam_y_ / 15.0 - v0_) * 0.5 * s);
  const int x1 = int(((view_w_ - cam_x_) / 30.0 - u0_) * s);
  const int y1 = int(((view_h_ - cam_y_) / 15.0 - v0_) * 0.5 * s);
  const SDL_Rect box{origin_x_ + x0, origin_y_ + y0, std::max(2, x1 - x0), std::max(2, y1 - y0)};
  SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
  SDL_RenderDrawRect(r, &box);
  draw_marks(r, rect);
  SDL_RenderSetClipRect(r, nullptr);
}

void PresRadar::draw_marks(SDL_Renderer* r, const SbRect& rect) const {
  const double r0 = std::max(rect.w, rect.h) * 0.5;
  // Keeps the division below valid when the speed is zero or negative.
  const double shrink = std::max(g_radar_speed, 0.01);
  for (const PresRadarPing& p : g_radar_pings) {
    // A mark lives for its shrinking time plus its duration. In a panel 160 wide the radius starts
    // at 80; down to 8 at speed 1.2 takes 60 steps of age.
    if (p.age > std::max((r0 - g_radar_min_r) / shrink, 0.0) + p.duration) continue;
    const double rad = std::max(r0 - g_radar_speed * p.age, g_radar_min_r);
    const int cx = origin_x_ + int((p.x - p.y - u0_) * scale_);
    const int cy = origin_y_ + int((p.x + p.y - v0_) * 0.5 * scale_);
    const double a = g_radar_rot * p.age;
    // The sine is moved into 0 to 1 and then into 80 to 255, so the blue byte swings the colour
    // between yellow and white.
    const int b = int((std::sin(2 * om::kPi * g_radar_col * p.age) * 0.5 + 0.5) * 175 + 80);
    SDL_SetRenderDrawColor(r, 255, 255, std::uint8_t(b), 255);
    SDL_Point pts[5];
    for (int k = 0; k < 4; ++k)
      pts[k] = {cx + int(std::lround(std::cos(a + k * om::kPi / 2) * rad)),
                cy + int(std::lround(std::sin(a + k * om::kPi / 2) * rad))};
    // SDL_RenderDrawLines does not close a shape, so the first corner is repeated.
    pts[4] = pts[0];
    SDL_RenderDrawLines(r, pts, 5);
  }
}

}  // namespace qv7engine
