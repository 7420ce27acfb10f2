#pragma once
// An 8-bit picture to draw sprites, tiles and pictures on, with the few shapes the synthetic
// game's art is made of. Drawing outside the picture is clipped.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv7gamedata {

struct Canvas {
  Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), 0) {}

  void dot(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * size_t(w) + size_t(x)] = c;
  }
  uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }

  void fill_rect(int x, int y, int rw, int rh, uint8_t c);
  void frame_rect(int x, int y, int rw, int rh, uint8_t c);
  void fill_ellipse(int cx, int cy, int rx, int ry, uint8_t c);
  // A diamond centred on (cx, cy) with half-width hw and half-height hh: the shape of a map
  // cell seen from above.
  void fill_diamond(int cx, int cy, int hw, int hh, uint8_t c);
  void line(int x0, int y0, int x1, int y1, uint8_t c);
  // An isometric block standing on the diamond (cx, cy, hw, hh), `height` pixels tall: left
  // wall `left`, right wall `right`, roof `roof`.
  void iso_block(int cx, int cy, int hw, int hh, int height, uint8_t left, uint8_t right, uint8_t roof);
  // Every non-clear pixel becomes `c`: the shadow frame of a sprite.
  Canvas silhouette(uint8_t c) const;

  int w, h;
  std::vector<uint8_t> px;
};

}  // namespace qv7gamedata
