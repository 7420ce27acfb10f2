#pragma once
// A sidebar on a 400 by 360 software canvas (two cameo rows, the column from x 232) with chrome
// pieces that each fill their sprite in a palette index of their own, so that a pixel tells
// which piece, which frame and which palette drew it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/paint/sidebar_draw.h"
#include "game/presentation/pres_radar.h"
#include "render/fnt_text.h"
#include "render/local_house.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "render/sidebar_inputs.h"
#include "render/sidebar_layout.h"
#include "render/sidebar_mix.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace qv7gametest {

using qv7rendertest::SolidFrame;
using qv7test::Rgb;

inline constexpr int kW = 400, kH = 360, kX = 232;

// Palette indices of the pieces.
enum : std::uint8_t {
  kCredits = 1, kTop = 2, kSide1 = 3, kSide2 = 4, kSide3 = 5, kAddon = 6, kOptions = 7,
  kDiplomacy = 8, kRepair = 11, kSell = 13, kScrollDown = 15, kScrollUp = 16, kRadar = 20,
  kTab = 30, kPower = 40, kClock = 100, kBuildingCameo = 200, kUnitCameo = 220, kSwCameo = 240,
  kNukeCameo = 245, kDarken = 250,
};

// Every index a colour of its own; the cameo palette differs from the sidebar's in green.
inline Rgb sidebar_rgb(int i) {
  return {std::uint8_t(i), 60, std::uint8_t(255 - i)};
}
inline Rgb cameo_rgb(int i) { return {std::uint8_t(i), 180, 90}; }
inline qv7assets::Palette palette_by(Rgb (*rgb)(int)) {
  qv7assets::Palette p{};
  for (int i = 0; i < 256; ++i) {
    const Rgb c = rgb(i);
    p[std::size_t(i)] = {c.r, c.g, c.b, 255};
  }
  return p;
}

// `frames` frames over the whole w by h canvas, frame f in index + f.
inline qv7assets::ShpFile piece(int w, int h, int index, int frames = 1) {
  std::vector<SolidFrame> f;
  for (int i = 0; i < frames; ++i) f.push_back({0, 0, w, h, std::uint8_t(index + i)});
  return qv7rendertest::solid_sprite(w, h, f);
}

inline qv7engine::BuildingTypeDef type_named(const std::string& name, int tech,
                                             std::vector<std::string> prereqs = {}) {
  qv7engine::BuildingTypeDef t;
  t.name = name;
  t.tech_level = tech;
  t.prerequisites = std::move(prereqs);
  return t;
}

// Building types: 0 "YARD" (construction yard), 1 "POWR" (+50 power), 2 "TECH" (needs POWR),
// 3 "NARADR" (radar, drains 100), each with a cameo in kBuildingCameo + index.
inline qv7engine::BuildingAssets sidebar_assets() {
  qv7engine::BuildingAssets a;
  a.sidebar_palette = palette_by(sidebar_rgb);
  a.cameo_palette = palette_by(cameo_rgb);
  a.unit_palette = a.sidebar_palette;
  a.sb_credits = piece(168, 16, kCredits);
  a.sb_top = piece(168, 32, kTop);
  a.sb_side1 = piece(168, 69, kSide1);
  a.sb_side2 = piece(168, 50, kSide2);
  a.sb_side3 = piece(168, 10, kSide3);
  a.sb_addon = piece(168, 10, kAddon);
  a.sb_options = piece(72, 18, kOptions);
  a.sb_diplomacy = piece(72, 18, kDiplomacy);
  a.sb_repair = piece(64, 31, kRepair, 2);
  a.sb_sell = piece(64, 31, kSell, 2);
  a.sb_scroll_down = piece(46, 25, kScrollDown);
  a.sb_scroll_up = piece(46, 25, kScrollUp);
  a.sb_radar = piece(168, 110, kRadar, 2);
  for (auto& tab : a.sb_tabs) tab = piece(28, 27, kTab, 6);
  a.sb_power = piece(12, 3, kPower, 5);
  a.sb_clock = piece(60, 48, kClock, 55);
  a.darken = piece(60, 48, kDarken);
  a.nuke_cameo = piece(60, 48, kNukeCameo);
  a.sw_cameos[1] = piece(60, 48, kSwCameo);
  a.has_radar = a.has_side3 = a.has_addon = a.has_scroll = a.has_repair_sell = true;
  a.has_opt_diplo = a.has_darken = a.has_nuke_cameo = a.sidebar_ok = true;
  a.types = {type_named("YARD", 1), type_named("POWR", 1), type_named("TECH", 1, {"POWR"}),
             type_named("NARADR", 1)};
  a.types[0].construction_yard = true;
  a.types[1].power = 50;
  a.types[3].power = -100;
  a.types[3].w5.radar = true;
  for (std::size_t i = 0; i < a.types.size(); ++i) {
    qv7engine::BuildingArt art;
    art.cameo_shp = piece(60, 48, kBuildingCameo + int(i));
    art.has_cameo = true;
    a.art.push_back(std::move(art));
  }
  return a;
}

