// The lobby's hand-over to a network match: the running network game and the lobby's results
// go to the in-game scene's constructor through the hand-over values, which are reset
// afterwards whether the match was built or not.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/deferred_scene.h"
#include "engine/world/skirmish_config.h"
#include "game/scene/net_play.h"

namespace qv7engine {

class GameScene;

// What the lobby agreed on besides the set-up.
struct NetHandOver {
  std::shared_ptr<NetPlay> net;
  int local_house = -1;
  std::int64_t crate_seed = -1;
  std::vector<std::int32_t> simdiff_starts;
};

// Builds the network match now (the loading screen's work).
std::unique_ptr<GameScene> build_net_game_scene(bool no_audio, SkirmishConfig cfg, NetHandOver hand_over);

// A loading scene whose build constructs the network match.
std::unique_ptr<DeferredScene> defer_net_game_scene(bool no_audio, SkirmishConfig cfg, NetHandOver hand_over);

}  // namespace qv7engine
