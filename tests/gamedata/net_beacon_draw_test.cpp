// A beacon of a network match as the players see it: a blinking diamond on a post over its cell
// in the placing player's colour, a square round the placer's selected one and its text above;
// an enemy who received it draws nothing of it.

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "tests/gamedata/kept_picture.h"
#include "tests/gamedata/net_match.h"

namespace net_beacon_draw_test {

using net_match_test::NetMatch;
using qv7engine::GameScene;
using qv7engine::InputEvent;

// Pixels of the exact colour inside the rectangle.
int colour_count(const qv7gamedata::RgbaImage& img, int x0, int y0, int w, int h, std::uint32_t argb) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.h, y0 + h); ++y)
    for (int x = std::max(0, x0); x < std::min(img.w, x0 + w); ++x) {
      const std::uint8_t* p = &img.px[(std::size_t(y) * std::size_t(img.w) + std::size_t(x)) * 4];
      if (std::uint32_t{p[0]} == ((argb >> 16) & 0xffu) && std::uint32_t{p[1]} == ((argb >> 8) & 0xffu) &&
          std::uint32_t{p[2]} == (argb & 0xffu))
        ++n;
    }
  return n;
}

InputEvent key_event(int key) {
  InputEvent ev;
  ev.kind = qv7engine::kEvKey;
  ev.key = key;
  return ev;
}

using NetBeaconDraw = net_match_test::NetMatchSuite;

TEST_F(NetBeaconDraw, ABeaconIsDrawnOverItsCellWithItsText) {
  NetMatch m(2);
  m.play({0, 1}, 10);
  GameScene& ann = *m.scenes[0];
  GameScene& bob = *m.scenes[1];
  for (GameScene* s : {&ann, &bob}) s->set_tick_clock([] { return 20000u; });  // one blink size: 10
  qv7engine::Platform& p = qv7gamedata::hidden_platform(GameScene::kWinW, GameScene::kWinH);
  const qv7gamedata::RgbaImage before = qv7gamedata::draw_frame(p, ann);
  const qv7gamedata::RgbaImage bob_before = qv7gamedata::draw_frame(p, bob);

  // The beacon hot command, then a click on the map; Enter on the selected beacon edits its text.
  ann.set_beacon_placing(true);
  InputEvent click;
  click.kind = qv7engine::kEvMouseDown;
  click.x = 400;
  click.y = 360;
  ann.handle(click);
  ASSERT_TRUE(ann.beacon(0, 0).active);
  ann.handle(key_event(qv7engine::kKeyEnter));
  InputEvent text;
  text.kind = qv7engine::kEvText;
  std::snprintf(text.text, sizeof text.text, "%s", "Here");
  ann.handle(text);
  ann.handle(key_event(qv7engine::kKeyEnter));
  ASSERT_EQ(ann.beacon(0, 0).text, "Here");
  m.play({0, 1}, 30);
  ASSERT_TRUE(bob.beacon(0, 0).active);

  const qv7gamedata::RgbaImage after = qv7gamedata::draw_frame(p, ann);
  EXPECT_NE(after, before);
  // The post and the diamond stand over the cell's middle, in the placer's colour: the post runs
  // from 9 pixels above the cell's top corner to its middle, the diamond's points lie 10 pixels
  // round the middle.
  const auto& b = ann.beacon(0, 0);
  const std::uint32_t colour = ann.house_text_color(0);
  const int sx = (b.cell_x - b.cell_y + 1) * 30 + ann.camera().x;
  const int sy = (b.cell_x + b.cell_y) * 15 + ann.camera().y;  // the folder's ground is level
  EXPECT_GE(colour_count(after, sx, sy - 9, 1, 24, colour), 20);
  EXPECT_EQ(colour_count(before, sx, sy - 9, 1, 24, colour), 0);
  EXPECT_GE(colour_count(after, sx - 10, sy + 15, 21, 1, colour), 2);
  // The selected beacon's square.
  EXPECT_GE(colour_count(after, sx - 10, sy + 5, 21, 1, colour), 21);
  qv7gamedata::expect_kept(after, "game_scene_beacon.png");

  // Bob is Ann's enemy: her beacon reached him, but he draws none of it.
  const qv7gamedata::RgbaImage bob_after = qv7gamedata::draw_frame(p, bob);
  const int bx = (b.cell_x - b.cell_y + 1) * 30 + bob.camera().x;
  const int by = (b.cell_x + b.cell_y) * 15 + bob.camera().y;
  EXPECT_EQ(colour_count(bob_after, bx, by - 9, 1, 24, colour), colour_count(bob_before, bx, by - 9, 1, 24, colour));
}

}  // namespace net_beacon_draw_test
