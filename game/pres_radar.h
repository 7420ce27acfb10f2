#pragma once
// The presentation's radar as the sidebar sees it: the painter of the radar map, published while
// a presentation runs, and the ticks at which the local radar last came on and went off, which
// pace the radar panel's opening and closing frames. Main thread.
#include <SDL.h>

#include "engine/world/world.h"
#include "game/building_assets.h"
#include "render/sidebar_layout.h"

namespace qv7engine {

// Paints nothing until the presentation's radar map joins it; tests and developer modes may
// derive their own.
class PresRadar {
 public:
  virtual ~PresRadar() = default;
  // Called only once `ready_` is set.
  virtual void draw(SDL_Renderer* r, const SbRect& rect, const World& world,
                    const BuildingAssets& assets);
  bool ready_ = false;
};

// Null while no presentation runs.
extern PresRadar* g_radar;
extern int g_radar_online_since;
extern int g_radar_offline_since;

}  // namespace qv7engine
