// The sidebar's chrome on a software canvas: every piece at its place in the sidebar palette,
// the optional pieces left out, the button and tab frames, the credits number and the radar panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/block_font.h"
#include "assets/fnt.h"
#include "game/paint/sidebar_parts.h"
#include "tests/fixtures/fnt_writer.h"
#include "tests/game/paint/sidebar_fixture.h"

namespace qv7gametest {
namespace sidebar_chrome_draw_test {

using qv7engine::SbRect;

const Rgb kPanelFill{24, 24, 28};

class SidebarChromeDraw : public SidebarCanvas {};

TEST_F(SidebarChromeDraw, EveryPieceAtItsPlace) {
  draw();
  const struct {
    int x, y, index;
  } cases[] = {
      {234, 1, kCredits},     {234, 17, kTop},        {244, 21, kOptions},
      {386, 38, kTop},        {316, 21, kDiplomacy},  {234, 50, kRadar},
      {234, 160, kSide1},     {253, 167, kRepair},    {379, 196, kSell},
      {398, 230, kSide2},     {398, 280, kSide2},     {398, 330, kSide3},
      {398, 340, kAddon},     {272, 335, kScrollDown}, {362, 358, kScrollUp},
      {238, 327, kPower + 1}, {248, 227, kPower},     {258, 197, kTab + 2},
      {372, 223, kTab + 2},
  };
  for (const auto& c : cases) EXPECT_EQ(at(c.x, c.y), sidebar_rgb(c.index)) << c.x << "," << c.y;
  EXPECT_EQ(at(398, 350), kPanelFill);
  EXPECT_EQ(at(231, 100), (Rgb{0, 0, 0}));  // left of the column nothing is drawn
}

TEST_F(SidebarChromeDraw, OptionalPiecesLeftOut) {
  assets_.has_opt_diplo = assets_.has_repair_sell = assets_.has_scroll = false;
  assets_.has_side3 = assets_.has_radar = false;
  draw();
  EXPECT_EQ(at(244, 21), sidebar_rgb(kTop));
  EXPECT_EQ(at(316, 21), sidebar_rgb(kTop));
  EXPECT_EQ(at(253, 167), sidebar_rgb(kSide1));
  EXPECT_EQ(at(234, 50), kPanelFill);  // no radar sprite and no map while offline
  // The addon takes the place of the missing side3.
  EXPECT_EQ(at(398, 330), sidebar_rgb(kAddon));
  EXPECT_EQ(at(398, 340), kPanelFill);
  EXPECT_EQ(at(272, 345), kPanelFill);
}

TEST_F(SidebarChromeDraw, RepairAndSellButtonsShowTheirMode) {
  const struct {
    int mode, repair, sell;
  } cases[] = {{0, kRepair, kSell}, {1, kRepair + 1, kSell}, {2, kRepair, kSell + 1},
               {3, kRepair, kSell}};
  for (const auto& c : cases) {
    draw({}, 0, c.mode);
    EXPECT_EQ(at(253, 167), sidebar_rgb(c.repair)) << c.mode;
    EXPECT_EQ(at(317, 167), sidebar_rgb(c.sell)) << c.mode;
  }
}

TEST_F(SidebarChromeDraw, TabFrames) {
  const struct {
    int has, flash, tick, frames, active, frame;
  } cases[] = {
      {0, 1, 10, 6, 1, 2},  // an empty tab shows frame 2 whatever else holds
      {1, 0, 0, 6, 0, 0},  {1, 0, 0, 6, 1, 1},
      {1, 1, 10, 6, 0, 3}, {1, 1, 10, 6, 1, 4},  // tick 10: flash phase
      {1, 1, 25, 6, 1, 1},                       // tick 25: the flash is off
      {1, 1, 10, 4, 1, 1},                       // a sprite of fewer than 5 frames never flashes
      {1, 1, 10, 5, 0, 3},
  };
  for (const auto& c : cases) {
    qv7engine::g_tab_has[1] = c.has;
    qv7engine::g_tab_flash[1] = c.flash;
    qv7engine::g_pres_tick = c.tick;
    assets_.sb_tabs[1] = piece(28, 27, kTab, c.frames);
    draw({}, c.active);
    EXPECT_EQ(at(288, 198), sidebar_rgb(kTab + c.frame))
        << c.has << c.flash << " " << c.tick << " " << c.frames << " " << c.active;
  }
}

// The columns of a digit drawn by the fallback: each lit pixel a 2 by 2 white square.
int white_pixels_of(const std::string& digits) {
  int n = 0;
  for (const char d : digits)
    for (int row = 0; row < qv7engine::kBlockGlyphH; ++row)
      for (int col = 0; col < qv7engine::kBlockGlyphW; ++col)
        n += (qv7engine::kDigits[std::size_t((d - '0') * 7 + row)] >> (4 - col)) & 1;
  return 4 * n;
}

TEST_F(SidebarChromeDraw, CreditsInTheBlockDigitsWithoutTheGameFont) {
  const Rgb white{255, 255, 255};
  const struct {
    int credits;
    std::string shown;
  } cases[] = {{1234, "1234"}, {0, "0"}, {-50, "0"}, {70500, "70500"}};
  for (const auto& c : cases) {
    draw({}, 0, 0, 0, c.credits);
    const SDL_Rect bar{232, 0, 168, 16};
    EXPECT_EQ(canvas_.count(bar, white), white_pixels_of(c.shown)) << c.credits;
    // Digit i starts at 84 - 6n + 12i; every digit but 1 lights its left column.
    const int n = int(c.shown.size());
    int left = 400;
    for (int x = 232; x < 400 && left == 400; ++x)
      for (int y = 0; y < 16; ++y)
        if (at(x, y) == white) left = x;
    const int first_col = c.shown[0] == '1' ? 1 : 0;
    EXPECT_EQ(left, 232 + 84 - 6 * n + 2 * first_col) << c.credits;
    EXPECT_EQ(canvas_.count({232, 0, 168, 2}, white), 0) << c.credits;  // rows start at y 2
  }
}

TEST(SidebarRadarPanel, OpeningFramesThenTheOpenPanel) {
  const qv7engine::SidebarLayout l = qv7engine::SidebarLayout::compute(kW, kH, {}, 0);
  // Ten frames, radar online since tick 100.
  for (int tick = 100; tick < 140; ++tick) {
    const qv7engine::RadarPanel p = qv7engine::radar_panel(l, 10, true, true, true, tick, 100, 0);
    const int f = (tick - 100) / 4 + 1;
    if (f <= 8) {
      EXPECT_EQ(p.frame, f) << tick;
      EXPECT_EQ(p.key, "sb:radar:" + std::to_string(f));
      EXPECT_FALSE(p.map) << tick;
    } else {
      EXPECT_EQ(p.frame, 9) << tick;
      EXPECT_EQ(p.key, "sb:radar:open");
      EXPECT_TRUE(p.map);
      EXPECT_EQ(p.rect, (SbRect{248, 49, 140, 108}));
    }
  }
}

TEST(SidebarRadarPanel, ClosingFramesThenTheClosedPanel) {
  const qv7engine::SidebarLayout l = qv7engine::SidebarLayout::compute(kW, kH, {}, 0);
  const struct {
    int tick, frame;
  } cases[] = {{200, 8}, {203, 8}, {204, 7}, {231, 1}, {232, 0}, {400, 0}};
  for (const auto& c : cases) {
    const qv7engine::RadarPanel p =
        qv7engine::radar_panel(l, 10, true, false, true, c.tick, 100, 200);
    EXPECT_EQ(p.frame, c.frame) << c.tick;
    EXPECT_EQ(p.key, c.frame ? "sb:radar:" + std::to_string(c.frame) : "sb:radar");
    EXPECT_FALSE(p.map);
  }
  // Went off before it came on: closed at once.
  EXPECT_EQ(qv7engine::radar_panel(l, 10, true, false, true, 201, 200, 100).frame, 0);
}

TEST(SidebarRadarPanel, WithoutPainterSpriteOrFrames) {
  const qv7engine::SidebarLayout l = qv7engine::SidebarLayout::compute(kW, kH, {}, 0);
  const SbRect inner{248, 49, 140, 108};
  const struct {
    int frames;
    bool sprite, online, painter;
    int frame;
    bool map;
    SbRect rect;
  } cases[] = {
      {10, true, false, false, 0, false, {}},        // offline without painter: closed
      {10, false, false, true, -1, false, {}},       // no sprite offline: nothing
      {10, true, true, false, -1, true, l.radar},    // no painter: the map in the whole panel
      {10, false, true, true, -1, true, l.radar},
      {2, true, true, true, 1, true, inner},         // two frames: open at once
      {1, true, true, true, -1, true, l.radar},
      {2, true, false, true, 0, false, {}},          // two frames never animate closing
  };
  for (const auto& c : cases) {
    const qv7engine::RadarPanel p =
        qv7engine::radar_panel(l, c.frames, c.sprite, c.online, c.painter, 5, 0, 3);
    EXPECT_EQ(p.frame, c.frame) << c.frames << c.sprite << c.online << c.painter;
    EXPECT_EQ(p.map, c.map) << c.frames << c.sprite << c.online << c.painter;
    if (c.map) {
      EXPECT_EQ(p.rect, c.rect);
    }
  }
}

// Records where it was asked to paint.
class RecordingRadar : public qv7engine::PresRadar {
 public:
  void draw(SDL_Renderer*, const SbRect& rect, const qv7engine::World&,
            const qv7engine::BuildingAssets&) override {
    rects.push_back(rect);
  }
  std::vector<SbRect> rects;
};

class SidebarRadarDraw : public SidebarCanvas {
 protected:
  // A radar building of house 0 powered by two plants, and the shroud on.
  void online() {
    add(3, 0, 1, 1);
    add(1, 0, 2, 1);
    add(1, 0, 3, 1);
    world_.refresh_building_types(assets_.types);
    world_.enable_shroud(true);
  }
  std::size_t cell(int x, int y) const { return std::size_t(y * world_.grid_w_ + x); }
};

TEST_F(SidebarRadarDraw, ThePainterFillsTheOpenPanel) {
  online();
  RecordingRadar radar;
  radar.ready_ = true;
  qv7engine::g_radar = &radar;
  draw();
  EXPECT_EQ(at(234, 50), sidebar_rgb(kRadar + 1));  // "sb:radar:open", frame 1
  ASSERT_EQ(radar.rects.size(), 1u);
  EXPECT_EQ(radar.rects[0], (SbRect{248, 49, 140, 108}));
  // Not ready: the plain minimap instead.
  radar.ready_ = false;
  draw();
  EXPECT_EQ(radar.rects.size(), 1u);
}

TEST_F(SidebarRadarDraw, OfflineWithoutPowerOrShroud) {
  online();
  RecordingRadar radar;
  radar.ready_ = true;
  qv7engine::g_radar = &radar;
  add(3, 0, 5, 5);  // a second radar drains more than the plants give
  draw();
  EXPECT_EQ(at(234, 50), sidebar_rgb(kRadar));
  world_.buildings_.pop_back();
  world_.enable_shroud(false);
  draw();
  EXPECT_EQ(at(234, 50), sidebar_rgb(kRadar));
  // Another house's radar does not count.
  qv7engine::g_local_house = 1;
  world_.enable_shroud(true);
  draw();
  EXPECT_EQ(at(234, 50), sidebar_rgb(kRadar));
  EXPECT_TRUE(radar.rects.empty());
}

TEST_F(SidebarRadarDraw, ThePlainMinimapShowsExploredCellsAndSeenUnits) {
  online();
  ASSERT_EQ(world_.grid_w_, 10);
  ASSERT_EQ(world_.grid_h_, 10);
  world_.explored_[0][cell(3, 4)] = 1;
  world_.explored_[0][cell(5, 5)] = 1;
  world_.visible_[0][cell(5, 5)] = 1;
  world_.fog_of_war_ = true;
  qv7engine::Unit own;
  own.house = 0, own.pos_x = 7.5, own.pos_y = 2.0, own.cell_x = 7, own.cell_y = 2;
  qv7engine::Unit hidden = own;
  hidden.house = 1, hidden.pos_x = 8.5, hidden.cell_x = 8;
  qv7engine::Unit seen = hidden;
  seen.pos_x = 5.2, seen.pos_y = 5.2, seen.cell_x = 5, seen.cell_y = 5;
  world_.units_ = {own, hidden, seen};
  draw();
  // No painter: the map fills the whole radar panel, 16.8 by 11 pixels a cell.
  EXPECT_EQ(at(232 + 50, 48 + 44), (Rgb{30, 60, 30}));   // (3, 4) explored, fogged
  EXPECT_EQ(at(232 + 84, 48 + 55), (Rgb{30, 120, 30}));  // (5, 5) in sight
  EXPECT_EQ(at(232 + 84 + 15, 48 + 55 + 10), (Rgb{30, 120, 30}));
  EXPECT_EQ(at(232 + 100, 48 + 55), kPanelFill);  // (6, 5) unexplored; no panel sprite
  const auto colour = [&](int house) {
    const auto c = world_.house_palette(assets_.unit_palette, house)[24];
    return Rgb{c.r, c.g, c.b};
  };
  EXPECT_EQ(at(232 + 126, 48 + 22), colour(0));  // own unit at (7.5, 2.0)
  EXPECT_EQ(at(232 + 127, 48 + 23), colour(0));
  EXPECT_EQ(at(232 + 87, 48 + 57), colour(1));   // seen enemy at (5.2, 5.2)
  EXPECT_NE(at(232 + 142, 48 + 22), colour(1));  // the one out of sight
}

}  // namespace sidebar_chrome_draw_test
}  // namespace qv7gametest

