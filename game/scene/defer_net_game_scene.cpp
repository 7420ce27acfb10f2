/*
 * Passes the lobby's results to the GameScene constructor through globals, which a guard's
 * destructor clears on return or exception; the deferred variant runs the same build from a
 * loading scene.
 */
#include "game/scene/defer_net_game_scene.h"

#include <utility>

#include "app/platform.h"
#include "game/rules/p5_features.h"
#include "game/scene/game_scene.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// Puts the hand-over values back however the construction ends.
struct NetHandOverReset {
  ~NetHandOverReset() {
    g_pending_netplay.reset();
    // Left at 2, this would make local_slot_of pick slot 2 in a later four-slot skirmish.
    g_net_local_house = -1;
    g_crate_seed_override = -1;
    g_simdiff_starts.clear();
  }
};

}  // namespace

std::unique_ptr<GameScene> build_net_game_scene(bool no_audio, SkirmishConfig cfg, NetHandOver hand_over) {
  game_logical_size(GameScene::kWinW, GameScene::kWinH);
  NetHandOverReset reset;
  g_pending_netplay = std::move(hand_over.net);
  g_net_local_house = hand_over.local_house;
  g_crate_seed_override = hand_over.crate_seed;
  // A crate seed of 0 or more also becomes the session seed; -1 keeps the one in cfg.
  if (hand_over.crate_seed >= 0) cfg.session_seed = static_cast<decltype(cfg.session_seed)>(hand_over.crate_seed);
  g_simdiff_starts = std::move(hand_over.simdiff_starts);
  return std::make_unique<GameScene>(no_audio, std::move(cfg));
}

std::unique_ptr<DeferredScene> defer_net_game_scene(bool no_audio, SkirmishConfig cfg, NetHandOver hand_over) {
  return defer_scene("LOADING", [no_audio, cfg = std::move(cfg), hand_over = std::move(hand_over)]() -> std::unique_ptr<Scene> {
    return build_net_game_scene(no_audio, cfg, hand_over);
  });
}

}  // namespace qv7engine
