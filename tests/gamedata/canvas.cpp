/*
 * Draws the shapes pixel by pixel through dot, which drops points outside the picture, so no shape
 * needs clipping of its own.
 */
#include "tests/gamedata/canvas.h"

#include <cstdlib>

namespace qv7gamedata {

void Canvas::fill_rect(int x, int y, int rw, int rh, uint8_t c) {
  for (int j = y; j < y + rh; ++j)
    for (int i = x; i < x + rw; ++i) dot(i, j, c);
}

void Canvas::frame_rect(int x, int y, int rw, int rh, uint8_t c) {
  for (int i = x; i < x + rw; ++i) {
    dot(i, y, c);
    dot(i, y + rh - 1, c);
  }
  for (int j = y; j < y + rh; ++j) {
    dot(x, j, c);
    dot(x + rw - 1, j, c);
  }
}

void Canvas::fill_ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
  if (rx <= 0 || ry <= 0) return;
  // The ellipse equation multiplied out by both squared radii, which keeps it in whole numbers.
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i)
      if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) dot(cx + i, cy + j, c);
}

void Canvas::fill_diamond(int cx, int cy, int hw, int hh, uint8_t c) {
  if (hw <= 0 || hh <= 0) return;
  for (int j = -hh; j <= hh; ++j) {
    // The row's half-width shrinks towards the tips: with hw 4 and hh 2 the rows reach 0, 2, 4, 2
    // and 0 pixels to each side.
    const int span = hw * (hh - std::abs(j)) / hh;
    for (int i = -span; i <= span; ++i) dot(cx + i, cy + j, c);
  }
}

void Canvas::line(int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's line: the running error decides whether x, y or both step next, so every direction
  // works without fractions.
  int err = dx + dy;
  for (;;) {
    dot(x0, y0, c);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::iso_block(int cx, int cy, int hw, int hh, int height, uint8_t left, uint8_t right, uint8_t roof) {
  // Walls: the lower half of the diamond swept upwards.
  for (int i = -hw; i <= hw; ++i) {
    // The foot of the wall follows the diamond's lower edge: with hw 4, hh 2 and cy 10 it is 12 in
    // the middle and 10 at the corners.
    const int base = cy + hh * (hw - std::abs(i)) / hw;
    for (int j = base - height; j <= base; ++j) dot(cx + i, j, i < 0 ? left : right);
  }
  fill_diamond(cx, cy - height, hw, hh, roof);
}

Canvas Canvas::silhouette(uint8_t c) const {
  Canvas out(w, h);
  for (size_t i = 0; i < px.size(); ++i) out.px[i] = px[i] ? c : 0;
  return out;
}

}  // namespace qv7gamedata
