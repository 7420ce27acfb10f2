#include "tests/gamedata/sprites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "tests/fixtures/shp_writer.h"
#include "tests/gamedata/frames.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/pres_cue_art.h"
#include "tests/gamedata/sidebar_art.h"

namespace qv7gamedata {

namespace {

// Screen direction of each of the eight facings, north first, clockwise.
constexpr int kDir[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

uint8_t body(const TypeDef& t, int level) { return shade(Ramp(t.ramp), level); }

qv7fixtures::ShpFrameSpec cropped(const Canvas& c) {
  int x0 = c.w, y0 = c.h, x1 = -1, y1 = -1;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x)
      if (c.at(x, y)) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  qv7fixtures::ShpFrameSpec f;
  f.kind = 3;
  if (x1 < 0) return f;  // an empty frame: no data
  f.x = x0;
  f.y = y0;
  f.width = x1 - x0 + 1;
  f.height = y1 - y0 + 1;
  f.pixels.reserve(size_t(f.width) * size_t(f.height));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) f.pixels.push_back(c.at(x, y));
  return f;
}

// A figure standing at the bottom centre of a 40 by 40 canvas, facing `f`; `step` moves the
// legs, `aim` raises the gun, `fall` (0 to 5) lays it down.
Canvas soldier(const TypeDef& t, int f, int step, bool aim, int fall) {
  Canvas c(40, 40);
  const int cx = 20, foot = 34;
  if (fall > 0) {
    const int len = 6 + fall * 2;
    c.fill_ellipse(cx, foot - 6 + fall, len / 2 + 2, std::max(1, 6 - fall), body(t, 8));
    c.fill_ellipse(cx + len / 2, foot - 6 + fall, 2, 2, shade(kTan, 10));
    if (fall >= 3) c.fill_ellipse(cx - 2, foot - 3, fall, 1, shade(kRed, 6));
    return c;
  }
  const int swing = (step % 3) - 1;
  c.line(cx - 2, foot - 8, cx - 2 - swing * 2, foot, body(t, 5));
  c.line(cx + 2, foot - 8, cx + 2 + swing * 2, foot, body(t, 5));
  c.fill_ellipse(cx, foot - 13, 4, 6, shade(kHouse, 11));
  c.fill_rect(cx - 4, foot - 11, 9, 2, body(t, 9));
  c.fill_ellipse(cx, foot - 21, 3, 3, shade(kTan, 12));
  const int gx = cx + kDir[f][0] * (aim ? 10 : 7);
  const int gy = foot - 14 + kDir[f][1] * (aim ? 6 : 3) - (aim ? 3 : 0);
  c.line(cx, foot - 14, gx, gy, shade(kGrey, 4));
  if (aim && step % 2 == 0) c.fill_ellipse(gx, gy, 2, 2, shade(kFire, 15));
  return c;
}

// The picture moved up by `dy` pixels: a figure in the air.
Canvas raised(const Canvas& c, int dy) {
  Canvas out(c.w, c.h);
  for (int y = dy; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) out.dot(x, y - dy, c.at(x, y));
  return out;
}

// A figure lying along facing `f`, head first; `step` shuffles it forward, `aim` fires.
Canvas lying(const TypeDef& t, int f, int step, bool aim) {
  Canvas c(40, 40);
  const int cx = 20 + (step % 2), cy = 30, dx = kDir[f][0], dy = kDir[f][1];
  c.fill_ellipse(cx, cy, 5 + std::abs(dx) * 3, 2 + std::abs(dy), shade(kHouse, 11));
  c.line(cx - dx * 6, cy - dy * 3, cx - dx * 10, cy - dy * 5 + 1, body(t, 5));
  c.fill_ellipse(cx + dx * 7, cy + dy * 3, 2, 2, shade(kTan, 12));
  c.line(cx + dx * 5, cy + dy * 2 + 1, cx + dx * 12, cy + dy * 5 + 1, shade(kGrey, 4));
  if (aim && step % 2 == 0) c.fill_ellipse(cx + dx * 13, cy + dy * 6 + 1, 2, 1, shade(kFire, 15));
  return c;
}

// A figure on one knee facing `f`; `aim` raises the gun.
Canvas kneeling(const TypeDef& t, int f, int step, bool aim) {
  Canvas c(40, 40);
  const int cx = 20, foot = 34;
  c.line(cx - 2, foot - 5, cx - 4, foot, body(t, 5));
  c.line(cx + 2, foot - 5, cx + 4 + step, foot - 1, body(t, 5));
  c.fill_ellipse(cx, foot - 9, 4, 5, shade(kHouse, 11));
  c.fill_ellipse(cx, foot - 16, 3, 3, shade(kTan, 12));
  const int gx = cx + kDir[f][0] * (aim ? 10 : 7), gy = foot - 10 + kDir[f][1] * 3 - (aim ? 2 : 0);
  c.line(cx, foot - 10, gx, gy, shade(kGrey, 4));
  if (aim && step % 2 == 0) c.fill_ellipse(gx, gy, 2, 2, shade(kFire, 15));
  return c;
}

// Head and shoulders above a ring of water; `sink` (0 to 3) pulls it under.
Canvas in_water(const TypeDef& t, int f, int step, bool aim, int sink) {
  Canvas c(40, 40);
  const int cx = 20, cy = 30;
  c.fill_ellipse(cx, cy, 8 + step % 2, 3, shade(kWater, 12));
  if (sink < 3) {
    c.fill_ellipse(cx, cy - 4 + sink, 4, 3, shade(kHouse, 11));
    c.fill_rect(cx - 3, cy - 6 + sink, 7, 1, body(t, 9));
    c.fill_ellipse(cx, cy - 9 + sink * 2, 3, 3, shade(kTan, 12));
  }
  if (aim) c.line(cx, cy - 5, cx + kDir[f][0] * 9, cy - 7 + kDir[f][1] * 3, shade(kGrey, 4));
  return c;
}

Canvas infantry_pose(const TypeDef& t, InfPose pose, int f, int step) {
  switch (pose) {
    case InfPose::Stand: return soldier(t, f, 1, false, 0);
    case InfPose::Walk: return soldier(t, f, step, false, 0);
    case InfPose::Fire: return soldier(t, f, step, true, 0);
    case InfPose::Fall: return soldier(t, 2, 0, false, step);
    case InfPose::Prone: return lying(t, f, 1, false);
    case InfPose::Crawl: return lying(t, f, step, false);
    case InfPose::ProneFire: return lying(t, f, step, true);
    case InfPose::Kneel: return kneeling(t, f, step, false);
    case InfPose::Planted: return kneeling(t, f, 0, false);
    case InfPose::PlantedFire: return kneeling(t, f, step, true);
    case InfPose::Idle: return soldier(t, (f + step) % kInfFacings, 1, step % 2 == 1, 0);
    case InfPose::Tread: return in_water(t, f, step, false, 0);
    case InfPose::Swim: return in_water(t, f, step, false, 1);
    case InfPose::WetFire: return in_water(t, f, step, true, 0);
    case InfPose::WetFall: return in_water(t, f, step, false, step);
    case InfPose::Hover: return raised(soldier(t, f, 1, false, 0), 10);
    case InfPose::Fly: return raised(soldier(t, f, step, false, 0), 10);
    case InfPose::FlyFire: return raised(soldier(t, f, 0, true, 0), 10);
    case InfPose::Tumble: return raised(lying(t, (f + step * 2) % kInfFacings, step, false), 8 - step);
    case InfPose::Cheer: {
      Canvas c = soldier(t, 4, step, false, 0);
      c.line(18, 20, 15, 12 - step % 2 * 2, body(t, 9));
      c.line(22, 20, 25, 12 - step % 2 * 2, body(t, 9));
      return c;
    }
    case InfPose::Chute: {
      Canvas c = raised(soldier(t, 4, 1, false, 0), 4);
      c.fill_ellipse(20, 4, 10, 3, shade(kLight, 12));
      c.line(11, 5, 18, 14, shade(kGrey, 8));
      c.line(29, 5, 22, 14, shade(kGrey, 8));
      return c;
    }
    case InfPose::Shovel: {
      Canvas c = kneeling(t, 4, step % 2, false);
      c.line(24, 22 + step, 30, 33, shade(kGrey, 6));
      return c;
    }
  }
  return Canvas(40, 40);
}

// The foundation diamond of a w by h building inside its sprite canvas.
struct Footprint {
  int cw, ch, cx, cy, hw, hh;
};
Footprint footprint(const TypeDef& t) {
  const int span = t.foundation_w + t.foundation_h;
  Footprint p;
  p.cw = span * kCellW / 2;
  p.ch = span * kCellH / 2 + 64;
  p.hw = p.cw / 2 - 1;
  p.hh = span * kCellH / 4 - 1;
  p.cx = p.cw / 2;
  p.cy = p.ch - p.hh - 2;
  return p;
}

Canvas building_frame(const TypeDef& t, int height, bool damaged) {
  const Footprint p = footprint(t);
  Canvas c(p.cw, p.ch);
  c.fill_diamond(p.cx, p.cy, p.hw, p.hh, shade(kRock, 6));
  const int bw = p.hw * 3 / 4, bh = p.hh * 3 / 4;
  c.iso_block(p.cx, p.cy, bw, bh, height, body(t, 7), body(t, 11), body(t, 13));
  if (height > 8) {
    c.fill_diamond(p.cx, p.cy - height, bw / 2, bh / 2, shade(kHouse, 10));
    if (!t.primary.empty()) c.line(p.cx, p.cy - height, p.cx + bw / 2, p.cy - height - 10, shade(kGrey, 3));
  }
  if (damaged) {
    for (int i = 0; i < 5; ++i)
      c.fill_ellipse(p.cx - bw / 2 + i * bw / 4, p.cy - height / 2 + (i % 2) * 6, 3, 2, shade(kGrey, 2));
    c.fill_ellipse(p.cx + bw / 3, p.cy - height - 3, 3, 4, shade(kFire, 13));
  }
  return c;
}

int building_height(const TypeDef& t) { return 16 + 8 * std::max(t.foundation_w, t.foundation_h); }

// A w by h panel of one ramp with a lighter rim: the stuff the interface is made of.
Canvas panel(int w, int h, Ramp ramp, int level) {
  Canvas c(w, h);
  c.fill_rect(0, 0, w, h, shade(ramp, level));
  c.frame_rect(0, 0, w, h, shade(ramp, std::min(15, level + 5)));
  c.frame_rect(1, 1, w - 2, h - 2, shade(ramp, std::max(1, level - 3)));
  return c;
}

std::vector<Canvas> panels(int frames, int w, int h, Ramp ramp) {
  std::vector<Canvas> out;
  for (int i = 0; i < frames; ++i) out.push_back(panel(w, h, ramp, 4 + (i * 3) % 10));
  return out;
}

std::vector<Canvas> blast(int frames, int radius) {
  std::vector<Canvas> out;
  for (int i = 0; i < frames; ++i) {
    Canvas c(radius * 2 + 4, radius * 2 + 4);
    const int r = 2 + (radius - 2) * (i + 1) / frames;
    c.fill_ellipse(radius + 2, radius + 2, r, r * 3 / 4, shade(kFire, 15 - i * 10 / frames));
    c.fill_ellipse(radius + 2, radius + 2, r / 2, r * 3 / 8, shade(kLight, 15 - i * 12 / frames));
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<Canvas> dots(int frames, int size) {
  std::vector<Canvas> out;
  constexpr Ramp kPipRamps[] = {kGrass, kOre, kRed, kCyan, kLight, kViolet};
  for (int i = 0; i < frames; ++i) {
    Canvas c(size, size);
    c.fill_rect(1, 1, size - 2, size - 2, shade(kPipRamps[i % 6], 8 + i % 8));
    out.push_back(std::move(c));
  }
  return out;
}

NamedFile file(std::string name, const std::vector<Canvas>& frames) { return {std::move(name), shp_of(frames)}; }

// A fallen soldier on the ground: a dark stain that fades as the frames pass, the body lying
// across it, so a corpse reads at a glance and then sinks into the ground.
std::vector<Canvas> fallen_body(int frames) {
  std::vector<Canvas> out;
  for (int i = 0; i < frames; ++i) {
    Canvas c(24, 12);
    c.fill_ellipse(12, 7, 9, 3, shade(kRed, 5 - i * 3 / frames));
    c.fill_ellipse(11, 6, 6, 2, shade(kGrey, 4 + i));
    c.fill_ellipse(18, 5, 2, 2, shade(kTan, 9 - i));
    out.push_back(std::move(c));
  }
  return out;
}

// A soldier caught by fire: a standing figure swallowed by a rising flame that burns out.
std::vector<Canvas> burning_soldier(int frames) {
  std::vector<Canvas> out;
  for (int i = 0; i < frames; ++i) {
    Canvas c(16, 28);
    const int h = 20 - i * 16 / frames;
    c.fill_rect(6, 26 - h, 4, h, shade(kGrey, 3));
    c.fill_ellipse(8, 26 - h / 2, 5, h / 2 + 1, shade(kFire, 15 - i * 8 / frames));
    c.fill_ellipse(8, 24, 6, 2, shade(kRed, 6));
    out.push_back(std::move(c));
  }
  return out;
}

// Cell diamonds of the shroud's edges: a dark diamond, fainter with the frame.
std::vector<Canvas> shroud_diamonds(int frames, int level) {
  std::vector<Canvas> out;
  for (int i = 0; i < frames; ++i) {
    Canvas c(60, 30);
    for (int y = 0; y < 30; ++y) {
      const int row = y < 15 ? y : 29 - y;
      c.fill_rect(28 - 2 * row, y, 4 + 4 * row, 1, shade(kGrey, std::max(1, level - i % 3)));
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

std::vector<uint8_t> shp_of(const std::vector<Canvas>& frames) {
  std::vector<qv7fixtures::ShpFrameSpec> specs;
  specs.reserve(frames.size());
  for (const Canvas& c : frames) specs.push_back(cropped(c));
  return qv7fixtures::write_shp(frames.front().w, frames.front().h, specs);
}

std::vector<uint8_t> infantry_shp(const TypeDef& t) {
  std::vector<Canvas> frames(kInfBodyFrames, Canvas(40, 40));
  // Sequences that share frames draw them alike, so the later one rewrites the same picture.
  for (const InfSeq& s : kInfSequences)
    for (int f = 0; f < (s.stride > 0 ? kInfFacings : 1); ++f)
      for (int step = 0; step < s.count; ++step)
        frames[size_t(s.start + f * s.stride + step)] = infantry_pose(t, s.pose, s.stride > 0 ? f : 4, step);
  for (int i = 0; i < kInfBodyFrames; ++i) frames.push_back(frames[size_t(i)].silhouette(kShadow));
  return shp_of(frames);
}

std::vector<uint8_t> building_shp(const TypeDef& t) {
  std::vector<Canvas> frames = {building_frame(t, building_height(t), false),
                                building_frame(t, building_height(t), true)};
  for (int i = 0; i < kBuildingFrames; ++i) frames.push_back(frames[size_t(i)].silhouette(kShadow));
  return shp_of(frames);
}

std::vector<uint8_t> gate_shp(const TypeDef& t, int stages) {
  std::vector<Canvas> frames;
  for (const bool damaged : {false, true})
    for (int s = 0; s <= stages; ++s)
      frames.push_back(building_frame(t, building_height(t) * (stages + 1 - s) / (stages + 1), damaged));
  const size_t shut_and_open = frames.size();
  for (size_t i = 0; i < shut_and_open; ++i) frames.push_back(frames[i].silhouette(kShadow));
  return shp_of(frames);
}

std::vector<uint8_t> buildup_shp(const TypeDef& t) {
  std::vector<Canvas> frames;
  for (int i = 1; i <= kBuildupFrames; ++i)
    frames.push_back(building_frame(t, building_height(t) * i / kBuildupFrames, false));
  for (int i = 0; i < kBuildupFrames; ++i) frames.push_back(frames[size_t(i)].silhouette(kShadow));
  return shp_of(frames);
}

std::vector<uint8_t> cameo_shp(const TypeDef& t) {
  Canvas c = panel(60, 48, Ramp(t.ramp), 5);
  const uint8_t ink = shade(kHouse, 12), dark = shade(kGrey, 3);
  switch (t.kind) {
    case Kind::Infantry:
      c.fill_ellipse(30, 16, 5, 5, shade(kTan, 12));
      c.fill_ellipse(30, 32, 9, 11, ink);
      break;
    case Kind::Vehicle:
      c.fill_rect(12, 24, 36, 12, ink);
      c.fill_rect(22, 17, 14, 8, body(t, 12));
      c.line(36, 20, 50, 18, dark);
      break;
    case Kind::Aircraft:
      c.line(10, 36, 30, 10, ink);
      c.line(30, 10, 50, 36, ink);
      c.fill_rect(27, 12, 6, 26, ink);
      break;
    case Kind::Ship:
      c.fill_rect(10, 30, 40, 6, ink);
      c.fill_rect(24, 22, 12, 8, body(t, 12));
      c.fill_rect(0, 40, 60, 8, shade(kWater, 8));
      break;
    case Kind::Building:
      c.iso_block(30, 32, 18, 9, 12, body(t, 8), body(t, 11), ink);
      break;
  }
  return shp_of({c});
}

std::vector<NamedFile> effect_sprites() {
  std::vector<NamedFile> out;
  out.push_back(file("boomsm.shp", blast(10, 14)));
  out.push_back(file("boomlg.shp", blast(14, 30)));
  out.push_back(file("twlt070.shp", blast(12, 24)));
  out.push_back(file("shell.shp", dots(1, 4)));
  {
    std::vector<Canvas> darts;
    for (int f = 0; f < 32; ++f) {
      Canvas c(16, 16);
      const int d = f / 4;
      c.line(8, 8, 8 + kDir[d][0] * 6, 8 + kDir[d][1] * 6, shade(kLight, 14));
      darts.push_back(std::move(c));
    }
    out.push_back(file("dart.shp", darts));
  }
  out.push_back(file("pips.shp", dots(20, 6)));
  out.push_back(file("pips2.shp", dots(8, 6)));
  out.push_back(file("pipbrd.shp", {panel(36, 8, kGrey, 4), panel(36, 8, kGrey, 8)}));
  out.push_back(file("bomb.shp", blast(4, 6)));
  // The presentation's animations: one per way of playing, the particles' images, debris,
  // splashes, wakes, sparkles and the marker over a unit hidden behind a building.
  for (const auto& [name, frames, radius] : std::vector<std::tuple<const char*, int, int>>{
           {"fxloop.shp", 8, 10},   {"fxpong.shp", 8, 8},    {"fxrev.shp", 6, 9},     {"fxrand.shp", 6, 7},
           {"fxnorm.shp", 6, 12},   {"fxshad.shp", 8, 6},    {"fxfade.shp", 10, 9},   {"fxglass.shp", 6, 11},
           {"fxhouse.shp", 6, 8},   {"fxchain.shp", 4, 10},  {"fxcrater.shp", 5, 12}, {"fxscorch.shp", 5, 10},
           {"chunk.shp", 6, 4},     {"chunk2.shp", 6, 5},    {"splash1.shp", 6, 8},   {"splash2.shp", 6, 12},
           {"wake.shp", 5, 6},      {"warpout.shp", 6, 14},  {"chronosk.shp", 6, 5},  {"v3takoff.shp", 6, 12},
           {"v3trail.shp", 4, 4},   {"firey.shp", 8, 6},     {"dremcntl.shp", 6, 10},
           {"behind.shp", 4, 6},    {"infexpl.shp", 6, 8}})
    out.push_back(file(name, blast(frames, radius)));
  // The infantry's body on the ground and its death in fire.
  out.push_back(file("infbody.shp", fallen_body(4)));
  out.push_back(file("infburn.shp", burning_soldier(8)));
  out.push_back(file("smokey.shp", dots(8, 10)));
  out.push_back(file("gasy.shp", dots(8, 12)));
  out.push_back(file("twinkle.shp", dots(6, 4)));
  out.push_back(file("shroud.shp", shroud_diamonds(48, 3)));
  out.push_back(file("fog.shp", shroud_diamonds(48, 6)));
  out.push_back(file("mouse.shp", cursor_frames()));
  return out;
}

std::vector<NamedFile> sidebar_sprites(int side) {
  const Ramp r = side == 0 ? kSteel : kOlive;
  std::vector<NamedFile> out;
  out.push_back(file("top.shp", {panel(168, 32, r, 6)}));
  out.push_back(file("side1.shp", {panel(168, 48, r, 5)}));
  out.push_back(file("side2.shp", {panel(168, 48, r, 4)}));
  out.push_back(file("side3.shp", {panel(168, 48, r, 3)}));
  out.push_back(file("powerp.shp", panels(4, 12, 8, kGrass)));
  out.push_back(file("credits.shp", {panel(120, 16, r, 3)}));
  {
    std::vector<Canvas> clock;
    for (int i = 0; i < 54; ++i) {
      Canvas c(60, 48);
      c.fill_rect(0, 0, 60, 48 * (54 - i) / 54, shade(kGrey, 2));
      clock.push_back(std::move(c));
    }
    out.push_back(file("gclock2.shp", clock));
  }
  out.push_back(file("radar.shp", panels(2, 168, 110, r)));
  out.push_back(file("addon.shp", {panel(168, 16, r, 5)}));
  for (NamedFile& f : sidebar_buttons(r)) out.push_back(std::move(f));
  out.push_back(file("bkgdlg.shp", {panel(400, 300, r, 3)}));
  return out;
}

// The campaign page's picture, drawn one to one over its panel: each campaign's well shows its
// own scene, so the choice under the red outline is never a blank box. The northern front is
// river and a bridge, the training ground a field of targets, the eastern front a burning line
// of hills.
Canvas campaign_picture() {
  Canvas c(472, 448);
  c.fill_rect(0, 0, 472, 448, shade(kSteel, 2));
  // The northern front: a river under a bridge with a tank on the near bank.
  c.fill_rect(24, 16, 426, 115, shade(kGrass, 5));
  c.fill_rect(24, 60, 426, 30, shade(kWater, 7));
  c.fill_rect(200, 56, 80, 38, shade(kRock, 8));
  c.fill_rect(200, 64, 80, 22, shade(kRock, 11));
  c.iso_block(120, 108, 22, 11, 10, shade(kHouse, 6), shade(kHouse, 9), shade(kHouse, 12));
  c.frame_rect(24, 16, 426, 115, shade(kWater, 13));
  // The training ground: targets on open grass.
  c.fill_rect(61, 138, 348, 91, shade(kOlive, 6));
  for (int k = 0; k < 3; ++k) {
    const int cx = 130 + 105 * k;
    c.fill_ellipse(cx, 183, 30, 30, shade(kLight, 14));
    c.fill_ellipse(cx, 183, 20, 20, shade(kRed, 9));
    c.fill_ellipse(cx, 183, 9, 9, shade(kLight, 14));
  }
  c.frame_rect(61, 138, 348, 91, shade(kOlive, 13));
  // The eastern front: hills under a red sky, fire along their ridge.
  c.fill_rect(78, 235, 318, 115, shade(kRed, 4));
  for (int k = 0; k < 4; ++k) c.fill_ellipse(118 + 80 * k, 350, 60, 55, shade(kDirt, 5 + k % 2));
  for (int k = 0; k < 6; ++k) c.fill_ellipse(100 + 55 * k, 300, 6, 10, shade(kFire, 12));
  // The hills end at the well's edges.
  c.fill_rect(0, 350, 472, 98, shade(kSteel, 2));
  c.fill_rect(0, 235, 78, 115, shade(kSteel, 2));
  c.fill_rect(396, 235, 76, 115, shade(kSteel, 2));
  c.frame_rect(78, 235, 318, 115, shade(kRed, 13));
  return c;
}

std::vector<NamedFile> menu_sprites() {
  std::vector<NamedFile> out;
  {
    Canvas bg(640, 480);
    for (int y = 0; y < 480; ++y) bg.fill_rect(0, y, 640, 1, shade(kSteel, 1 + y * 5 / 480));
    bg.fill_rect(40, 60, 360, 360, shade(kSteel, 3));
    bg.frame_rect(40, 60, 360, 360, shade(kHouse, 10));
    out.push_back(file("mnscrnl.shp", {bg}));
  }
  {
    // The left panel of the shell pages, where texts scroll and movies play: framed above and at
    // the sides; the lower strip under it is its bottom edge, so what the panel clips at its
    // foot ends at that edge.
    Canvas left = panel(160, 120, kSteel, 3);
    left.fill_rect(2, 118, 156, 2, shade(kSteel, 3));
    left.frame_rect(0, 118, 1, 2, shade(kSteel, 8));
    left.frame_rect(159, 118, 1, 2, shade(kSteel, 8));
    left.frame_rect(1, 118, 1, 2, shade(kSteel, 1));
    left.frame_rect(158, 118, 1, 2, shade(kSteel, 1));
    out.push_back(file("mnscrns.shp", {left}));
  }
  out.push_back(file("lwscrns.shp", {panel(640, 48, kSteel, 2)}));
  out.push_back(file("sdtp.shp", {panel(168, 40, kSteel, 5)}));
  out.push_back(file("sdbtm.shp", {panel(168, 40, kSteel, 5)}));
  out.push_back(file("sdbtnbkgd.shp", panels(2, 168, 42, kSteel)));
  out.push_back(file("sdbtnanm.shp", panels(6, 168, 42, kHouse)));
  out.push_back(file("sdwrnanm.shp", panels(6, 168, 42, kRed)));
  out.push_back(file("fsbkgdsm.shp", {campaign_picture()}));
  out.push_back(file("mnbttn.shp", panels(4, 156, 42, kSteel)));
  out.push_back(file("pudlgbga.shp", {panel(400, 220, kSteel, 3)}));
  out.push_back(file("pudlgbgs.shp", {panel(300, 160, kSteel, 3)}));
  return out;
}

std::vector<NamedFile> ore_sprites() {
  std::vector<NamedFile> out;
  for (int k = 1; k <= kOreKinds; ++k) {
    std::vector<Canvas> frames;
    for (int density = 0; density < 12; ++density) {
      Canvas c(kCellW, kCellH);
      for (int i = 0; i <= density; ++i)
        c.fill_ellipse(12 + (i * 17 + k * 5) % 36, 8 + (i * 7 + k * 3) % 14, 3, 2, shade(kOre, 6 + (i + k) % 10));
      frames.push_back(std::move(c));
    }
    char name[32];
    std::snprintf(name, sizeof name, "tib%02d.tem", k);
    out.push_back(file(name, frames));
  }
  return out;
}

}  // namespace qv7gamedata
