// The game-flow self-check's "confirm" scenario: the main menu's Exit Game and the in-game
// menu's Abort Mission each ask before they act, and their answers do what they say.
#include <cctype>
#include <memory>
#include <string>

#include "game/frontend/front_end.h"
#include "game/frontend/ingame_menu.h"
#include "game/frontend/shell_scene.h"
#include "game/scene/game_scene.h"
#include "play/gf_play_steps.h"

namespace gfplay {

namespace {

// The in-game menu's button actions: Abort Mission on the first page, then Abort and Resume
// Mission on its confirmation page.
constexpr int kGfConfirmAbortMission = 5;
constexpr int kGfConfirmResume = 6;
constexpr int kGfConfirmAbort = 10;

// Clicks the in-game menu's button of that action where the menu publishes it ("menu:" and the
// label in capitals); false when the open page has no such button.
bool gf_confirm_menu_click(qv7engine::GameScene& scene, int action) {
  for (const qv7engine::ShellPageButton& b : scene.gf_menu().buttons()) {
    if (b.action != action) continue;
    std::string label = b.label;
    for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return click_target(scene, "menu:" + label);
  }
  return false;
}

// The menu's answer to Abort Mission, on its confirmation page or in the scene's popup.
void gf_confirm_answer(qv7engine::GameScene& scene, bool abort) {
  if (scene.confirm_open()) {
    click_target(scene, abort ? "confirm:yes" : "confirm:no");
    return;
  }
  gf_confirm_menu_click(scene, abort ? kGfConfirmAbort : kGfConfirmResume);
}

void gf_confirm_in_game(Ctx& ctx, qv7engine::GameScene& scene) {
  scene.gf_open_menu();
  gf_confirm_menu_click(scene, kGfConfirmAbortMission);
  ctx.check(!scene.gf_next_pending() &&
                (scene.confirm_open() || (scene.menu_open() && scene.gf_menu().page == qv7engine::kMenuPageAbort)),
            "Abort Mission asks first");
  ctx.shot(scene, "gf_abort_confirm.png");
  gf_confirm_answer(scene, false);
  ctx.check(!scene.confirm_open() && !scene.menu_open() && !scene.gf_next_pending(),
            "Resume Mission returns to the game");
  scene.gf_open_menu();
  gf_confirm_menu_click(scene, kGfConfirmAbortMission);
  gf_confirm_answer(scene, true);
  std::unique_ptr<qv7engine::Scene> next = scene.next();
  ctx.check(dynamic_cast<qv7engine::ShellScene*>(next.get()) != nullptr, "Abort returns to the main menu");
}

}  // namespace

bool run_confirm_scenario(Ctx& ctx, const qv7assets::Rules& rules, const qv7engine::MenuArt& art) {
  std::unique_ptr<qv7engine::Scene> menu = qv7engine::make_main_menu_scene(true);
  if (!menu) {
    ctx.check(false, "main menu");
    return true;
  }
  click_target(*menu, "button:Exit Game");
  ctx.check(!menu->wants_quit(), "Exit Game does not quit at once");
  ctx.shot(*menu, "gf_exit_confirm.png");
  click_target(*menu, "confirm:no");
  ctx.check(!menu->wants_quit(), "Cancel keeps the shell");
  click_target(*menu, "button:Exit Game");
  click_target(*menu, "confirm:yes");
  ctx.check(menu->wants_quit(), "OK quits");

  std::unique_ptr<qv7engine::GameScene> scene = start_from_lobby(ctx, rules, art, false);
  if (!scene) return false;
  gf_confirm_in_game(ctx, *scene);
  scene.reset();
  menu.reset();
  return true;
}

}  // namespace gfplay
