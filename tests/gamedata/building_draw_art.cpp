// Walls: 16 connection pictures per damage stage (arms toward the neighbours of the mask: bit 0
// the cell above on the map, bit 1 right, bit 2 below, bit 3 left), two stages, then their
// shadows. Garrisonable buildings: healthy, damaged, occupied healthy and occupied damaged,
// then shadows. Buildings that leave rubble: healthy, damaged, worse, the rubble, then shadows.
// Gates: shut and each opening stage healthy, the same damaged, then shadows.
#include "tests/gamedata/building_draw_art.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tests/gamedata/building_anim_art.h"
#include "tests/gamedata/canvas.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/sprites.h"

namespace qv7gamedata {

namespace {

constexpr int kWallStages = 2;
constexpr int kWallMasks = 16;
constexpr int kWallHeight = 10;

// Screen steps of half a cell toward the map's north, east, south and west neighbours.
constexpr std::array<std::array<int, 2>, 4> kArm = {{{15, -7}, {15, 7}, {-15, 7}, {-15, -7}}};

struct Box {
  int cw, ch, cx, cy, hw, hh;
};

// The canvas and ground diamond of a foundation, as the other building sprites lay them out.
Box box_of(const TypeDef& t) {
  const int span = t.foundation_w + t.foundation_h;
  Box b;
  b.cw = span * kCellW / 2;
  b.ch = span * kCellH / 2 + 64;
  b.hw = b.cw / 2 - 1;
  b.hh = span * kCellH / 4 - 1;
  b.cx = b.cw / 2;
  b.cy = b.ch - b.hh - 2;
  return b;
}

std::vector<Canvas> with_shadows(std::vector<Canvas> frames) {
  const std::size_t n = frames.size();
  for (std::size_t i = 0; i < n; ++i) frames.push_back(frames[i].silhouette(kShadow));
  return frames;
}

Canvas wall_segment(const TypeDef& t, int mask, bool damaged) {
  const Box b = box_of(t);
  Canvas c(b.cw, b.ch);
  const uint8_t face = shade(Ramp(t.ramp), damaged ? 5 : 9);
  for (int d = 0; d < 4; ++d) {
    if (!(mask & (1 << d))) continue;
    for (int h = 0; h < kWallHeight; ++h)
      c.line(b.cx, b.cy - h, b.cx + kArm[size_t(d)][0], b.cy + kArm[size_t(d)][1] - h, face);
  }
  c.iso_block(b.cx, b.cy, 6, 3, kWallHeight + 2, shade(Ramp(t.ramp), 7), shade(Ramp(t.ramp), 11),
              shade(kHouse, 10));
  if (damaged) {
    c.fill_ellipse(b.cx - 2, b.cy - 6, 2, 2, shade(kGrey, 2));
    c.fill_ellipse(b.cx + 3, b.cy - 3, 2, 1, shade(kGrey, 2));
  }
  return c;
}

std::vector<uint8_t> wall_shp(const TypeDef& t) {
  std::vector<Canvas> frames;
  for (int stage = 0; stage < kWallStages; ++stage)
    for (int mask = 0; mask < kWallMasks; ++mask) frames.push_back(wall_segment(t, mask, stage > 0));
  return shp_of(with_shadows(std::move(frames)));
}

// A block on the foundation; `wear` 0 intact, 1 damaged, 2 worse; `flags` a banner of the
// house on the roof for occupied pictures.
Canvas block(const TypeDef& t, int wear, bool flag) {
  const Box b = box_of(t);
  Canvas c(b.cw, b.ch);
  const int height = 16 + 8 * std::max(t.foundation_w, t.foundation_h);
  const int bw = b.hw * 3 / 4, bh = b.hh * 3 / 4;
  c.fill_diamond(b.cx, b.cy, b.hw, b.hh, shade(kRock, 6));
  c.iso_block(b.cx, b.cy, bw, bh, height, shade(Ramp(t.ramp), 7), shade(Ramp(t.ramp), 11),
              shade(Ramp(t.ramp), 13));
  for (int i = 0; i < wear * 3; ++i)
    c.fill_ellipse(b.cx - bw / 2 + i * bw / 5, b.cy - height / 2 + (i % 2) * 6, 3, 2, shade(kGrey, 2));
  if (wear > 0) c.fill_ellipse(b.cx + bw / 3, b.cy - height - 3, 3, 4, shade(kFire, 13));
  if (flag) c.fill_rect(b.cx - 2, b.cy - height - 14, 8, 5, shade(kHouse, 12));
  return c;
}

Canvas rubble(const TypeDef& t) {
  const Box b = box_of(t);
  Canvas c(b.cw, b.ch);
  c.fill_diamond(b.cx, b.cy, b.hw, b.hh, shade(kRock, 4));
  for (int i = 0; i < 7; ++i)
    c.fill_ellipse(b.cx - b.hw / 2 + i * b.hw / 6, b.cy - 3 + (i % 3) * 3, 4, 2, shade(kGrey, 3 + i % 4));
  return c;
}

bool has_flag(std::string_view extra, std::string_view key) {
  return extra.find(std::string(key) + "=yes") != std::string_view::npos;
}

}  // namespace

std::optional<std::vector<uint8_t>> building_draw_shp(const TypeDef& t) {
  if (has_flag(t.extra, "Wall")) return wall_shp(t);
  if (has_flag(t.extra, "Gate")) return gate_shp(t, kGateStages);
  if (has_flag(t.extra, "CanBeOccupied"))
    return shp_of(with_shadows({block(t, 0, false), block(t, 1, false), block(t, 0, true),
                                block(t, 1, true)}));
  if (has_flag(t.extra, "LeaveRubble"))
    return shp_of(with_shadows({block(t, 0, false), block(t, 1, false), block(t, 2, false),
                                rubble(t)}));
  return std::nullopt;
}

}  // namespace qv7gamedata