inline qv7assets::MapFile sidebar_map() {
  qv7assets::MapFile m;
  m.width = m.height = 10;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) m.cells.push_back({x, y, 0, 0, 0});
  m.build_index();
  return m;
}

// Colours equal within `tol` in each channel (blending rounds its own way).
inline bool near(Rgb a, Rgb b, int tol = 2) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
// `top` over `under` at alpha 128.
inline Rgb half_over(Rgb top, Rgb under) {
  auto mix = [](int t, int u) { return std::uint8_t((t * 128 + u * 127) / 255); };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}

inline void reset_sidebar_inputs() {
  qv7engine::g_local_house = 0;
  qv7engine::g_pres_tick = 0;
  qv7engine::g_tab_flash = {};
  qv7engine::g_tab_has = {};
  qv7engine::g_cameo_flash.clear();
  qv7engine::g_txt_ready.clear();
  qv7engine::g_radar = nullptr;
  qv7engine::g_radar_online_since = 0;
  qv7engine::g_radar_offline_since = 0;
  qv7engine::g_game_font = nullptr;
  qv7engine::g_game_font_pal = nullptr;
  qv7engine::g_sidebar_mix = qv7engine::kSidebarMix1;
  qv7engine::set_sidebar_style(0);
}

class SidebarCanvas : public ::testing::Test {
 protected:
  void SetUp() override { reset_sidebar_inputs(); }
  void TearDown() override { reset_sidebar_inputs(); }

  void draw(const std::vector<int>& list = {}, int tab = 0, int mode = 0, double time = 0,
            int credits = 0) {
    world_.refresh_building_types(assets_.types);
    layout_ = qv7engine::SidebarLayout::compute(kW, kH, list, 0);
    canvas_.clear(0, 0, 0);
    qv7engine::draw_sidebar(canvas_.renderer(), cache_, assets_, layout_, queue_, world_, credits,
                            time, tab, roster_, factory_, mode);
  }
  void add(int type, int owner, int x = 1, int y = 1) {
    world_.add_building(type, x, y, 1, 1, owner, 100, 0, 0, true, 0, false);
  }
  Rgb at(int x, int y) const { return canvas_.at(x, y); }

  qv7test::SoftCanvas canvas_{kW, kH};
  qv7engine::TextureCache cache_{canvas_.renderer()};
  qv7engine::BuildingAssets assets_ = sidebar_assets();
  qv7assets::MapFile map_ = sidebar_map();
  qv7engine::World world_{map_};
  qv7engine::ProductionState queue_;
  const qv7engine::UnitRoster* roster_ = nullptr;
  bool factory_ = false;
  qv7engine::SidebarLayout layout_;
};

}  // namespace qv7gametest