namespace qv7gametest {
namespace sidebar_chrome_draw_test {

// Codes '-' to '9', 6 rows high, solid: digits 4 wide, '-' 3 wide, '5' and the rest without
// a glyph (they advance half the height, 3).
qv7assets::Font credits_font() {
  std::vector<qv7fixtures::FntGlyphSpec> glyphs;
  for (int code = '-'; code <= '9'; ++code) {
    qv7fixtures::FntGlyphSpec g;
    const bool digit = code >= '0' && code <= '9' && code != '5';
    g.width = digit ? 4 : code == '-' ? 3 : 0;
    g.rows = g.width ? 6 : 0;
    g.pixels.assign(std::size_t(g.width * g.rows), 1);
    glyphs.push_back(g);
  }
  return qv7assets::Font::load(qv7fixtures::write_fnt('-', '9', 6, glyphs));
}

TEST_F(SidebarChromeDraw, CreditsInTheGameFontCentredAndTinted) {
  const qv7assets::Font font = credits_font();
  const qv7assets::Palette pal{};
  qv7engine::g_game_font = &font;
  qv7engine::g_game_font_pal = &pal;
  const struct {
    const char* mix;
    int credits;
    Rgb tint;
    SDL_Rect box;
  } cases[] = {
      // "150": 4 + 3 + 4 wide, centred on 84: from 84 - 5.
      {qv7engine::kSidebarMix1, 150, {164, 210, 255}, {232 + 79, 1, 11, 6}},
      {qv7engine::kSidebarMix2, 150, {255, 255, 0}, {232 + 79, 1, 11, 6}},
      // "-60": the sign is kept; 3 + 4 + 4 wide.
      {qv7engine::kSidebarMix1, -60, {164, 210, 255}, {232 + 79, 1, 11, 6}},
      {qv7engine::kSidebarMix1, 8, {164, 210, 255}, {232 + 82, 1, 4, 6}},
  };
  for (const auto& c : cases) {
    qv7engine::g_sidebar_mix = c.mix;
    draw({}, 0, 0, 0, c.credits);
    const SDL_Rect got = canvas_.bounds(c.tint);
    EXPECT_EQ(got.x, c.box.x) << c.credits << " " << c.mix;
    EXPECT_EQ(got.y, c.box.y) << c.credits << " " << c.mix;
    EXPECT_EQ(got.w, c.box.w) << c.credits << " " << c.mix;
    EXPECT_EQ(got.h, c.box.h) << c.credits << " " << c.mix;
    EXPECT_EQ(canvas_.count({232, 0, 168, 16}, {255, 255, 255}), 0);  // no block digits
  }
}

}  // namespace sidebar_chrome_draw_test
}  // namespace qv7gametest
