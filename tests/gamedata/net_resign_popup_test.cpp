// The resign popup of a network match as the player sees it: over the map and the in-game
// menu's place, under the network overlay, with the string table's question and buttons.

#include "app/shell_ui.h"
#include "game/assets/game_data_access.h"
#include "game/frontend/front_end.h"
#include "game/frontend/front_end_start.h"
#include "tests/gamedata/kept_picture.h"
#include "tests/gamedata/net_match.h"

namespace net_resign_popup_test {

using net_match_test::NetMatch;
using qv7engine::GameScene;

// The popup draws with the menu art the program loads at start; the art another test left
// behind must not decide the picture.
class NetResignPopup : public net_match_test::NetMatchSuite {
 protected:
  void SetUp() override {
    NetMatchSuite::SetUp();
    qv7engine::start_front_end(qv7engine::load_ini_from_qv7md(folder(), "rulesmd.ini"), true);
  }
  // start_front_end freed the front end the saved pointers may point into: a later page must
  // not draw with them, so the art is left unset as before any front end.
  void TearDown() override {
    qv7engine::g_shell_art = nullptr;
    qv7engine::g_menu_art = nullptr;
    qv7engine::g_menu_rules = nullptr;
  }
};

TEST_F(NetResignPopup, TheQuitQuestionIsDrawnOverTheMatch) {
  NetMatch m(2);
  m.play({0, 1}, 20);
  GameScene& bob = *m.scenes[1];
  bob.set_tick_clock([] { return 20000u; });  // the frame must not depend on when it is drawn
  qv7engine::Platform& p = qv7gamedata::hidden_platform(GameScene::kWinW, GameScene::kWinH);
  const qv7gamedata::RgbaImage before = qv7gamedata::draw_frame(p, bob);
  net_match_test::net_menu_quit(bob);
  ASSERT_TRUE(bob.confirm_open());
  const qv7gamedata::RgbaImage popup = qv7gamedata::draw_frame(p, bob);
  EXPECT_NE(popup, before);
  qv7gamedata::expect_kept(popup, "game_scene_resign_popup.png");
}

}  // namespace net_resign_popup_test
