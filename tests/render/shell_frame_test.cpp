/*
 * Draws the menu shell on a software canvas and checks the result in two ways. Without art the
 * tests read pixels back to find fills, outlines and block labels; with FakeArt they compare the
 * recorded frame numbers and text calls instead. The same three buttons serve most tests, and the
 * pressed and hovered arguments are indices into them. The last test covers the mapping from a
 * button's y to its side slot.
 */
#include "render/shell_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/app/soft_canvas.h"

namespace shell_frame_test {

using namespace qv7engine;
using qv7test::Rgb;
using qv7test::same;

// Menu art stand-in: fixed frame counts per sprite, records each frame drawn.
struct FakeArt : ShellArt {
  std::map<std::string, int, std::less<>> counts;
  struct Draw { std::string sprite; int frame; SDL_Rect dst; SDL_Color mod; };
  mutable std::vector<Draw> draws;
  mutable std::vector<std::string> texts;
  bool font = false;
  bool has_font() const override { return font; }
  // A fixed 8 units a character makes centred positions computable by hand.
  int text_width(std::string_view t) const override { return 8 * static_cast<int>(t.size()); }
  int font_height() const override { return 14; }
  void draw_text(SDL_Renderer*, TextureCache*, std::string_view t, double x, double y, ShellTone,
                 std::string_view prefix, double scale) const override {
    // One call becomes one string of prefix, text, position and scale, with fractions cut off:
    // "shf:LOAD@971,379x2".
    texts.push_back(std::string(prefix) + std::string(t) + "@" + std::to_string(int(x)) + "," +
                    std::to_string(int(y)) + "x" + std::to_string(int(scale)));
  }
  int frames(std::string_view s) const override {
    auto it = counts.find(s);
    return it == counts.end() ? 0 : it->second;
  }
  bool draw_frame(SDL_Renderer*, TextureCache*, std::string_view s, int f, const SDL_Rect& d,
                  SDL_Color mod) const override {
    // A sprite without a count acts as missing art: it returns false and leaves no record, so a
    // test sees only what could be drawn.
    if (frames(s) == 0) return false;
    draws.push_back({std::string(s), f, d, mod});
    return true;
  }
  std::vector<int> frames_of(std::string_view s) const {
    std::vector<int> out;
    for (const Draw& d : draws) if (d.sprite == s) out.push_back(d.frame);
    return out;
  }
};

// The y values are 42 apart from 199 on, which puts the buttons in side slots 0, 1 and 2. LOAD is
// the disabled one.
std::vector<ShellButton> side_buttons() {
  return {{484, 199, 156, 42, "START", true, 1},
          {484, 241, 156, 42, "LOAD", false, 2},
          {484, 283, 156, 42, "QUIT", true, 3}};
}

TEST(DrawShell, WithoutArtDrawsFlatButtonsAndBlockLabels) {
  qv7test::SoftCanvas c(1280, 720);
  auto buttons = side_buttons();
  // Button 2 is hovered and button 0 pressed, so the three buttons show three different states in
  // one drawing.
  draw_shell(c.renderer(), nullptr, nullptr, kShellXform, buttons, 2, 0, "MAIN MENU", "", -1,
             nullptr, 0, nullptr);
  EXPECT_EQ(c.at(300, 300), (Rgb{12, 12, 14}));
  SDL_Rect first = kShellXform.dev(484, 199, 156, 42);
  EXPECT_EQ(c.at(first.x, first.y + 10), (Rgb{255, 0, 0}));          // outline
  EXPECT_EQ(c.at(first.x + 3, first.y + 3), (Rgb{60, 0, 0}));         // pressed fill
  SDL_Rect third = kShellXform.dev(484, 283, 156, 42);
  EXPECT_EQ(c.at(third.x + 3, third.y + 3), (Rgb{70, 16, 10}));       // hovered fill
  // The label of the pressed button is centred, then shifted by (2, 5) canvas units.
  SDL_Rect label{first.x + 1, first.y + 1, first.w - 2, first.h - 2};
  int lit = c.count(label, Rgb{255, 234, 140});
  EXPECT_GT(lit, 0);
  // "START" at scale 2: 58 by 14 pixels centred in the 234 by 63 box, moved by (3, 8).
  int x0 = first.x + (234 - 58) / 2 + 3, y0 = first.y + (63 - 14) / 2 + 8;
  // The exact label box holds as many lit pixels as the whole button interior, so no part of the
  // label lies outside it. The shift is scaled by 1.5 like the canvas: (2, 5) becomes (3, 7.5),
  // rounded to (3, 8).
  EXPECT_EQ(c.count({x0, y0, 58, 14}, Rgb{255, 234, 140}), lit);
  // The disabled button's label is shaded, so no pure label colour is left on it.
  SDL_Rect second = kShellXform.dev(484, 241, 156, 42);
  EXPECT_EQ(c.count(second, Rgb{255, 234, 140}), 0);
  EXPECT_GT(c.count(kShellXform.dev(477, 2, 162, 16), Rgb{255, 234, 140}), 0) << "title";
}

TEST(DrawShell, LabelTooWideForScaleThreeDropsToAFittingScale) {
  qv7test::SoftCanvas c(1920, 1080);
  ShellXform xf = fit_menu_canvas(1920, 1080);  // s = 2.25, label scale 2
  // The box is 60 * 2.25 = 135 pixels wide. Four letters at scale 3 take (4 * 6 - 1) * 3 = 69
  // pixels and fit.
  shell_label(c.renderer(), nullptr, nullptr, xf, "WIDE", 20, 20, 60, 20, 3, 0, 0, {1, 2, 3, 255});
  SDL_Rect got = c.bounds(Rgb{1, 2, 3});
  EXPECT_EQ(got.h, 7 * 3) << "fits at 3";
  c.clear(0, 0, 0);
  // Ten characters would take 59 * 3 = 177 pixels at scale 3, over the 135 there are; at scale 2
  // they take 118.
  shell_label(c.renderer(), nullptr, nullptr, xf, "WIDE LABEL", 20, 20, 60, 20, 3, 0, 0, {1, 2, 3, 255});
  got = c.bounds(Rgb{1, 2, 3});
  EXPECT_EQ(got.h, 7 * 2);
  SDL_Rect box = xf.dev(20, 20, 60, 20);
  // 135 - 118 leaves 17 spare pixels, which cannot be split evenly, so the margins may differ by
  // one.
  EXPECT_LE(std::abs((got.x - box.x) - (box.x + box.w - (got.x + got.w))), 1) << "centred";
}

TEST(DrawShell, ArtFramesFollowButtonStatesAndSlots) {
  qv7test::SoftCanvas c(1280, 720);
  FakeArt art;
  art.counts = {{"bg_s", 1}, {"lwscrns.shp", 1}, {"sdtp.shp", 2}, {"sdbtm.shp", 1},
                {"sdbtnbkgd.shp", 1}, {"sdbtnanm.shp", 12}, {"sdwrnanm.shp", 91}};
  auto buttons = side_buttons();
  draw_shell(c.renderer(), nullptr, &art, kShellXform, buttons, 2, 0, "", "", 95, nullptr, 1, nullptr);
  // The count of 95 wraps round the 91 frames to frame 4.
  EXPECT_EQ(art.frames_of("sdwrnanm.shp"), std::vector<int>{4});
  EXPECT_EQ(art.frames_of("sdtp.shp"), std::vector<int>{1});
  // Each of the six slots gets a background, also the three that have no button.
  EXPECT_EQ(art.frames_of("sdbtnbkgd.shp").size(), 6u);
  // Slots 3 to 5 are free and idle at frame 10; then pressed 4, disabled 2, hovered 3.
  EXPECT_EQ(art.frames_of("sdbtnanm.shp"), (std::vector<int>{10, 10, 10, 4, 2, 3}));
  bool tinted = false;
  // The disabled button is told apart by its colour mod as well as by its frame.
  for (const auto& d : art.draws)
    if (d.sprite == "sdbtnanm.shp" && d.frame == 2) tinted = d.mod.r == 120 && d.mod.g == 120 && d.mod.b == 130;
  EXPECT_TRUE(tinted);
  for (const auto& d : art.draws)
    if (d.sprite == "bg_s") {
      EXPECT_TRUE(same(d.dst, kShellXform.dev(0, 0, 472, 448)));
    }

  art.draws.clear();
  // One entry per side slot: a valid frame number overrides the slot's own state, while -1 or a
  // number past the 12 frames leaves that state in charge.
  int side[6] = {7, -1, 11, 5, 99, -1};
  draw_shell(c.renderer(), nullptr, &art, kShellXform, buttons, -1, -1, "", "", -1, nullptr, 0, side);
  // A count of -1, unlike 95 above, leaves this animation out altogether.
  EXPECT_TRUE(art.frames_of("sdwrnanm.shp").empty());
  EXPECT_EQ(art.frames_of("sdtp.shp"), std::vector<int>{0});
  // Free slots: 5 from the array, 99 out of range gives 10, -1 gives 10; buttons: slot 0 takes
  // 7, slot 1 its own state (2, disabled), slot 2 takes 11.
  EXPECT_EQ(art.frames_of("sdbtnanm.shp"), (std::vector<int>{5, 10, 10, 7, 2, 11}));
}

TEST(DrawShell, ArtFontLabelsSkipAnimatedSlots) {
  qv7test::SoftCanvas c(1280, 720);
  FakeArt art;
  art.font = true;
  auto buttons = side_buttons();
  int side[6] = {3, -1, -1, -1, -1, -1};
  draw_shell(c.renderer(), nullptr, &art, kShellXform, buttons, -1, -1, "T", "", -1, nullptr, 0, side);
  // Slot 0 has an animation frame, so START gets no label; LOAD, QUIT and the title remain, in
  // that order.
  ASSERT_EQ(art.texts.size(), 3u);
  // LOAD: 32 units wide at scale 2 = 64 in the 234 by 63 box at (886, 362).
  EXPECT_EQ(art.texts[0], "shf:LOAD@971,379x2");
  EXPECT_EQ(art.texts[1].rfind("shf:QUIT@", 0), 0u);
  EXPECT_EQ(art.texts[2].rfind("shf:T@", 0), 0u);
}

TEST(DrawShell, SideSlotUsesUnsignedDivision) {
  // The slot is (y - 199) / 42, valid from 0 to 5. For 198 the difference is -1, which signed
  // division would round to slot 0; as an unsigned number it is huge and falls out of range. 451
  // gives 6, one past the last slot.
  EXPECT_EQ(side_slot_of(199), 0);
  EXPECT_EQ(side_slot_of(240), 0);
  EXPECT_EQ(side_slot_of(241), 1);
  EXPECT_EQ(side_slot_of(409), 5);
  EXPECT_EQ(side_slot_of(451), -1);
  EXPECT_EQ(side_slot_of(198), -1);
  EXPECT_EQ(side_slot_of(0), -1);
}

}  // namespace shell_frame_test
