// The in-process match of the lockstep tests.
#include "tests/net/lockstep_harness.h"

#include "engine/commands/apply_command.h"
#include "engine/save/sync_hash.h"
#include "engine/world/mission.h"
#include "net/net_frame_crc.h"
#include "tests/engine/world_fixture.h"

namespace qv7::net::testing {

using qv7engine::Command;
using qv7engine::Target;
using qv7engine::World;

// The peers must leave out the engine itself, while h.players names everyone. Only the host
// becomes timing master; all other values are equal on every engine.
NetGameConfig harness_config(const HandOver& h, std::int32_t self, const std::vector<NetPeer>& peers) {
  NetGameConfig c;
  c.self_id = self;
  c.players = h.players;
  c.peers = peers;
  c.host_id = h.host_id;
  c.timing_master = self == h.host_id ? 1 : 0;
  c.mode = h.mode;
  c.frame_send_rate = h.frame_send_rate;
  c.max_ahead = h.max_ahead;
  c.hash_every = h.hash_every;
  c.check_from = h.check_from;
  return c;
}

World harness_world() {
  // The World keeps a reference to its map: one map serves every engine.
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(40, 40);
  World w(map);
  // Each house fills three cells in a row and two in the next: tank 4 of house 0 stands at 4 + 1,
  // 4 + 1. Units are added house by house, so units_[5] is the first tank of house 1.
  const int corners[3][2] = {{4, 4}, {34, 5}, {18, 34}};
  for (int h = 0; h < 3; ++h) {
    for (int k = 0; k < 5; ++k) {
      qv7engine::testing::add_test_tank(w, corners[h][0] + k % 3, corners[h][1] + k / 3, h);
    }
  }
  return w;
}

namespace {

// The ids are indexes into units_, listed in ascending order.
std::vector<int> harness_own_units(const World& w, int house) {
  std::vector<int> ids;
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    if (w.units_[i].alive && w.units_[i].house == house) ids.push_back(static_cast<int>(i));
  }
  return ids;
}

}  // namespace

// A stall returns true as well, since the same frame is simply tried again in a later round.
// digests grows only when a frame has really run.
bool HarnessEngine::tick(int frames) {
  if (finished(frames)) return true;
  const std::uint32_t frame = game->session().frame();
  std::vector<Command> due;
  // One order every 45 frames a house, at a frame of its own, while the frame is begun once.
  if (frame % 45 == static_cast<std::uint32_t>(5 + 11 * house) && digests.size() == frame &&
      game->session().phase() == LockstepSession::kIdle) {
    const std::vector<int> units = harness_own_units(world, house);
    if (!units.empty()) {
      // Frame 5 gives 5 / 45 = 0 and a move, frame 50 gives 1 and an attack-move. Targets lie in
      // cells 8 to 31, inside the 40-cell map.
      const int mission = (frame / 45) % 2 ? qv7engine::kMissionAttackMove : qv7engine::kMissionMove;
      const Target dest = Target::cell(8 + static_cast<int>((frame * 7 + house * 13) % 24),
                                       8 + static_cast<int>((frame * 5 + house * 3) % 24));
      Command c = qv7engine::make_mega(world, units, static_cast<std::int8_t>(mission), Target{}, dest);
      game->issue(c);
    }
  }
  // The checksum is taken from the World before this frame's commands and step change it.
  last = game->step([this] { return qv7engine::net_frame_crc(world); }, due);
  if (last == NetGame::Step::Stall) return true;
  if (last != NetGame::Step::Run) return false;
  for (const Command& c : due) {
    // The sender is the house of the packet the order came in.
    if (!qv7engine::apply_net_command(world, c, c.house, nullptr)) ++rejected_commands;
  }
  // The commands must be applied before the step, and the hash follows it: digests[f] is the World
  // after frame f.
  world.step(qv7engine::testing::kFrame);
  digests.push_back(qv7engine::save::world_sync_hash(world, nullptr));
  return true;
}

// The early return leaves the remaining engines unticked in that round. The result equals
// max_rounds when the match didn't finish in time.
int harness_play(std::vector<HarnessEngine*> engines, int frames, const std::function<void()>& pump,
                 int max_rounds) {
  int round = 0;
  for (; round < max_rounds; ++round) {
    bool all = true;
    for (HarnessEngine* e : engines) {
      if (!e->tick(frames)) return round;
      all = all && e->finished(frames);
    }
    if (all) break;
    pump();
  }
  return round;
}

}  // namespace qv7::net::testing
