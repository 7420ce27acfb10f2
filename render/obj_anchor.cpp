/*
 * Projects fractional cell positions to screen pixels; units use the same formula once their
 * lepton offset is turned into cells. With a zero camera, x 2, y 1 at level 1 gives (60, 45).
 */
#include "render/obj_anchor.h"

#include <cmath>

#include "engine/world/unit.h"

namespace qv7engine {

ScreenPos object_anchor(double x, double y, int level, const Camera& cam) {
  const double across = (x - y) * (kCellScreenW / 2);
  const double down = (x + y) * (kCellScreenH / 2) - static_cast<double>(level) * kLevelScreenH;
  return {static_cast<int32_t>(std::lround(across)) + cam.x + kCellScreenW / 2,
          static_cast<int32_t>(std::lround(down)) + cam.y + kCellScreenH / 2};
}

ScreenPos unit_anchor(const Unit& u, const Camera& cam) {
  return object_anchor(u.pos_x + u.offset_x / kLeptonsPerCell,
                       u.pos_y + u.offset_y / kLeptonsPerCell, u.height, cam);
}

}  // namespace qv7engine
