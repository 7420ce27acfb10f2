// The game-flow self-check's skirmish scenarios: a match started from the set-up page, the
// player's base begun ("skirmish", "soviet"), or the match won or lost and left through the
// result page ("win", "lose").
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/world/world.h"
#include "game/frontend/shell_scene.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish_result_scene.h"
#include "play/gf_play_steps.h"

namespace gfplay {

namespace {

// Applied to each of the two waits on its own, so up to 1200 updates may pass between the kill and
// the result page.
constexpr int kGfMatchEndFrames = 600;

void gf_match_line(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

// One computer house with a yard is enough; house 0 is the player's and is left out.
bool gf_match_ai_deployed(const qv7engine::World& world) {
  for (int h = 1; h < world.house_count(); ++h)
    if (world.ai_enabled(h) && find_yard(world, h) >= 0) return true;
  return false;
}

// The computer houses get no extra updates to deploy in: they use those that run while the
// player's vehicle deploys. Their check therefore comes after it, and is made even when the
// player's own deployment failed.
void gf_match_base(Ctx& ctx, qv7engine::GameScene& scene) {
  const int yard = deploy_player_mcv(ctx, scene);
  ctx.check(yard != -1, "player MCV deployed into an Idle ConYard");
  if (yard != -1) {
    const qv7engine::Building& b = scene.world().buildings()[static_cast<std::size_t>(yard)];
    scene.gf_center_cell(b.cell_x + 1, b.cell_y + 1);
  }
  ctx.shot(scene, "gf_deployed.png");
  ctx.check(gf_match_ai_deployed(scene.world()), "AI house deployed its MCV");
  if (yard == -1) return;
  build_power_plant(ctx, scene, yard);
}

// Removes one side, then lets the scene's updates find the outcome and ask for the next scene.
// Each wait ends at its limit and leaves the verdict to the check after it: with no outcome, the
// first check fails with f=600.
void gf_match_end(Ctx& ctx, qv7engine::GameScene& scene, bool win) {
  qv7engine::World& world = scene.world();
  if (win) {
    for (int h = 1; h < world.house_count(); ++h)
      if (world.house_combatant(h)) kill_house(world, h);
  } else {
    kill_house(world, 0);
  }
  int m = 0;
  while (outcome(scene) == 0 && m < kGfMatchEndFrames) {
    scene.update(kFrameSeconds);
    ++m;
  }
  const char* word = win ? "WON" : "LOST";
  ctx.check(outcome(scene) == (win ? 1 : -1), std::string("outcome flagged ") + word + " at f=" + std::to_string(m));
  ctx.shot(scene, win ? "gf_won_banner.png" : "gf_lost_banner.png");
  int l = 0;
  while (!scene.gf_next_pending() && l < kGfMatchEndFrames) {
    scene.update(kFrameSeconds);
    ++l;
  }
  ctx.check(scene.gf_next_pending(), "BorrowedTime elapsed -> result scene (f=" + std::to_string(l) + ")");
  std::unique_ptr<qv7engine::Scene> next = scene.next();
  // A borrowed view of the scene that next owns, so next must outlive it; a missing scene or one
  // of another type gives null here.
  auto* result = dynamic_cast<qv7engine::GfSkirmishResultScene*>(next.get());
  ctx.check(result != nullptr, "result scene is the skirmish result page");
  if (result == nullptr) return;
  ctx.shot(*result, win ? "gf_result_won.png" : "gf_result_lost.png");
  // Set directly in place of a click on the page, and before next() is asked for the scene that
  // follows.
  result->action = qv7engine::GfSkirmishResultScene::kActionContinue;
  std::unique_ptr<qv7engine::Scene> menu = result->next();
  ctx.check(dynamic_cast<qv7engine::ShellScene*>(menu.get()) != nullptr, "MAIN MENU returns to the shell");
  if (menu) ctx.shot(*menu, "gf_back_to_menu.png");
}

}  // namespace

// False only when the lobby gave no match, which makes the caller stop without a RESULT line. A
// failed check still returns true and is carried in ctx.ok.
bool run_match_scenario(Ctx& ctx, const std::string& name, const qv7assets::Rules& rules,
                        const qv7engine::MenuArt& art) {
  std::unique_ptr<qv7engine::GameScene> scene = start_from_lobby(ctx, rules, art, name == "soviet");
  if (!scene) return false;
  qv7engine::World& world = scene->world();
  const int u = count_units(world, 0);
  const int m = count_units(world, 0, true);
  const int b = count_buildings(world);
  gf_match_line("gf_play start units=" + std::to_string(u) + " mcv=" + std::to_string(m) +
                " buildings=" + std::to_string(b) + "\n");
  ctx.check(m == 1 && b == 0, "skirmish starts with an MCV and no base");
  // The count includes the construction vehicle, so more than 1 means at least one other unit.
  ctx.check(u > 1, "starting force present (UnitCount)");
  for (int h = 1; h < world.house_count(); ++h)
    if (world.house_combatant(h))
      gf_match_line("gf_play house " + std::to_string(h) + " units=" + std::to_string(count_units(world, h)) +
                    " mcv=" + std::to_string(count_units(world, h, true)) + "\n");
  for (const qv7engine::Unit& unit : world.units())
    if (unit.house == scene->local_house() && unit.alive) {
      scene->gf_center_cell(unit.cell_x, unit.cell_y);
      break;
    }
  ctx.shot(*scene, "gf_start.png");
  // A house without buildings gets 30 updates in which the game could declare it defeated before
  // the check looks.
  run_updates(*scene, 30);
  ctx.check(!world.house_defeated(0), "MCV-only house is not defeated (ShortGame BaseUnit rule)");
  if (name == "soviet") ctx.check(world.house_side(0) == 1, "lobby country Russians -> Soviet house");
  if (name == "skirmish" || name == "soviet")
    gf_match_base(ctx, *scene);
  else
    gf_match_end(ctx, *scene, name == "win");
  return true;
}

}  // namespace gfplay
