// The game-flow self-check's way into a match: the skirmish set-up page as the player leaves
// it, through its loading scene.
#include <cstdio>
#include <memory>
#include <string>

#include "app/deferred_scene.h"
#include "game/frontend/front_end.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish_setup_scene.h"
#include "play/gf_play_steps.h"

namespace gfplay {

namespace {

// House 0's country list is scrolled until the country's row shows, then the row is picked.
void gf_lobby_pick_country(qv7engine::SkirmishSetupScene& page, const std::string& country) {
  int x = 0, y = 0;
  if (!target_point(page, "combo:country0", x, y)) return;
  press_point(page, x, y);
  // The list shows the string table's name of the country, as the page labels it.
  const std::string row = "pick:" + qv7engine::gf_csf("Name:" + country, country);
  // A list never holds more rows than the countries and Random; each press scrolls one.
  for (int scrolls = 0; scrolls < 16 && !target_point(page, row, x, y); ++scrolls) {
    int ax = 0, ay = 0;
    if (!target_point(page, "list:down", ax, ay)) break;
    press_point(page, ax, ay);
  }
  if (target_point(page, row, x, y)) press_point(page, x, y);
}

}  // namespace

std::unique_ptr<qv7engine::GameScene> start_from_lobby(Ctx& ctx, const qv7assets::Rules& rules,
                                                       const qv7engine::MenuArt& art, bool soviet) {
  auto page = std::make_unique<qv7engine::SkirmishSetupScene>(rules, true, art);
  if (soviet) gf_lobby_pick_country(*page, "Russians");
  ctx.shot(*page, "gf_lobby.png");
  int x = 0, y = 0;
  if (target_point(*page, "start", x, y)) press_point(*page, x, y);
  std::unique_ptr<qv7engine::Scene> next = page->next();
  // The page hands over a loading scene; its build is what the scene loop would run.
  if (auto* loading = dynamic_cast<qv7engine::DeferredScene*>(next.get()))
    next = loading->build(*ctx.platform, *ctx.cache);
  if (auto* game = dynamic_cast<qv7engine::GameScene*>(next.get())) {
    next.release();
    std::fputs("gf_play PASS lobby Start -> GameScene\n", stdout);
    std::fflush(stdout);
    return std::unique_ptr<qv7engine::GameScene>(game);
  }
  std::fputs("gf_play FAIL lobby Start -> GameScene\n", stdout);
  std::fflush(stdout);
  ctx.ok = false;
  return nullptr;
}

}  // namespace gfplay
