#pragma once
// The in-game sidebar drawn over the right edge of the canvas: chrome of the side in use, the
// credits, the radar panel or a plain minimap, the buttons, the four production tabs, the cameo
// strip of the active tab with its build clock and dimmed items, the power bar and the
// superweapon cameos with their charge clocks. Reads the World; changes nothing in it.
#include <SDL.h>

#include "app/texture_cache.h"
#include "engine/world/production.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/unit_roster.h"
#include "render/sidebar_layout.h"

namespace qv7engine {

inline constexpr int kSidebarRepairMode = 1;
inline constexpr int kSidebarSellMode = 2;

// Tabs 0 and 1 list building types of `assets`; tabs 2 and 3 list indices into `roster` when
// one is given. `time` is in seconds (it paces the low-power blink); `mode` is
// kSidebarRepairMode, kSidebarSellMode or 0. The owner of the prerequisite buildings is the
// local house.
void draw_sidebar(SDL_Renderer* r, TextureCache& cache, const BuildingAssets& assets,
                  const SidebarLayout& layout, const ProductionState& queue, const World& world,
                  int credits, double time, int tab, const UnitRoster* roster,
                  bool factory_available, int mode);

// True when the house owns a live, complete building whose type is a construction yard.
bool conyard_alive(const World& world, const BuildingAssets& assets, int house);

}  // namespace qv7engine
