// Several engines of one match in one process: each has its own World, connection manager and
// network game, built from one hand-over as the lobby builds them, and plays the same small
// 3-house match, its orders going through the network game only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/world/world.h"
#include "net/net_game.h"

namespace qv7::net::testing {

// What the lobby hands every engine of the match alike.
struct HandOver {
  std::vector<std::int32_t> players{0, 1, 2};
  std::int32_t host_id = 0;
  std::int32_t frame_send_rate = 5;
  std::int32_t max_ahead = 10;
  std::int32_t hash_every = 1;
  std::int32_t check_from = 0;
  GameMode mode = 3;
};

NetGameConfig harness_config(const HandOver& h, std::int32_t self, const std::vector<NetPeer>& peers);

// The 3-house match: five tanks a house in three corners of a flat map.
qv7engine::World harness_world();

struct HarnessEngine {
  int house = 0;
  std::unique_ptr<NetManager> manager;
  std::unique_ptr<NetGame> game;
  qv7engine::World world = harness_world();
  std::vector<std::uint64_t> digests;  // after each frame
  NetGame::Step last = NetGame::Step::Run;
  int rejected_commands = 0;

  // Issues this house's order for its current frame, if it has one, and steps one frame
  // when the network game lets it. False when the match ended with another result.
  bool tick(int frames);
  bool finished(int frames) const { return static_cast<int>(digests.size()) >= frames; }
};

// Steps every engine until all reached the frame count or one ended; `pump` runs between
// rounds (advancing the clock, pumping a relay). Returns the rounds taken.
int harness_play(std::vector<HarnessEngine*> engines, int frames, const std::function<void()>& pump,
                 int max_rounds);

}  // namespace qv7::net::testing
