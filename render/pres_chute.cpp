/*
 * Projects a place in map cells and levels onto the screen and has the effects layer draw one
 * animation frame there, picking the house palette first.
 */
#include "render/pres_chute.h"

#include <cmath>
#include <string>

namespace qv7engine {

void pres_chute_blit(SDL_Renderer* r, TextureCache& cache, const FxAnimType& type, int frame,
                     double x, double y, int height, int house, const Camera& cam, int w, int h) {
  if (!g_fx) return;
  // At (3, 1), x - y = 2, so the point lies two half cell widths right of the origin.
  const double across = (x - y) * (kCellScreenW / 2);
  const double down = (x + y) * (kCellScreenH / 2) - height * kLevelScreenH;
  const int sx = cam.x + static_cast<int>(std::lround(across)) + kCellScreenW / 2;
  const int sy = cam.y + static_cast<int>(std::lround(down)) + 4 + type.y_draw_offset;
  std::string suffix;
  const qv7assets::Palette* palette = nullptr;
  if (type.alt_palette) {
    suffix = ":h" + std::to_string(house);
    palette = g_fx->alt_palette(house);
  }
  g_fx->draw_anim_frame(r, cache, type, frame, sx, sy, w, h, palette, suffix);
}

}  // namespace qv7engine
