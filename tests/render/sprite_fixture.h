#pragma once
// Small sprites and palettes for the blit tests: frames filled with one palette index each, so
// that a frame's colour on the canvas tells which frame was drawn.
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "assets/pal.h"
#include "assets/shp.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/shp_writer.h"

namespace qv7rendertest {

// Palette entries far from each other and from any blend of them with the ground.
constexpr qv7test::Rgb kRed{200, 0, 0};
constexpr qv7test::Rgb kGreen{0, 200, 0};
constexpr qv7test::Rgb kBlue{0, 0, 200};

// A palette of opaque black with the given entries set.
inline qv7assets::Palette palette_of(std::initializer_list<std::pair<int, qv7test::Rgb>> entries) {
  qv7assets::Palette p{};
  for (auto& c : p.colors) c = {0, 0, 0, 255};
  for (const auto& [i, rgb] : entries) p[size_t(i)] = {rgb.r, rgb.g, rgb.b, 255};
  return p;
}

struct SolidFrame {
  int x, y, w, h;
  uint8_t index;  // every pixel; 0 makes the frame wholly clear
};

// The file bytes of a sprite of such frames.
inline std::vector<uint8_t> solid_sprite_file(int canvas_w, int canvas_h,
                                              const std::vector<SolidFrame>& frames) {
  std::vector<qv7fixtures::ShpFrameSpec> boxes;
  for (const SolidFrame& f : frames) {
    qv7fixtures::ShpFrameSpec s;
    s.x = f.x, s.y = f.y, s.width = f.w, s.height = f.h;
    if (f.w > 0 && f.h > 0) s.pixels.assign(size_t(f.w) * size_t(f.h), f.index);
    boxes.push_back(std::move(s));
  }
  return qv7fixtures::write_shp(canvas_w, canvas_h, boxes);
}

inline qv7assets::ShpFile solid_sprite(int canvas_w, int canvas_h, const std::vector<SolidFrame>& frames) {
  return qv7assets::ShpFile::load(solid_sprite_file(canvas_w, canvas_h, frames));
}

}  // namespace qv7rendertest
