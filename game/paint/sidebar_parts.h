#pragma once
// The pieces of the sidebar drawing, in the files that draw them, and the arithmetic behind
// the radar panel's frames, the power bar and the charge clocks.
#include <SDL.h>

#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/production.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/unit_roster.h"
#include "render/sidebar_layout.h"

namespace qv7engine {

// What the radar panel shows this frame: a sprite frame (-1 for none) under `key`, and whether
// and where the map is painted.
struct RadarPanel {
  int frame = -1;
  std::string key;
  bool map = false;
  SbRect rect;
};
// `frames` is the radar sprite's frame count, `sprite` whether it is loaded and `painter`
// whether the presentation's radar painter exists.
RadarPanel radar_panel(const SidebarLayout& layout, int frames, bool sprite, bool online,
                       bool painter, int tick, int online_since, int offline_since);

// The power sprite's frame of each segment, bottom segment first.
std::vector<int> power_bar_frames(int segments, int output, int drain, double time);

// The frame of the charge clock of a superweapon charged `elapsed` of `total` seconds, for a
// clock of `frames` frames; -1 without frames.
int sw_clock_frame(double elapsed, double total, int frames);

void draw_sidebar_radar(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                        const SidebarLayout& layout, const World& world);
void draw_sidebar_power(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                        const SidebarLayout& layout, const World& world, double time);
void draw_sidebar_cameos(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                         const SidebarLayout& layout, const ProductionState& queue,
                         const World& world, int tab, const UnitRoster* roster,
                         bool factory_available);
void draw_sidebar_superweapons(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                               const SidebarLayout& layout, const World& world);

// A sidebar rectangle filled with one colour.
inline void fill_sb_rect(SDL_Renderer* r, const SbRect& rect, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  const SDL_Rect box{rect.x, rect.y, rect.w, rect.h};
  SDL_RenderFillRect(r, &box);
}

}  // namespace qv7engine
