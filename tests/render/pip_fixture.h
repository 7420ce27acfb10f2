#pragma once
// Pip sprites for the mark tests: every frame is one pixel at the centre of a 2 by 2 canvas
// (the health pips, small pips, self-heal marks and bomb icons) in a colour of its own, so that a
// pixel on the canvas tells which frame was drawn and where its centre was.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/map.h"
#include "assets/shp.h"
#include "engine/world/world.h"
#include "render/pip_art.h"
#include "render/pres_pip_type.h"
#include "render/pres_walk_rates.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace qv7rendertest {

inline constexpr qv7test::Rgb kPipGround{40, 40, 40};

// Palette index of each frame's pixel.
inline constexpr int kBracketIndex = 20;  // + frame
inline constexpr int kSmallPipIndex = 30;  // + kind
inline constexpr int kHealMarkIndex = 60;  // 60 the infantry mark, 61 the vehicle mark
inline constexpr int kBombIndex = 70;      // + frame

// Colours that differ for every index below 85 and from the ground.
inline qv7test::Rgb pip_colour(int index) {
  return {static_cast<std::uint8_t>(index * 3), static_cast<std::uint8_t>(200 - index),
          static_cast<std::uint8_t>(index * 2 + 1)};
}

inline qv7assets::Palette pip_palette() {
  qv7assets::Palette p{};
  for (int i = 0; i < 256; ++i) {
    const qv7test::Rgb c = pip_colour(i);
    p[size_t(i)] = {c.r, c.g, c.b, 255};
  }
  return p;
}

// `count` frames of one centred pixel; frame f in `index_of(f)`, 0 leaves the frame empty.
template <class IndexOf>
std::vector<std::uint8_t> dot_sprite_file(int count, IndexOf index_of) {
  std::vector<SolidFrame> frames;
  for (int f = 0; f < count; ++f) {
    const int index = index_of(f);
    frames.push_back(index ? SolidFrame{1, 1, 1, 1, std::uint8_t(index)} : SolidFrame{0, 0, 0, 0, 0});
  }
  return solid_sprite_file(2, 2, frames);
}

// Frames 15, 16 and 17 the green, yellow and red pips, in indices 15 to 17.
inline std::vector<std::uint8_t> health_pips_file(int frames = 18) {
  return dot_sprite_file(frames, [](int f) { return f >= 15 ? f : 0; });
}
// Kind k in index 30 + k.
inline std::vector<std::uint8_t> small_pips_file(int frames = 20) {
  return dot_sprite_file(frames, [](int f) { return kSmallPipIndex + f; });
}
// Frame 13 the infantry mark, frame 20 the vehicle mark.
inline std::vector<std::uint8_t> heal_marks_file(int frames = 21) {
  return dot_sprite_file(frames, [](int f) { return f == 13 ? 60 : f == 20 ? 61 : 62; });
}
inline std::vector<std::uint8_t> bomb_file(int frames = 12) {
  return dot_sprite_file(frames, [](int f) { return kBombIndex + f; });
}
// A 20 by 10 canvas: frame 0 a line across its top row, frame 1 a line half as long.
inline std::vector<std::uint8_t> bracket_file() {
  return solid_sprite_file(20, 10, {{0, 0, 20, 1, kBracketIndex}, {0, 0, 10, 1, kBracketIndex + 1}});
}

// All the art loaded, installed as g_pips for one test.
class PipArtScope {
 public:
  PipArtScope() {
    art_.pipbrd = qv7assets::ShpFile::load(bracket_file());
    art_.pips = qv7assets::ShpFile::load(health_pips_file());
    art_.pal = pip_palette();
    art_.ok = true;
    art_.bomb = qv7assets::ShpFile::load(bomb_file());
    art_.bomb_ok = true;
    art_.pips2 = qv7assets::ShpFile::load(small_pips_file());
    art_.pips2_ok = true;
    art_.pips_df = qv7assets::ShpFile::load(heal_marks_file());
    art_.pips_df_ok = true;
    qv7engine::g_pips = &art_;
  }
  ~PipArtScope() { qv7engine::g_pips = nullptr; }
  PipArtScope(const PipArtScope&) = delete;
  PipArtScope& operator=(const PipArtScope&) = delete;
  qv7engine::PipArt& art() { return art_; }

 private:
  qv7engine::PipArt art_;
};

// The rules the pip settings are read from, for one test; the kept settings are dropped at
// both ends.
class PipRulesScope {
 public:
  explicit PipRulesScope(const char* text) : rules_(qv7assets::Ini::parse(text)) {
    qv7engine::reset_pres_pip_types();
    qv7engine::g_walk_rules = &rules_;
  }
  ~PipRulesScope() {
    qv7engine::g_walk_rules = nullptr;
    qv7engine::reset_pres_pip_types();
  }
  PipRulesScope(const PipRulesScope&) = delete;
  PipRulesScope& operator=(const PipRulesScope&) = delete;

 private:
  qv7assets::Ini rules_;
};

// A 10 by 10 map of level-0 cells, but (4, 4) at level 2.
inline qv7assets::MapFile pip_map() {
  qv7assets::MapFile m;
  m.width = m.height = 10;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) m.cells.push_back({x, y, 0, 0, std::uint8_t(x == 4 && y == 4 ? 2 : 0)});
  m.build_index();
  return m;
}

}  // namespace qv7rendertest
