// The radar panel: its sprite opens over four ticks a frame once the radar comes online and
// closes the same way when it goes off; the map shows only while the panel stands open.
#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

#include "engine/world/om.h"
#include "game/interface/operational_radar.h"
#include "game/interface/radar_panel.h"
#include "game/paint/sidebar_parts.h"
#include "game/presentation/pres_radar.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "render/shp_blit.h"

namespace qv7engine {

namespace {

constexpr SDL_Color kExplored{30, 120, 30, 255};
constexpr SDL_Color kFogged{30, 60, 30, 255};
// The entry of the owner's remapped unit palette that colours its dots on the minimap.
constexpr int kHouseColourEntry = 24;

// Where the map goes inside the open panel's frame.
SbRect open_rect(const SidebarLayout& l) { return {l.panel.x + 16, 49, 140, 108}; }

void fill(SDL_Renderer* r, int x, int y, int w, int h, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  const SDL_Rect box{x, y, w, h};
  SDL_RenderFillRect(r, &box);
}

int trunc_int(double v) { return static_cast<int>(om::ftol(v)); }

// The plain minimap of explored cells and the units the local house may see.
void draw_minimap(SDL_Renderer* r, const SbRect& rect, const World& world,
                  const BuildingAssets& assets) {
  const int mw = world.grid_w_, mh = world.grid_h_;
  // An empty grid has nothing to show and would make the scales below divide by zero.
  if (mw <= 0 || mh <= 0) return;
  const int local = g_local_house;
  const double sx = static_cast<double>(rect.w) / mw;
  const double sy = static_cast<double>(rect.h) / mh;
  // At least one pixel, so large maps still show: 280 cells across 140 pixels scale to 0.5, which
  // truncates to 0 and is raised to 1, with neighbouring cells sharing a pixel.
  const int cw = std::max(1, trunc_int(sx)), ch = std::max(1, trunc_int(sy));
  for (int cy = 0; cy < mh; ++cy)
    for (int cx = 0; cx < mw; ++cx) {
      if (!world.explored_at(local, cx, cy)) continue;
      // Without fog of war, every explored cell takes the brighter colour.
      const bool fogged = world.fog_of_war_ && !world.visible_at(local, cx, cy);
      fill(r, rect.x + trunc_int(cx * sx), rect.y + trunc_int(cy * sy), cw, ch,
           fogged ? kFogged : kExplored);
    }
  std::map<int, SDL_Color> colours;  // by owner, remapped once per draw
  for (const Unit& u : world.units()) {
    if (!u.alive) continue;
    // The local house's own units skip the visibility test; others must stand where that house can
    // see them. The test uses the cell, while the dot below uses the finer position.
    if (u.house != local && !world.object_visible_at(local, u.cell_x, u.cell_y)) continue;
    auto it = colours.find(u.house);
    if (it == colours.end()) {
      const auto c = world.house_palette(assets.unit_palette, u.house)[kHouseColourEntry];
      it = colours.emplace(u.house, SDL_Color{c.r, c.g, c.b, 255}).first;
    }
    fill(r, rect.x + trunc_int(u.pos_x * sx), rect.y + trunc_int(u.pos_y * sy), 2, 2, it->second);
  }
}

}  // namespace

// Works from its arguments alone, with no drawing and no globals. Offline it yields a closing or
// closed frame and no map; online it yields an opening frame without the map, or the map.
RadarPanel radar_panel(const SidebarLayout& layout, int frames, bool sprite, bool online,
                       bool painter, int tick, int online_since, int offline_since) {
  RadarPanel p;
  if (!online) {
    if (!sprite) return p;
    // The closing run needs the radar to have been online and then lost. Otherwise the panel is
    // simply shown closed.
    if (painter && frames > 2 && online_since < offline_since) {
      // Counts down from the frame before the fully open one: with 10 frames it starts at 8 and
      // drops by one every kRadarTicksPerFrame ticks. At 0 or below, the closed frame takes over.
      const int f = (frames - 2) - (tick - offline_since) / kRadarTicksPerFrame;
      if (f > 0) {
        p.frame = f;
        p.key = "sb:radar:" + std::to_string(f);
        return p;
      }
    }
    p.frame = 0;
    p.key = "sb:radar";
    return p;
  }
  // The answer when the panel cannot be animated: no sprite frame, and the map over the whole
  // radar area.
  p.map = true;
  p.rect = layout.radar;
  if (!painter || !sprite || frames < 2) return p;
  if (frames >= 3) {
    // Opening counts up from 1: with 10 frames it shows 1 to 8, and the next step is the open
    // frame 9. A two-frame sprite has nothing in between and opens at once.
    const int f = (tick - online_since) / kRadarTicksPerFrame + 1;
    if (f > 0 && f < frames - 1) {
      p.frame = f;
      p.key = "sb:radar:" + std::to_string(f);
      p.map = false;  // still opening
      return p;
    }
  }
  p.frame = frames - 1;
  p.key = "sb:radar:open";
  p.rect = open_rect(layout);
  return p;
}

void draw_sidebar_radar(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                        const SidebarLayout& layout, const World& world) {
  const bool online =
      world.shroud_any_ && house_owns_operational_radar(world, assets, g_local_house);
  const RadarPanel p =
      radar_panel(layout, assets.sb_radar.frame_count(), assets.has_radar, online,
                  g_radar != nullptr, g_pres_tick, g_radar_online_since, g_radar_offline_since);
  // The panel goes first because the map is painted inside its frame.
  if (p.frame >= 0)
    blit_shp(r, cache, p.key, assets.sb_radar, p.frame, assets.sidebar_palette, layout.radar.x,
             layout.radar.y);
  if (!p.map) return;
  // radar_panel asks just whether the painter exists, so until it is ready the plain minimap fills
  // the same rectangle.
  if (g_radar && g_radar->ready_)
    g_radar->draw(r, p.rect, world, assets);
  else
    draw_minimap(r, p.rect, world, assets);
}

}  // namespace qv7engine
