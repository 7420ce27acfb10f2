/*
 * Fits the 640 by 480 menu canvas into a frame and maps rectangles out to frame pixels and points
 * back to canvas units.
 */
#include "app/shell_xform.h"

#include <algorithm>
#include <cmath>

namespace qv7engine {

SDL_Rect ShellXform::dev(double x, double y, double w, double h) const {
  return {static_cast<int>(std::lround(x * s + ox)), static_cast<int>(std::lround(y * s + oy)),
          static_cast<int>(std::lround(w * s)), static_cast<int>(std::lround(h * s))};
}

ShellXform fit_menu_canvas(int w, int h) {
  // The smaller ratio keeps the whole canvas visible: 1280 by 720 gives min(1.5, 2) = 1.5, with
  // offsets 160 and 0.
  double s = std::min(static_cast<double>(h) / kMenuCanvasH, static_cast<double>(w) / kMenuCanvasW);
  return {s, (w - kMenuCanvasW * s) / 2.0, (h - kMenuCanvasH * s) / 2.0};
}

void frame_to_menu_canvas(int w, int h, int x, int y, int& cx, int& cy) {
  ShellXform t = fit_menu_canvas(w, h);
  // An empty frame has scale 0, which must not become a divisor.
  if (t.s <= 0) {
    cx = cy = 0;
    return;
  }
  cx = static_cast<int>(std::floor((x - t.ox) / t.s));
  cy = static_cast<int>(std::floor((y - t.oy) / t.s));
}

}  // namespace qv7engine
