#pragma once
// The sidebar's radar minimap: an isometric miniature of the map with explored terrain, ore and
// gems, dressing, every visible building and unit in its owner's colour, the view box and the
// shrinking, spinning squares of radar events. The scene owns one per match, fills its map fields
// and camera, and publishes it in g_radar; the ticks at which the local radar last came on and
// went off pace the panel's opening and closing frames. Main thread.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "render/sidebar_layout.h"

namespace qv7engine {

class PresRadar {
 public:
  using Rgba = std::array<std::uint8_t, 4>;

  PresRadar() = default;
  PresRadar(const PresRadar&) = delete;
  PresRadar& operator=(const PresRadar&) = delete;
  virtual ~PresRadar();

  // Sets the map extent from the map's cells and sizes `base_` (every entry transparent).
  void set_map(const qv7assets::MapFile& map, int map_w, int map_h);
  // Draws the radar into the panel; nothing while not `ready_`.
  virtual void draw(SDL_Renderer* r, const SbRect& rect, const World& world,
                    const BuildingAssets& assets);
  // The radar image of a W by H buffer (RGBA bytes), as the rebuild paints it.
  std::vector<std::uint8_t> paint(const World& world, const BuildingAssets& assets, int w,
                                  int h) const;

  std::int32_t u0_ = 0, v0_ = 0;
  std::int32_t span_u_ = 1, span_v_ = 1;
  std::int32_t map_w_ = 0, map_h_ = 0;
  std::vector<Rgba> base_;  // map_w_ * map_h_, row-major; alpha 0 where no map cell
  bool ready_ = false;
  SDL_Texture* tex_ = nullptr;
  std::int32_t frames_ = 0;
  std::int32_t tex_w_ = 0, tex_h_ = 0;
  std::int32_t cam_x_ = 0, cam_y_ = 0, view_w_ = 0, view_h_ = 0;
  std::int32_t origin_x_ = 0, origin_y_ = 0;
  double scale_ = 1;
  SbRect rect_;
  bool drawn_ = false;

 private:
  void rebuild(SDL_Renderer* r, const World& world, const BuildingAssets& assets, int w, int h);
  void draw_marks(SDL_Renderer* r, const SbRect& rect) const;
};

// Null while no presentation runs.
extern PresRadar* g_radar;
extern int g_radar_online_since;
extern int g_radar_offline_since;

}  // namespace qv7engine
