/*
 * Checks the confirm dialog and the canvas mapping it is laid out with. Tests fix the global UI
 * size, open the dialog with a question and button labels, feed it one input event at a time and
 * compare the returned button index and the open flag. Rendering is checked by reading pixels from
 * a software canvas, and the published probe data is compared with the same button rectangles that
 * the clicks aim at.
 */
#include "app/gf_confirm.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/platform.h"
#include "app/shell_geometry.h"
#include "app/shell_ui.h"
#include "tests/app/soft_canvas.h"

namespace gf_confirm_test {

using namespace qv7engine;
using qv7test::Rgb;
using qv7test::same;

// Sets the global UI size for one scope and puts the old one back, so a test cannot change the
// layout seen by the next.
struct UiSize {
  UiSize(int w, int h) : w0(g_ui_w), h0(g_ui_h) { g_ui_w = w, g_ui_h = h; }
  ~UiSize() { g_ui_w = w0, g_ui_h = h0; }
  int w0, h0;
};

InputEvent mouse(int kind, SDL_Rect at) {
  InputEvent e;
  e.kind = kind;
  // Aims at the middle of the rectangle; for a 1 by 1 rectangle the halves are 0 and the point is
  // its corner.
  e.x = at.x + at.w / 2;
  e.y = at.y + at.h / 2;
  return e;
}

InputEvent key(int k) {
  InputEvent e;
  e.kind = kEvKey;
  e.key = k;
  return e;
}

TEST(ShellUi, CanvasMapsIntoTheCurrentFrame) {
  UiSize ui(1280, 720);
  // At 1280x720 the 640x480 canvas is scaled by 720 / 480 = 1.5 and centred with (1280 - 960) / 2
  // = 160 at the left: x = 484 * 1.5 + 160 = 886, and y = 298.5 rounds up to 299.
  EXPECT_TRUE(same(ui_dev({484, 199, 156, 42}), SDL_Rect{886, 299, 234, 63}));
  EXPECT_TRUE(same(popup_button_dev(0, 1), SDL_Rect{768, 542, 186, 36}));
  UiSize hd(1920, 1080);
  int cx = -9, cy = -9;
  ui_to_logical(240, 0, cx, cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
  // The last pixel before the right bar still maps inside the canvas: (1679 - 240) / 2.25 = 639.6,
  // cut to 639.
  ui_to_logical(1679, 1079, cx, cy);
  EXPECT_EQ(cx, 639);
  EXPECT_EQ(cy, 479);
  EXPECT_TRUE(same(ui_dev({484, 0, 100, 10}), SDL_Rect{1329, 0, 225, 23}));  // 484·2.25 + 240
}

TEST(GfConfirm, ClicksKeysAndQuitChooseButtons) {
  UiSize ui(1280, 720);
  GfConfirm c;
  EXPECT_EQ(c.handle(key(kKeyEscape)), -1) << "closed: nothing";

  struct Case {
    int buttons;
    InputEvent ev;
    int want;
    bool still_open;
  } cases[] = {
      {2, mouse(kEvMouseDown, popup_button_dev(0, 2)), 0, false},
      {2, mouse(kEvMouseDown, popup_button_dev(1, 2)), 1, false},
      {3, mouse(kEvMouseDown, popup_button_dev(1, 3)), 1, false},
      {2, key(kKeyEscape), 1, false},
      {3, InputEvent{kEvQuit}, 2, false},
      {1, key(kKeyEnter), 0, false},
      {2, key(kKeyEnter), -1, true},
      {2, mouse(kEvMouseMove, popup_button_dev(0, 2)), -1, true},
      {2, mouse(kEvMouseDown, {10, 10, 1, 1}), -1, true},
      {0, key(kKeyEscape), -1, false},
  };
  // Escape and quit choose the last button, index 1 of two or 2 of three, while Enter answers only
  // a single-button dialog. With no buttons Escape still closes and returns -1, so -1 alone does
  // not mean the dialog is still open.
  for (const Case& t : cases) {
    std::vector<std::string> labels = {"YES", "NO", "CANCEL"};
    labels.resize(static_cast<std::size_t>(t.buttons));
    // One dialog serves the whole table; asking again reopens it after a case that closed it.
    c.ask("SURE?", labels);
    EXPECT_EQ(c.handle(t.ev), t.want) << t.buttons << " kind " << t.ev.kind;
    EXPECT_EQ(c.open, t.still_open) << t.buttons << " kind " << t.ev.kind;
  }
}

TEST(GfConfirm, PressOutsideIsHeldUntilRelease) {
  UiSize ui(1280, 720);
  GfConfirm c;
  c.ask("SURE?", {"OK"});
  EXPECT_EQ(c.handle(mouse(kEvMouseDown, {100, 100, 1, 1})), -1);
  // The press is remembered although it hit no button, and the release clears it without closing
  // the dialog.
  EXPECT_TRUE(c.pressed);
  EXPECT_EQ(c.handle(mouse(kEvMouseUp, {100, 100, 1, 1})), -1);
  EXPECT_FALSE(c.pressed);
  EXPECT_TRUE(c.open);
}

TEST(GfConfirm, RendersOnlyWhileOpen) {
  UiSize ui(1280, 720);
  qv7test::SoftCanvas canvas(1280, 720);
  GfConfirm c;
  c.render(canvas.renderer(), nullptr, false);
  // Rendering a closed dialog must leave each pixel of the black canvas untouched.
  EXPECT_EQ(canvas.count({0, 0, 1280, 720}, Rgb{0, 0, 0}), 1280 * 720);
  c.ask("LEAVE THE GAME?", {"YES", "NO"});
  c.render(canvas.renderer(), nullptr, false);
  SDL_Rect panel = ui_dev(kPopupPanel);
  EXPECT_EQ(canvas.at(panel.x + 4, panel.y + 4), (Rgb{18, 20, 26}));
  SDL_Rect yes = popup_button_dev(0, 2);
  EXPECT_EQ(canvas.at(yes.x + 2, yes.y + 2), (Rgb{60, 0, 0}));
  EXPECT_GT(canvas.count(yes, Rgb{255, 234, 140}), 0);
}

struct Rect4 {
  int x, y, w, h;
};
// Receives what play_probe writes; the member names have to match those it fills in.
struct StandInProbe {
  std::map<std::string, double> nums;
  std::map<std::string, std::string> texts;
  std::map<std::string, Rect4> targets;
};

TEST(GfConfirm, ProbePublishesStateAndButtonTargets) {
  UiSize ui(1280, 720);
  GfConfirm c;
  StandInProbe closed;
  c.play_probe(closed);
  EXPECT_EQ(closed.nums["confirm_open"], 0);
  EXPECT_TRUE(closed.texts.empty());
  EXPECT_TRUE(closed.targets.empty());

  c.ask("DELETE?", {"DELETE", "KEEP"});
  StandInProbe p;
  c.play_probe(p);
  EXPECT_EQ(p.nums["confirm_open"], 1);
  EXPECT_EQ(p.texts["confirm_text"], "DELETE?");
  // Two buttons give four targets: each is published under its label, and again as confirm:yes for
  // the first and confirm:no for the second.
  ASSERT_EQ(p.targets.size(), 4u);
  SDL_Rect keep = popup_button_dev(1, 2);
  EXPECT_EQ(p.targets["confirm:KEEP"].y, keep.y);
  EXPECT_EQ(p.targets["confirm:no"].y, keep.y);
  EXPECT_EQ(p.targets["confirm:yes"].y, popup_button_dev(0, 2).y);
  EXPECT_EQ(p.targets["confirm:DELETE"].w, keep.w);
}

}  // namespace gf_confirm_test
